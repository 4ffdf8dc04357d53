#pragma once
// Triangle data for a MeshCollider: vertices in the object's local frame and three indices per
// triangle. The renderer's meshes convert to this.

#include "engine/math/Vector.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct TriangleMesh {
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;

    size_t triangleCount() const { return indices.size() / 3; }
    // Empty when usable; otherwise says what is wrong (index count, index out of range,
    // non-finite vertex).
    std::string validate() const;
};

}  // namespace engine
