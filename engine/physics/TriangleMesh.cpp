/*
 * Checks a mesh's arrays and reports the first problem found as text.
 */
#include "engine/physics/TriangleMesh.h"

#include <fmt/format.h>

#include <cmath>

namespace engine {

std::string TriangleMesh::validate() const {
    if (indices.size() % 3 != 0)
        return fmt::format("{} indices is not a whole number of triangles", indices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vector3& v = vertices[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return fmt::format("vertex {} is not finite", i);
    }
    // With 4 vertices the highest valid index is 3. A mesh with no vertices fails at its first
    // index, but one with both arrays empty passes.
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= vertices.size())
            return fmt::format("index {} (= {}) is out of range for {} vertices", i, indices[i],
                               vertices.size());
    return {};
}

}  // namespace engine
