#pragma once
// Templates loaded from assets/prefabs/<name>.prefab.json, kept for the whole run outside every
// scene: they never run hooks and are never found. Instantiate copies them into a scene.

#include <memory>
#include <string>

namespace engine {

class GameObject;

class Prefabs {
public:
    // The template, loaded on first use; throws ContentError for a bad name or file.
    static GameObject* Get(const std::string& name);
    static bool Exists(const std::string& name);
    // The name a template was loaded under ("" for other objects).
    static std::string NameOf(const GameObject* templ);
    static void Clear();  // tests
};

}  // namespace engine
