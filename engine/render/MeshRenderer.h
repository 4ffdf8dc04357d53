#pragma once
// Draws one mesh at its object's transform.

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> mesh;

    Bounds bounds() const override;
};

// The world box around `local` seen through `localToWorld`.
Bounds TransformBounds(const Bounds& local, const glm::mat4& localToWorld);

}  // namespace engine
