/*
 * Runs posted tasks one at a time on a single worker thread. A task without a delay goes straight
 * to the due queue, while a delayed one waits until AdvanceClock moves the clock past its time.
 * Main-thread actions have their own list, emptied by RunMainThreadActions. One mutex guards all
 * of this state, and tasks and actions run with it released so that they can post more.
 */
#include "engine/sdk/SdkThread.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::sdk {

namespace {

struct Timed {
    // An absolute clock time, not a delay; the order number settles ties in favour of the earlier
    // post.
    double due;
    uint64_t order;
    std::function<void()> task;
};

struct State {
    std::mutex lock;
    std::condition_variable wake, idle;
    std::vector<Timed> waiting;  // not yet due
    std::deque<std::function<void()>> due;
    std::vector<std::function<void()>> mainActions;
    double clock = 0.0;
    uint64_t order = 0;
    bool running = false;  // a task is being run by the worker
    bool stop = false;
    std::thread worker;
};

State& state() {
    static State* s = new State();  // never destroyed: a late post at exit must find it
    return *s;
}

// Caller holds the lock. Moves every task whose time has come to the due queue, oldest first.
void releaseDue(State& s) {
    bool moved = false;
    // Picks the earliest due task on each pass. With the clock at 1.0 and tasks due at 0.9, 0.5
    // and 1.2, it moves 0.5, then 0.9, and leaves 1.2 waiting.
    for (;;) {
        auto best = s.waiting.end();
        for (auto it = s.waiting.begin(); it != s.waiting.end(); ++it)
            if (it->due <= s.clock && (best == s.waiting.end() || it->due < best->due ||
                                       (it->due == best->due && it->order < best->order)))
                best = it;
        if (best == s.waiting.end()) break;
        s.due.push_back(std::move(best->task));
        s.waiting.erase(best);
        moved = true;
    }
    if (moved) s.wake.notify_all();
}

void workerLoop() {
    State& s = state();
    std::unique_lock lock(s.lock);
    for (;;) {
        s.wake.wait(lock, [&] { return s.stop || !s.due.empty(); });
        if (s.stop) break;
        std::function<void()> task = std::move(s.due.front());
        s.due.pop_front();
        // Set before the lock is released, so WaitIdle does not take an empty queue for idle while
        // the last task is still running.
        s.running = true;
        lock.unlock();
        task();
        task = nullptr;  // captures die off the lock too
        lock.lock();
        s.running = false;
        if (s.due.empty()) s.idle.notify_all();
    }
    s.running = false;
    s.idle.notify_all();
}

// Caller holds the lock.
void ensureWorker(State& s) {
    // The handle is not joinable before the first post and after Shutdown has taken it, which is
    // how a later post starts a new worker.
    if (s.worker.joinable()) return;
    s.stop = false;
    s.worker = std::thread(workerLoop);
}

}  // namespace

void SdkThread::Post(double delaySeconds, std::function<void()> task) {
    if (!task) return;
    State& s = state();
    std::lock_guard lock(s.lock);
    ensureWorker(s);
    if (delaySeconds <= 0.0) {
        s.due.push_back(std::move(task));
        s.wake.notify_all();
        return;
    }
    // Counted from the last clock value: a delay of 0.5 posted at clock 2.0 is due at 2.5.
    s.waiting.push_back({s.clock + delaySeconds, s.order++, std::move(task)});
}

void SdkThread::PostToMain(std::function<void()> action) {
    if (!action) return;
    State& s = state();
    std::lock_guard lock(s.lock);
    s.mainActions.push_back(std::move(action));
}

void SdkThread::AdvanceClock(double now) {
    State& s = state();
    std::lock_guard lock(s.lock);
    // An earlier time is ignored, so the clock only goes back when Shutdown sets it to 0.
    if (now > s.clock) s.clock = now;
    releaseDue(s);
}

double SdkThread::Clock() {
    State& s = state();
    std::lock_guard lock(s.lock);
    return s.clock;
}

void SdkThread::RunMainThreadActions() {
    State& s = state();
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(s.lock);
        if (s.mainActions.empty()) return;
        // Taking the whole list means an action posted by another action runs on the next call,
        // not in this batch.
        batch.swap(s.mainActions);
    }
    for (auto& action : batch) action();
}

void SdkThread::WaitIdle() {
    State& s = state();
    std::unique_lock lock(s.lock);
    if (!s.worker.joinable()) return;
    // Tasks still waiting for their time do not count, so this does not block on a clock that
    // nobody is advancing.
    s.idle.wait(lock, [&] { return s.due.empty() && !s.running; });
}

void SdkThread::Shutdown() {
    State& s = state();
    std::thread worker;
    std::vector<Timed> waiting;
    std::deque<std::function<void()>> due;
    std::vector<std::function<void()>> mainActions;
    {
        std::lock_guard lock(s.lock);
        s.stop = true;
        s.wake.notify_all();
        // Taken out under the lock but joined after it is released, because the worker needs the
        // lock to finish its current task and see the stop flag.
        worker.swap(s.worker);
    }
    if (worker.joinable()) worker.join();
    {
        std::lock_guard lock(s.lock);
        waiting.swap(s.waiting);
        due.swap(s.due);
        mainActions.swap(s.mainActions);
        // Without this, a world clock that starts again from 0 would be ignored by AdvanceClock
        // until it passed the old value.
        s.clock = 0.0;
        s.stop = false;
    }
    // The tasks' captures are released here, off the lock (they may post again).
}

size_t SdkThread::PendingCount() {
    State& s = state();
    std::lock_guard lock(s.lock);
    // Counts due tasks as well as delayed ones, but not the task being run or the main-thread
    // actions.
    return s.waiting.size() + s.due.size();
}

}  // namespace engine::sdk
