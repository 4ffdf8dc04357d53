#pragma once
// Carries callbacks that arrive on other threads (download completions, ad and review SDK
// events) over to the main thread: they are queued from anywhere and run during the next frame's
// Update of a hidden object kept across scene loads. The queue is static, so actions posted
// before an executor exists run once Initialize() has made one.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <type_traits>
#include <vector>

class InUpdateEventExecutor : public engine::Behaviour {
public:
    // Main thread. Creates the executor unless a live one exists.
    static void Initialize();
    // Main thread. Whether a live, enabled executor exists.
    static bool IsActive();

    // Any thread. Runs `action` on the main thread during the next frame.
    static void ExecuteInUpdate(std::function<void()> action);
    // Any thread. As above, but bound to `target`: skipped when the target is none or has been
    // destroyed by the time it would run. The handle is taken here, so the target must be alive
    // at the call; a worker thread that only holds a Ref passes the Ref instead.
    static void ExecuteInUpdate(const engine::Object* target, std::function<void()> action);
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, const engine::Object*>>>
    static void ExecuteInUpdate(const engine::Ref<U>& target, std::function<void()> action) {
        post({std::move(action), true, engine::Ref<const engine::Object>(target)});
    }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // Test-only: drops every queued action and the instance, as at process start.
    static void ResetForTests();

private:
    struct Pending {
        std::function<void()> action;
        bool bound = false;
        engine::Ref<const engine::Object> target;
    };
    static void post(Pending p);

    inline static engine::Ref<InUpdateEventExecutor> instance;
    inline static std::mutex iuEventsQueueLock;
    inline static std::vector<Pending> iuEventsQueue;
    // Read without the lock as a cheap pre-check; a stale read only delays a batch by a frame.
    // Starts false, so the first frame takes the lock once for nothing.
    inline static std::atomic<bool> iuEventsQueueEmpty{false};
};
