#pragma once
// Mesh: triangles with positions, optional normals, vertex colours and texture coordinates, one
// or more sub-meshes (one per material slot). Shared by name: "mesh:capsule" in scene files finds
// a generated primitive or assets/meshes/<name>.mesh.json.
//
// Data file: {"positions": [x, y, z, ...], "normals": [...], "colors": [r, g, b, a, ...],
//             "uvs": [u, v, ...], "indices": [...], "subMeshes": [[first, count], ...]}
// Normals missing: computed. Colours missing: white. Sub-meshes missing: one over all indices.

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class Mesh {
public:
    explicit Mesh(std::string name = "Mesh");

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    std::vector<Vector3> positions;
    std::vector<Vector3> normals;  // empty or one per position
    std::vector<Color32> colors;   // empty or one per position
    std::vector<Vector2> uvs;      // empty or one per position
    std::vector<uint32_t> indices;
    std::vector<SubMesh> subMeshes;
    // The same shape with fewer triangles, drawn in its place when the mesh spans fewer than
    // `coarseBelowPixels` on screen (a small sphere looks the same with a quarter of them); it
    // may have a coarser one of its own.
    std::shared_ptr<const Mesh> coarse;
    float coarseBelowPixels = 0.0f;

    // Area-weighted vertex normals from the triangles.
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }
    // Call after editing the arrays: bounds are refreshed and the GPU copy is re-uploaded.
    void markChanged();
    // Empty when the arrays fit together; otherwise what is wrong.
    std::string validate() const;

    // Unique for the run; the GPU cache keys on it and on version().
    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }

    // A primitive ("cube", "sphere", "capsule", "cylinder", "cone", "plane", "quad") or
    // assets/meshes/<name>.mesh.json, loaded once. Throws ContentError when neither exists or the
    // file is broken.
    static std::shared_ptr<Mesh> Find(const std::string& name);
    // Parses a mesh file's text; throws ContentError naming `fileLabel`.
    static std::shared_ptr<Mesh> FromJson(const std::string& text, const std::string& fileLabel,
                                          const std::string& name);
    static void ClearCache();

private:
    std::string name_;
    Bounds bounds_;
    uint64_t id_;
    uint64_t version_ = 1;
};

}  // namespace engine
