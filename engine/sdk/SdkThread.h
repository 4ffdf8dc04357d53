#pragma once
// The thread the SDK stand-ins raise their events on, as phone SDKs do, and the SDK's own
// main-thread executor. Delays are counted on the game's real-time clock (advanced once a frame
// by the SDK system), so a headless run sees the same latency in frames however fast it runs;
// a task without a delay goes to the worker at once.
//
// Everything here may be called from any thread.

#include <cstdint>
#include <functional>

namespace engine::sdk {

class SdkThread {
public:
    // Runs `task` on the SDK thread once the clock has advanced `delaySeconds` past now.
    static void Post(double delaySeconds, std::function<void()> task);
    // Runs `action` on the main thread at the start of the next frame (RunMainThreadActions).
    static void PostToMain(std::function<void()> action);

    // Main thread, once a frame: the clock (seconds of real time since start).
    static void AdvanceClock(double now);
    static double Clock();
    // Main thread: runs the actions posted to the main thread so far, in posting order.
    static void RunMainThreadActions();

    // Blocks until every task already due has run (tests, the end of a run).
    static void WaitIdle();
    // Drops every pending task and action and stops the thread (it restarts on the next Post).
    static void Shutdown();
    // How many tasks wait for their time (tests).
    static size_t PendingCount();
};

}  // namespace engine::sdk
