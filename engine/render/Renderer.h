#pragma once
// Renderer: what draws something at its object's transform. Materials are one per slot (slot i
// draws sub-mesh i); the array is shared, never copied on read.

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"

#include <memory>
#include <vector>

namespace engine {

class Renderer : public Behaviour {
public:
    std::vector<std::shared_ptr<Material>> materials;
    // A soft dark disc on the ground under the object: the cheap stand-in for shadows.
    bool blobShadow = false;

    // The first slot's material (null when there is none).
    std::shared_ptr<Material> material() const { return materials.empty() ? nullptr : materials[0]; }
    // Sets the first slot (creating it when there is none).
    void setMaterial(std::shared_ptr<Material> m);
    // The material slot `slot` draws with: the last one when there are fewer, the fallback when none.
    std::shared_ptr<Material> materialFor(size_t slot) const;

    // World-space box around what this renderer draws.
    virtual Bounds bounds() const = 0;
};

}  // namespace engine
