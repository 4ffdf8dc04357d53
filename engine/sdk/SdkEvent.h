#pragma once
// An SDK event: handlers attached with +=, raised from whatever thread the SDK runs on. Raising
// copies the handler list first, so a handler may attach or clear handlers without deadlock.

#include <functional>
#include <mutex>
#include <vector>

namespace engine::sdk {

template <class... A>
class SdkEvent {
public:
    using Handler = std::function<void(A...)>;
    void operator+=(Handler h) {
        std::lock_guard lock(lock_);
        handlers_.push_back(std::move(h));
    }
    void Clear() {
        std::lock_guard lock(lock_);
        handlers_.clear();
    }
    size_t HandlerCount() const {
        std::lock_guard lock(lock_);
        return handlers_.size();
    }
    void Raise(A... args) const {
        std::vector<Handler> copy;
        {
            std::lock_guard lock(lock_);
            copy = handlers_;
        }
        for (const Handler& h : copy)
            if (h) h(args...);
    }

private:
    mutable std::mutex lock_;
    std::vector<Handler> handlers_;
};

}  // namespace engine::sdk
