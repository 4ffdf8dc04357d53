#pragma once
// Component: a piece of behaviour or data on a GameObject. Lifecycle hooks, in the order they
// can run for one component:
//   Awake      the first time its object is active in the hierarchy (at once on scene load,
//              Instantiate of an active template, AddComponent or SetActive(true)); every
//              Awake of a loaded scene runs before any Start.
//   OnEnable   each time it becomes enabled on an active object (right after Awake the first time).
//   Start      once, before its first Update (at the start of the next update phase).
//   FixedUpdate / Update / LateUpdate   every frame while enabled and active (see World::RunFrame).
//   OnDisable  when disabled or its object is deactivated or destroyed.
//   OnDestroy  when it or its object is destroyed (end of frame), if it ever woke.
// Only hooks a class overrides are called; a class that overrides no per-frame hook costs nothing
// per frame.

#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"
#include "engine/routine/Routine.h"

#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

class GameObject;
class Transform;
class Routine;
class RoutineHandle;

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const { return transform_; }
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    const TypeInfo& typeInfo() const { return *type_; }

    // Plain components are always enabled; Behaviour makes the flag switchable.
    bool enabled() const { return enabled_; }
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Hooks (see the top of this file).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

    // Routines hosted by this component. Starting runs the routine at once up to its first wait;
    // it is refused (with a warning) when the object is not active in the hierarchy. Deactivating
    // or destroying the object ends the routines; disabling the component does not.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle& handle);
    void StopAllCoroutines();

protected:
    Component();
    void setEnabledInternal(bool enabled);

private:
    friend class GameObject;
    friend class World;
    template <class T>
    friend const TypeInfo& TypeOf();

    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;  // its object's, kept here: read on every hot path
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;          // in the world's per-frame list
    bool enableCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool destroyQueued_ = false;
    bool hostsRoutines_ = false;
};

// A component whose `enabled` flag can be switched.
class Behaviour : public Component {
public:
    using Component::enabled;
    void setEnabled(bool enabled) { setEnabledInternal(enabled); }
};

// Computes which hooks T overrides: &T::Update has Component's type only when nobody overrode it.
template <class T>
constexpr uint16_t HookMask() {
    using Fn = void (Component::*)();
    uint16_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Awake), Fn>) m |= kHookAwake;
    if constexpr (!std::is_same_v<decltype(&T::OnEnable), Fn>) m |= kHookOnEnable;
    if constexpr (!std::is_same_v<decltype(&T::Start), Fn>) m |= kHookStart;
    if constexpr (!std::is_same_v<decltype(&T::Update), Fn>) m |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Fn>) m |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Fn>) m |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnDisable), Fn>) m |= kHookOnDisable;
    if constexpr (!std::is_same_v<decltype(&T::OnDestroy), Fn>) m |= kHookOnDestroy;
    return m;
}

std::string ShortTypeName(const std::type_info& t);

// The TypeInfo of T, created on first use (registration in engine/scene adds fields and names).
template <class T>
const TypeInfo& TypeOf() {
    static TypeInfo& info = []() -> TypeInfo& {
        TypeInfo& t = TypeRegistry::instance().getOrAdd(typeid(T), ShortTypeName(typeid(T)));
        t.hooks = HookMask<T>();
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            if (!t.create) t.create = [] { return std::unique_ptr<Component>(new T()); };
        return t;
    }();
    return info;
}

}  // namespace engine

// The component-lookup templates above are defined with GameObject; including it here means no
// file can use them undefined (which links in a debug build and fails in an optimised one).
#include "engine/core/GameObject.h"  // IWYU pragma: export
