/*
 * Keeps one process-wide visibility flag and its listeners behind a mutex, and calls the listeners
 * when the flag changes.
 */
#include "engine/platform/AppVisibility.h"

#include <mutex>
#include <utility>
#include <vector>

namespace engine {

namespace {
struct State {
    std::mutex lock;
    bool visible = true;
    int nextId = 1;
    std::vector<std::pair<int, std::function<void(bool)>>> listeners;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

bool AppVisibility::Visible() {
    std::lock_guard l(state().lock);
    return state().visible;
}

void AppVisibility::SetVisible(bool visible) {
    std::vector<std::function<void(bool)>> tell;
    {
        std::lock_guard l(state().lock);
        if (state().visible == visible) return;
        state().visible = visible;
        // Copied here and called after the lock is released: std::mutex is not recursive, so a
        // listener that calls back into this class would otherwise lock it twice.
        for (auto& [id, fn] : state().listeners) tell.push_back(fn);
    }
    for (auto& fn : tell) fn(visible);
}

int AppVisibility::AddListener(std::function<void(bool)> listener) {
    std::lock_guard l(state().lock);
    const int id = state().nextId++;
    state().listeners.emplace_back(id, std::move(listener));
    return id;
}

void AppVisibility::RemoveListener(int id) {
    std::lock_guard l(state().lock);
    auto& ls = state().listeners;
    for (auto it = ls.begin(); it != ls.end(); ++it)
        if (it->first == id) {
            ls.erase(it);
            return;
        }
}

// nextId keeps counting, so an id from before the reset can't remove a listener added later.
void AppVisibility::Reset() {
    std::lock_guard l(state().lock);
    state().visible = true;
    state().listeners.clear();
}

}  // namespace engine
