/*
 * Builds triangle meshes from JSON or from the primitives, checks them and keeps them by name.
 * Find tries the cache, then Primitives::ByName, then the asset file through FromJson, which reads
 * flat number arrays, validates the result, fills in missing normals and ends with markChanged.
 * Code that changes a mesh's arrays should end the same way, since markChanged is what refreshes
 * the bounds and raises the version. Cached meshes are shared, so an edit reaches every holder.
 */
#include "engine/render/Mesh.h"
#include "engine/core/JsonGuard.h"

#include "engine/core/ContentError.h"
#include "engine/core/Resources.h"
#include "engine/render/Primitives.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cmath>
#include <map>

namespace engine {

namespace {

// Atomic, so meshes made on different threads still get distinct ids. Counting starts at 1, which
// leaves 0 free.
std::atomic<uint64_t> g_nextId{1};

std::map<std::string, std::shared_ptr<Mesh>>& Cache() {
    static std::map<std::string, std::shared_ptr<Mesh>> cache;
    return cache;
}

// Reads a flat array whose length must be a multiple of group: with group 3, six numbers make two
// points and seven are rejected. A missing optional key gives an empty result, which validate
// accepts as an absent attribute.
std::vector<float> Numbers(const nlohmann::json& doc, const char* key, size_t group, const std::string& file,
                           bool required) {
    std::vector<float> out;
    auto it = doc.find(key);
    if (it == doc.end()) {
        if (required) throw ContentError(file, key, "missing");
        return out;
    }
    if (!it->is_array()) throw ContentError(file, key, "must be an array of numbers");
    if (it->size() % group != 0)
        throw ContentError(
            file, key,
            "has " + std::to_string(it->size()) + " numbers, not a multiple of " + std::to_string(group));
    out.reserve(it->size());
    for (size_t i = 0; i < it->size(); ++i) {
        const auto& v = (*it)[i];
        if (!v.is_number())
            throw ContentError(file, std::string(key) + "[" + std::to_string(i) + "]", "not a number");
        float f = v.get<float>();
        // A number such as 1e300 is finite as a double but not as a float, and an infinity would
        // spoil the bounds and normals.
        if (!std::isfinite(f))
            throw ContentError(file, std::string(key) + "[" + std::to_string(i) + "]", "not finite");
        out.push_back(f);
    }
    return out;
}

}  // namespace

Mesh::Mesh(std::string name) : name_(std::move(name)), id_(g_nextId++) {}

// Adds each face normal to its three corners and normalises at the end. Triangles that share a
// vertex are thus smoothed together, while vertices duplicated per face keep flat shading.
void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), Vector3(0.0f));
    // Written as t + 2 < size because size - 2 would wrap round on an empty array. One or two
    // leftover indices are ignored.
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        // Nothing here requires validate to have run, so a triangle with a bad index is skipped
        // instead of reading past the positions.
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // Not normalised: larger triangles weigh more.
        const Vector3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        const float len = glm::length(n);
        // Vertices in no triangle, or only in zero-area ones, have a zero sum; they point straight
        // up instead of dividing by zero.
        n = len > 1e-12f ? n / len : Vector3(0, 1, 0);
    }
}

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starts from the first point, not from zero, so a mesh far from the origin does not get a box
    // stretched to include it.
    Vector3 lo = positions[0], hi = positions[0];
    for (const auto& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::markChanged() {
    // A mesh without sub-meshes gets one covering everything: 36 indices give {0, 36}. An existing
    // entry is left as it is, so code that changes the number of indices must update subMeshes
    // itself.
    if (subMeshes.empty()) subMeshes.push_back({0, static_cast<uint32_t>(indices.size())});
    RecalculateBounds();
    ++version_;
}

// Returns the first problem found, or an empty string when the arrays agree with each other.
std::string Mesh::validate() const {
    const size_t n = positions.size();
    if (!normals.empty() && normals.size() != n) return "normals count differs from positions count";
    if (!colors.empty() && colors.size() != n) return "colors count differs from positions count";
    if (!uvs.empty() && uvs.size() != n) return "uvs count differs from positions count";
    if (indices.size() % 3 != 0) return "indices count is not a multiple of 3";
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= n)
            return "index " + std::to_string(indices[i]) + " at " + std::to_string(i) + " is out of range (" +
                   std::to_string(n) + " positions)";
    for (const auto& s : subMeshes)
        if (static_cast<size_t>(s.firstIndex) + s.indexCount > indices.size() || s.indexCount % 3 != 0)
            return "a sub-mesh lies outside the indices or is not whole triangles";
    return {};
}

std::shared_ptr<Mesh> Mesh::FromJson(const std::string& text, const std::string& file,
                                     const std::string& name) {
    nlohmann::json doc = ParseJsonGuarded(text, file);
    if (!doc.is_object()) throw ContentError(file, "", "must be a JSON object");
    auto mesh = std::make_shared<Mesh>(name);
    auto p = Numbers(doc, "positions", 3, file, true);
    auto n = Numbers(doc, "normals", 3, file, false);
    auto c = Numbers(doc, "colors", 4, file, false);
    auto uv = Numbers(doc, "uvs", 2, file, false);
    for (size_t i = 0; i < p.size(); i += 3) mesh->positions.emplace_back(p[i], p[i + 1], p[i + 2]);
    for (size_t i = 0; i < n.size(); i += 3)
        mesh->normals.push_back(glm::normalize(Vector3(n[i], n[i + 1], n[i + 2])));
    for (size_t i = 0; i < c.size(); i += 4)
        mesh->colors.push_back(Color32::FromColor(Color(c[i], c[i + 1], c[i + 2], c[i + 3])));
    for (size_t i = 0; i < uv.size(); i += 2) mesh->uvs.emplace_back(uv[i], uv[i + 1]);
    auto idx = doc.find("indices");
    if (idx == doc.end()) throw ContentError(file, "indices", "missing");
    if (!idx->is_array()) throw ContentError(file, "indices", "must be an array of integers");
    for (size_t i = 0; i < idx->size(); ++i) {
        const auto& v = (*idx)[i];
        if (!v.is_number_unsigned())
            throw ContentError(file, "indices[" + std::to_string(i) + "]", "not an index");
        mesh->indices.push_back(v.get<uint32_t>());
    }
    if (auto sm = doc.find("subMeshes"); sm != doc.end()) {
        if (!sm->is_array()) throw ContentError(file, "subMeshes", "must be an array of [first, count]");
        for (const auto& s : *sm) {
            if (!s.is_array() || s.size() != 2 || !s[0].is_number_unsigned() || !s[1].is_number_unsigned())
                throw ContentError(file, "subMeshes", "each entry must be [first, count]");
            mesh->subMeshes.push_back({s[0].get<uint32_t>(), s[1].get<uint32_t>()});
        }
    }
    // Needs its own test, as validate accepts a mesh with no positions and no indices.
    if (mesh->positions.empty()) throw ContentError(file, "positions", "is empty");
    if (std::string why = mesh->validate(); !why.empty()) throw ContentError(file, "", why);
    // The order matters: normals are worked out from indices already checked, and markChanged
    // comes last so that the bounds and the default sub-mesh are taken from the finished arrays.
    if (mesh->normals.empty()) mesh->RecalculateNormals();
    mesh->markChanged();
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Find(const std::string& name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    // Primitives come before files, so an asset file that has a primitive's name is not read by
    // this lookup.
    std::shared_ptr<Mesh> mesh = Primitives::ByName(name);
    if (!mesh) {
        const std::string asset = "meshes/" + name;
        if (!Resources::Exists(asset, ".mesh.json"))
            throw ContentError(asset + ".mesh.json", "",
                               "no such mesh (and \"" + name + "\" is no primitive)");
        mesh = FromJson(Resources::ReadText(asset, ".mesh.json"), asset + ".mesh.json", name);
    }
    // Primitives are cached too, so later lookups of the name share one mesh and one id until
    // ClearCache.
    cache[name] = mesh;
    return mesh;
}

void Mesh::ClearCache() { Cache().clear(); }

}  // namespace engine
