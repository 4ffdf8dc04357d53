#pragma once
// A list of listeners that components add while enabled and remove when disabled. Invoking is
// safe against listeners that add or remove others (or themselves) from inside the call: a
// listener removed during an invocation is not called afterwards, one added is called from the
// next invocation on.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class GestureEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener (never 0).
    uint64_t AddListener(Listener fn) {
        const uint64_t id = nextId_++;
        listeners_.push_back({id, std::make_shared<Listener>(std::move(fn))});
        return id;
    }
    void RemoveListener(uint64_t id) {
        for (auto& l : listeners_)
            if (l.id == id) l.id = 0;  // swept after the invocation in progress, if any
        if (depth_ == 0) sweep();
    }
    void RemoveAllListeners() {
        for (auto& l : listeners_) l.id = 0;
        if (depth_ == 0) sweep();
    }
    size_t listenerCount() const {
        size_t n = 0;
        for (const auto& l : listeners_) n += l.id != 0;
        return n;
    }

    void Invoke(Args... args) {
        ++depth_;
        const size_t n = listeners_.size();  // those added meanwhile wait for the next call
        for (size_t i = 0; i < n; ++i) {
            if (listeners_[i].id == 0) continue;
            // Held by a copy of the pointer: the vector may grow while the listener runs.
            std::shared_ptr<Listener> fn = listeners_[i].fn;
            (*fn)(args...);
        }
        if (--depth_ == 0) sweep();
    }

private:
    struct Entry {
        uint64_t id;
        std::shared_ptr<Listener> fn;
    };
    void sweep() {
        std::erase_if(listeners_, [](const Entry& e) { return e.id == 0; });
    }

    std::vector<Entry> listeners_;
    uint64_t nextId_ = 1;
    int depth_ = 0;
};

}  // namespace engine
