#pragma once
// Base of the persistent managers: one live instance per type, found in the loaded scenes or
// created on first use, kept across scene loads. After quitting begins no instance is handed
// out, so nothing is created while the world is torn down; callers must cope with null.
//
// A derived class that overrides Awake or OnApplicationQuit calls the base version first.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <atomic>
#include <mutex>
#include <vector>

template <class T>
class Singleton : public engine::Behaviour {
public:
    // The live instance, found or created on first use; null once quitting has begun.
    static T* Instance() {
        // The world flag covers types never looked up before quit (no instance to tell us).
        if (appIsClosing || engine::World::instance().quitting()) return nullptr;
        std::lock_guard<std::recursive_mutex> lock(_syncobj);
        if (!_instance) {
            std::vector<T*> found = engine::FindObjectsOfType<T>();
            if (!found.empty()) {
                _instance = found.front();
                if (found.size() > 1)
                    engine::Log::Error("There is more than one " + engine::TypeOf<T>().name +
                                       " in the scene.");
            }
            if (!_instance) {
                const std::string& name = engine::TypeOf<T>().fullName;
                engine::GameObject* holder = engine::GameObject::Find(name);
                if (!holder) holder = engine::GameObject::Create(name);
                _instance = holder->AddComponent<T>();
            }
        }
        return _instance.get();
    }

    void Awake() override { engine::DontDestroyOnLoad(gameObject()); }
    void OnApplicationQuit() override { appIsClosing = true; }

    // Test-only: forget the instance and the quit flag, as at process start.
    static void ResetForTests() {
        std::lock_guard<std::recursive_mutex> lock(_syncobj);
        _instance = nullptr;
        appIsClosing = false;
    }

protected:
    Singleton() = default;

    // A weak handle, so an instance destroyed by an unload or a world reset reads as none and
    // the next lookup finds or creates a fresh one.
    inline static engine::Ref<T> _instance;
    // Recursive: the new T wakes under the lock, and its Awake may look itself up.
    inline static std::recursive_mutex _syncobj;
    inline static std::atomic<bool> appIsClosing{false};
};
