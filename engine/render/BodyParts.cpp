/*
 * Turns a JSON part list into a shared set of meshes hung on named bones, and keeps loaded sets by
 * name for reuse. Find looks in the cache, then reads the asset text and passes it to FromJson,
 * which checks the entries in turn and resolves their meshes through Mesh::Find. A bad entry
 * raises ContentError with the file and the place inside it, so a set is returned complete or not
 * at all. Callers asking for the same cached name share one object.
 */
#include "engine/render/BodyParts.h"
#include "engine/core/JsonGuard.h"

#include "engine/core/ContentError.h"
#include "engine/core/Resources.h"

#include <nlohmann/json.hpp>

#include <map>

namespace engine {

namespace {

std::map<std::string, std::shared_ptr<BodyParts>>& Cache() {
    static std::map<std::string, std::shared_ptr<BodyParts>> cache;
    return cache;
}

// A missing key gives the fallback, but a key that is present with the wrong shape throws: [1, 2]
// is an error, not a partly filled vector.
Vector3 ReadVec3(const nlohmann::json& part, const char* key, Vector3 fallback, const std::string& file,
                 const std::string& place) {
    auto it = part.find(key);
    if (it == part.end()) return fallback;
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
        !(*it)[2].is_number())
        throw ContentError(file, place + "." + key, "must be [x, y, z]");
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

}  // namespace

std::shared_ptr<BodyParts> BodyParts::FromJson(const std::string& text, const std::string& file,
                                               const std::string& name) {
    nlohmann::json doc = ParseJsonGuarded(text, file);
    if (!doc.is_object() || !doc.contains("parts") || !doc["parts"].is_array())
        throw ContentError(file, "parts", "must be an array of parts");
    auto set = std::make_shared<BodyParts>(name);
    for (size_t i = 0; i < doc["parts"].size(); ++i) {
        const auto& p = doc["parts"][i];
        const std::string place = "parts[" + std::to_string(i) + "]";
        if (!p.is_object()) throw ContentError(file, place, "must be an object");
        BodyPart part;
        if (!p.contains("bone") || !p["bone"].is_string())
            throw ContentError(file, place + ".bone", "missing bone name");
        if (!p.contains("mesh") || !p["mesh"].is_string())
            throw ContentError(file, place + ".mesh", "missing mesh name");
        part.bone = p["bone"].get<std::string>();
        std::string mesh = p["mesh"].get<std::string>();
        // The prefix is optional, so "mesh:sphere" and "sphere" both look up "sphere". rfind with
        // position 0 tests only the start of the string.
        if (mesh.rfind("mesh:", 0) == 0) mesh = mesh.substr(5);
        try {
            part.mesh = Mesh::Find(mesh);
        } catch (const ContentError& e) {
            // Name the part set too: the mesh error alone does not say who asked for it.
            throw ContentError(file, place + ".mesh", e.what());
        }
        part.position = ReadVec3(p, "position", part.position, file, place);
        part.rotation = Quat::Euler(ReadVec3(p, "euler", Vector3(0.0f), file, place));
        part.scale = ReadVec3(p, "scale", part.scale, file, place);
        if (p.contains("slot")) {
            // Negative numbers and fractions such as 1.0 fail this test; a missing slot keeps the
            // default 0.
            if (!p["slot"].is_number_unsigned())
                throw ContentError(file, place + ".slot", "must be a slot number");
            part.slot = p["slot"].get<int>();
        }
        set->parts.push_back(std::move(part));
    }
    return set;
}

std::shared_ptr<BodyParts> BodyParts::Find(const std::string& name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const std::string asset = "meshes/" + name;
    if (!Resources::Exists(asset, ".parts.json"))
        throw ContentError(asset + ".parts.json", "", "no such part set");
    auto set = FromJson(Resources::ReadText(asset, ".parts.json"), asset + ".parts.json", name);
    // Stored only after parsing succeeded, so a failed load is tried again on the next call.
    cache[name] = set;
    return set;
}

// Sets still held elsewhere live on through their shared pointers.
void BodyParts::ClearCache() { Cache().clear(); }

}  // namespace engine
