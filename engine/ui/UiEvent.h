#pragma once
// A click-style event with two kinds of listeners, kept apart so that clearing the listeners
// code added never unbinds what the content wired up:
//   authored calls, bound in content: a target object, a message name and an optional string
//   argument, delivered with SendMessage; they survive RemoveAllListeners;
//   run-time listeners, added by code; RemoveAllListeners removes those only.
// Authored calls run first, then run-time ones in the order they were added.

#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace engine::ui {

struct PersistentCall {
    Ref<GameObject> target;
    std::string method;
    std::string argument;
    bool hasArgument = false;
};

class UiEvent {
public:
    using Listener = std::function<void()>;
    // Returns an id for RemoveListener.
    uint64_t AddListener(Listener fn);
    void RemoveListener(uint64_t id);
    void RemoveAllListeners() { listeners_.clear(); }
    void Invoke();

    int GetPersistentEventCount() const { return static_cast<int>(persistent.size()); }
    int runtimeListenerCount() const { return static_cast<int>(listeners_.size()); }

    std::vector<PersistentCall> persistent;

private:
    struct Entry {
        uint64_t id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    uint64_t nextId_ = 1;
};

}  // namespace engine::ui
