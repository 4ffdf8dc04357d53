#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"

namespace engine {

Bounds TransformBounds(const Bounds& local, const glm::mat4& m) {
    // Centre moves with the matrix; extents grow by the absolute rotation-scale part.
    const Vector3 c = Vector3(m * glm::vec4(local.center(), 1.0f));
    const Vector3 e = local.extents();
    Vector3 ext(0.0f);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) ext[i] += std::abs(m[j][i]) * e[j];
    return Bounds(c, ext * 2.0f);
}

Bounds MeshRenderer::bounds() const {
    if (!mesh) return Bounds(transform()->position(), Vector3(0.0f));
    return TransformBounds(mesh->bounds(), transform()->localToWorldMatrix());
}

}  // namespace engine
