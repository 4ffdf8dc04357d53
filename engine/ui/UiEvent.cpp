#include "engine/ui/UiEvent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine::ui {

uint64_t UiEvent::AddListener(Listener fn) {
    listeners_.push_back({nextId_, std::move(fn)});
    return nextId_++;
}

void UiEvent::RemoveListener(uint64_t id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

void UiEvent::Invoke() {
    for (const auto& call : persistent) {
        GameObject* g = call.target.get();
        if (!g) {
            if (call.target.wasAssigned()) Log::WarningF("ui: click target of \"{}\" is gone", call.method);
            continue;
        }
        if (call.hasArgument)
            g->SendMessage(call.method, call.argument);
        else
            g->SendMessage(call.method);
    }
    // A listener may add or remove listeners (closing a panel clears its buttons): run a copy.
    std::vector<Entry> now = listeners_;
    for (auto& e : now)
        if (e.fn) e.fn();
}

}  // namespace engine::ui
