/*
 * Loads prefab files by name and keeps the templates in a cache that owns them. Reading one file
 * can lead back into Get through a "prefab:" reference, so names in progress are tracked beside
 * the finished ones. A template enters the cache after its file has been read and checked, so a
 * failed load can be tried again.
 */
#include "engine/scene/Prefabs.h"

#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/scene/SceneFile.h"

#include <map>
#include <set>

namespace engine {

namespace {
struct Cache {
    std::map<std::string, std::unique_ptr<GameObject>> byName;
    std::set<std::string> loading;  // names being read now, to refuse a prefab that holds itself
};
Cache& cache() {
    static Cache c;
    return c;
}
constexpr const char* kExt = ".prefab.json";
}  // namespace

GameObject* Prefabs::Get(const std::string& name) {
    Cache& c = cache();
    if (auto it = c.byName.find(name); it != c.byName.end()) return it->second.get();
    std::string label = "prefabs/" + name + kExt;
    // If prefab A names B and B names A, the second Get("A") ends here instead of recursing
    // without end.
    if (c.loading.count(name)) throw ContentError(label, "", "the prefab contains itself");
    // Done before the name is marked as loading, so a failed read needs no cleanup.
    std::string text = Resources::ReadText("prefabs/" + name, kExt);
    c.loading.insert(name);
    std::vector<std::unique_ptr<GameObject>> roots;
    try {
        roots = ReadObjectFile(text, label);
    } catch (...) {
        c.loading.erase(name);
        throw;
    }
    c.loading.erase(name);
    if (roots.size() != 1)
        throw ContentError(label, "objects",
                           "a prefab holds exactly one root object, found " + std::to_string(roots.size()));
    // Taken before the move; the object keeps its address when the map takes ownership.
    GameObject* g = roots.front().get();
    c.byName.emplace(name, std::move(roots.front()));
    return g;
}

bool Prefabs::Exists(const std::string& name) {
    return cache().byName.count(name) || Resources::Exists("prefabs/" + name, kExt);
}

std::string Prefabs::NameOf(const GameObject* templ) {
    for (const auto& [n, g] : cache().byName)
        if (g.get() == templ) return n;
    return "";
}

// Destroys the templates, so pointers handed out by Get must not be used afterwards.
void Prefabs::Clear() { cache().byName.clear(); }

}  // namespace engine
