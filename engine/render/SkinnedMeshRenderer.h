#pragma once
// A body of rigid parts that follow bones: each part of the set is drawn at its bone's world
// pose times the part's own offset. Bones are found by name under `rootBone` (default: the
// renderer's parent, since the renderer usually sits on a "mesh" child beside the skeleton).

#include "engine/core/Transform.h"
#include "engine/render/BodyParts.h"
#include "engine/render/Renderer.h"

#include <glm/mat4x4.hpp>

namespace engine {

class SkinnedMeshRenderer : public Renderer {
public:
    // The part set ("mesh" in files; the skin swap assigns another set here).
    std::shared_ptr<BodyParts> sharedMesh;
    Ref<Transform> rootBone;
    // Kept for the game's flag; every part is placed each drawn frame anyway.
    bool updateWhenOffscreen = false;

    struct PlacedPart {
        const Mesh* mesh;
        glm::mat4 localToWorld;
        int slot;
    };
    // Every part with its world matrix, for drawing and bounds.
    void placeParts(std::vector<PlacedPart>& out) const;
    Bounds bounds() const override;

private:
    Transform* findBone(const std::string& name) const;

    mutable const BodyParts* resolvedSet_ = nullptr;
    mutable const Transform* resolvedRoot_ = nullptr;
    mutable std::vector<Ref<Transform>> bones_;
};

}  // namespace engine
