#pragma once
// GameObject: a named node of a scene with a Transform and components. The hierarchy owns its
// objects (a scene owns its roots, an object owns its children and components), so destroying
// an object frees its whole subtree at the end of the frame and every Ref to it reads as null.
//
// Finding (Find, FindWithTag, FindObjectsOfType) sees only objects active in the hierarchy, in
// this order: loaded scenes in load order, then the objects kept across loads; within a scene,
// pre-order of the hierarchy (a scene file's own order).

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Scene;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

// Flags of objects the engine keeps out of saves and listings (the executor's object uses 61).
enum HideFlags : uint8_t {
    kHideNone = 0,
    kHideInHierarchy = 1,
    kHideInInspector = 2,
    kDontSaveInEditor = 4,
    kNotEditable = 8,
    kDontSaveInBuild = 16,
    kDontUnloadUnusedAsset = 32,
    kHideAndDontSave = 61,
};

class GameObject final : public Object {
public:
    // A new empty object at the root of the active scene, active, with its Transform.
    static GameObject* Create(std::string name = "GameObject");
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }
    uint8_t hideFlags() const { return hideFlags_; }
    void setHideFlags(uint8_t flags) { hideFlags_ = flags; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Takes effect at once: hooks of the affected components run before SetActive returns.
    void SetActive(bool active);

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    // A template (prefab) is kept outside every scene: it never runs hooks and is never found.
    bool isTemplate() const { return scene_ == nullptr; }
    bool destroyQueued() const { return destroyQueued_; }

    template <class T>
    T* AddComponent();
    Component* AddComponent(const TypeInfo& type);

    // Lookups return a component of T or of a subclass; null when absent.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Self first, then descendants depth-first in child order. Components of inactive objects
    // are skipped unless asked for (so an inactive object finds nothing by default).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Self, then ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;
    Component* GetComponent(const TypeInfo& type) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // When a component was last added to or removed from this object, on one counter shared by
    // every object: a cache of what an object's components do is still good while the counter
    // has not passed the stamp it was taken at.
    uint64_t componentsChangedAt() const { return componentsChangedAt_; }
    static uint64_t componentChangeCounter() { return componentChanges_; }

    // Named messages: every component of this object whose class answers `method` gets it.
    // A handler registered without an argument also answers a call that carries one.
    void SendMessage(std::string_view method, SendMessageOptions o = SendMessageOptions::DontRequireReceiver);
    template <class A>
    void SendMessage(std::string_view method, const A& arg,
                     SendMessageOptions o = SendMessageOptions::DontRequireReceiver) {
        dispatch(method, typeid(A), &arg, o, Reach::Self);
    }
    // This object and all its descendants (active ones only).
    void BroadcastMessage(std::string_view method,
                          SendMessageOptions o = SendMessageOptions::DontRequireReceiver);
    template <class A>
    void BroadcastMessage(std::string_view method, const A& arg,
                          SendMessageOptions o = SendMessageOptions::DontRequireReceiver) {
        dispatch(method, typeid(A), &arg, o, Reach::Descendants);
    }

    // By name anywhere, or by path "a/b/c" from a root; active objects only.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static GameObject* FindGameObjectWithTag(std::string_view tag) { return FindWithTag(tag); }
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // The hierarchy, in child order.
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // "Scene/Stages/Stage1/Zombie 1" style path from the root, for messages and dumps.
    std::string path() const;

    // For the scene module: an object outside every scene (a template) or detached building block.
    static std::unique_ptr<GameObject> CreateDetached(std::string name);
    // Makes `child` (a detached tree) the last child of this object; its hooks run at once when
    // this object is active in a scene.
    GameObject* adoptChild(std::unique_ptr<GameObject> child);

private:
    friend class Transform;
    friend class World;
    friend class Scene;
    friend class Component;
    enum class Reach { Self, Descendants };

    explicit GameObject(std::string name);
    Component* attach(std::unique_ptr<Component> c, const TypeInfo& type);
    void dispatch(std::string_view method, std::type_index arg, const void* value, SendMessageOptions o,
                  Reach reach);
    bool deliver(std::string_view method, std::type_index arg, const void* value);
    void setSceneRecursive(Scene* scene);
    // Active in the hierarchy; for a template, active by its own flags up to its root.
    bool activeForLookup() const;
    void componentsChanged() { componentsChangedAt_ = ++componentChanges_; }

    // What the walks over the tree read first, in the object's first cache line.
    Transform* transform_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    uint8_t hideFlags_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyQueued_ = false;
    uint64_t componentsChangedAt_ = 0;
    inline static uint64_t componentChanges_ = 0;
};

// Deferred to the end of the frame (or after `delay` seconds of game time).
void Destroy(Object* object, float delay = 0.0f);
inline void Destroy(GameObject* object, float delay = 0.0f) { Destroy(static_cast<Object*>(object), delay); }
// At once; for edit-time tools and tests only.
void DestroyImmediate(Object* object);
// Moves a root object (or the root of the given object) to the set of objects kept across loads.
void DontDestroyOnLoad(Object* object);

// Every live component of T (or a subclass) on objects active in the hierarchy, in find order.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
template <class T>
T* FindObjectOfType(bool includeInactive = false);

// Walks every object of the loaded scenes in find order; `fn` returns false to stop. `fn` must
// not reparent, keep or destroy-at-once the objects it walks (Destroy, which waits, is fine).
void ForEachSceneObject(bool includeInactive, const std::function<bool(GameObject&)>& fn);

// ---------------------------------------------------------------------------------------------

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    static_assert(!std::is_same_v<T, Transform>, "every object has exactly one Transform");
    return static_cast<T*>(attach(std::make_unique<T>(), TypeOf<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (!c->destroyQueued_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (!c->destroyQueued_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeForLookup()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
        if (!includeInactive && !child->activeSelf_) continue;
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeForLookup()) return out;
    auto walk = [&](const GameObject& g, auto& self) -> void {
        for (const auto& c : g.components_)
            if (!c->destroyQueued_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const auto& child : g.children_)
            if (includeInactive || child->activeSelf_) self(*child, self);
    };
    walk(*this, walk);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* g = this; g; g = g->parent_) {
        if (!includeInactive && !g->activeForLookup()) continue;
        if (auto* t = g->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive) const {
    std::vector<T*> out;
    for (const GameObject* g = this; g; g = g->parent_) {
        if (!includeInactive && !g->activeForLookup()) continue;
        for (auto* t : g->GetComponents<T>()) out.push_back(t);
    }
    return out;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool inc) const {
    return gameObject_->GetComponentInChildren<T>(inc);
}
template <class T>
T* Component::GetComponentInParent(bool inc) const {
    return gameObject_->GetComponentInParent<T>(inc);
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    ForEachSceneObject(includeInactive, [&](GameObject& g) {
        for (auto* t : g.GetComponents<T>()) out.push_back(t);
        return true;
    });
    return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    ForEachSceneObject(includeInactive, [&](GameObject& g) {
        found = g.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

}  // namespace engine
