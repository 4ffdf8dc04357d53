/*
 * Turns a set of rigid parts into meshes with world matrices. placeParts() looks the bones up by
 * name, remembers them and combines each bone's pose with the part's offset; bounds() uses the
 * same placement, so the box matches what is drawn.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {
// Depth-first search that tests the starting transform too. When names repeat, the first match in
// child order wins.
Transform* FindDescendant(Transform* t, const std::string& name) {
    if (t->gameObject()->name() == name) return t;
    for (int i = 0; i < t->childCount(); ++i)
        if (Transform* found = FindDescendant(t->GetChild(i), name)) return found;
    return nullptr;
}
}  // namespace

Transform* SkinnedMeshRenderer::findBone(const std::string& name) const {
    Transform* root =
        rootBone ? rootBone.get() : (transform()->parent() ? transform()->parent() : transform());
    return FindDescendant(root, name);
}

void SkinnedMeshRenderer::placeParts(std::vector<PlacedPart>& out) const {
    if (!sharedMesh) return;
    const Transform* root = rootBone.get();
    // The name search runs only when the set, the root or the number of parts changes. A bone
    // renamed or added later is not noticed until then.
    if (resolvedSet_ != sharedMesh.get() || resolvedRoot_ != root ||
        bones_.size() != sharedMesh->parts.size()) {
        bones_.clear();
        for (const auto& p : sharedMesh->parts) bones_.emplace_back(findBone(p.bone));
        resolvedSet_ = sharedMesh.get();
        resolvedRoot_ = root;
    }
    for (size_t i = 0; i < sharedMesh->parts.size(); ++i) {
        const BodyPart& p = sharedMesh->parts[i];
        if (!p.mesh) continue;
        // A part whose bone is missing stays with the renderer rather than vanishing.
        const Transform* bone = bones_[i] ? bones_[i].get() : transform();
        // Read from right to left: the part is scaled, then rotated, then moved within its bone's
        // space.
        glm::mat4 local = glm::translate(glm::mat4(1.0f), p.position) * glm::mat4_cast(p.rotation) *
                          glm::scale(glm::mat4(1.0f), p.scale);
        out.push_back({p.mesh.get(), bone->localToWorldMatrix() * local, p.slot});
    }
}

Bounds SkinnedMeshRenderer::bounds() const {
    std::vector<PlacedPart> parts;
    placeParts(parts);
    // With no parts placed there is no first box to start from, so the result is a point at the
    // object.
    if (parts.empty()) return Bounds(transform()->position(), Vector3(0.0f));
    Bounds b = TransformBounds(parts[0].mesh->bounds(), parts[0].localToWorld);
    for (size_t i = 1; i < parts.size(); ++i)
        b.Encapsulate(TransformBounds(parts[i].mesh->bounds(), parts[i].localToWorld));
    return b;
}

}  // namespace engine
