/*
 * Queues callbacks under a mutex and runs them, in posting order, from a component's Update. Both
 * ExecuteInUpdate overloads feed post, which appends to the shared queue; Update takes the whole
 * queue as one batch and calls each action with the lock released. An action posted while a batch
 * runs therefore waits for a later Update.
 */
#include "game/common/InUpdateEventExecutor.h"

#include "engine/core/GameObject.h"

#include <iterator>
#include <stdexcept>
#include <utility>

void InUpdateEventExecutor::Initialize() {
    if (instance) return;
    engine::GameObject* holder = engine::GameObject::Create("InUpdateMainThreadExecuter");
    holder->setHideFlags(engine::kHideAndDontSave);
    engine::DontDestroyOnLoad(holder);
    instance = holder->AddComponent<InUpdateEventExecutor>();
}

bool InUpdateEventExecutor::IsActive() { return static_cast<bool>(instance); }

void InUpdateEventExecutor::ExecuteInUpdate(std::function<void()> action) {
    post({std::move(action), false, nullptr});
}

void InUpdateEventExecutor::ExecuteInUpdate(const engine::Object* target, std::function<void()> action) {
    post({std::move(action), true, engine::Ref<const engine::Object>(target)});
}

void InUpdateEventExecutor::post(Pending p) {
    // Caught here, on the poster's stack, rather than as a bad call a frame later.
    if (!p.action) throw std::invalid_argument("ExecuteInUpdate: the action is empty");
    std::lock_guard<std::mutex> lock(iuEventsQueueLock);
    iuEventsQueue.push_back(std::move(p));
    // Set under the same lock as the push, so Update cannot clear the flag while this action stays
    // queued.
    iuEventsQueueEmpty = false;
}

void InUpdateEventExecutor::Awake() { engine::DontDestroyOnLoad(gameObject()); }

void InUpdateEventExecutor::OnDisable() {
    // A second executor being disabled must not clear the registered one.
    if (instance.get() == this) instance = nullptr;
}

void InUpdateEventExecutor::Update() {
    if (iuEventsQueueEmpty) return;
    std::vector<Pending> batch;
    {
        std::lock_guard<std::mutex> lock(iuEventsQueueLock);
        // Swapping frees the lock before any action runs; an action that posts again would
        // otherwise block on this non-recursive mutex.
        batch.swap(iuEventsQueue);
        iuEventsQueueEmpty = true;
    }
    for (auto it = batch.begin(); it != batch.end(); ++it) {
        // An unbound action also has a null target, so `bound` decides whether null means skip.
        if (it->bound && !it->target) continue;
        try {
            it->action();
        } catch (...) {
            // Nothing is lost: what this batch did not reach goes back ahead of anything posted
            // meanwhile, and the frame loop reports the exception.
            std::lock_guard<std::mutex> lock(iuEventsQueueLock);
            // With A, B, C in the batch, B throwing and D posted meanwhile, the queue becomes C,
            // D; B is not retried.
            std::vector<Pending> rest;
            rest.reserve(static_cast<size_t>(std::distance(std::next(it), batch.end())) +
                         iuEventsQueue.size());
            std::move(std::next(it), batch.end(), std::back_inserter(rest));
            std::move(iuEventsQueue.begin(), iuEventsQueue.end(), std::back_inserter(rest));
            iuEventsQueue.swap(rest);
            iuEventsQueueEmpty = iuEventsQueue.empty();
            throw;
        }
    }
}

void InUpdateEventExecutor::ResetForTests() {
    std::lock_guard<std::mutex> lock(iuEventsQueueLock);
    iuEventsQueue.clear();
    iuEventsQueueEmpty = false;
    instance = nullptr;
}
