#pragma once
// Runs the started routines. The World calls resumeFrame() after Update and resumeEndOfFrame()
// after rendering; a routine is only ever resumed from those two points (or at its start).

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;

struct RoutineState {
    uint64_t id = 0;
    Routine::Handle top;
    std::coroutine_handle<> resumePoint;  // innermost waiting coroutine
    Ref<Component> host;
    const Component* hostKey = nullptr;  // identity of the host, valid to compare after it died
    WaitKind kind = WaitKind::None;
    double wakeAt = 0;       // game or real time, by kind
    int64_t waitFrame = 0;   // frame in which the wait began
    uint64_t eofSerial = 0;  // end-of-frame phase count when the wait began
    std::function<bool()> pred;
    bool running = false;
    bool stopped = false;
};

class Scheduler {
public:
    static Scheduler& instance();

    // Runs the routine at once up to its first wait. Returns an empty handle (and logs a warning)
    // when the host is not active in the hierarchy.
    RoutineHandle start(Component& host, Routine routine);
    void stop(RoutineHandle handle);
    void stopAll(const Component& host);
    bool isRunning(RoutineHandle handle) const;

    void resumeFrame();       // next-frame, seconds and until waits
    void resumeEndOfFrame();  // end-of-frame waits
    void reset();             // drop every routine (World::reset)

    size_t count() const { return states_.size(); }

private:
    friend void SuspendRoutine(RoutineState*, std::coroutine_handle<>, WaitKind, double,
                               std::function<bool()>);
    void step(RoutineState& s);
    bool ready(const RoutineState& s, bool endOfFrame) const;
    void collect();

    std::vector<std::unique_ptr<RoutineState>> states_;
    std::unordered_map<uint64_t, RoutineState*> byId_;
    uint64_t nextId_ = 1;
    uint64_t eofSerial_ = 0;
    bool dirty_ = false;  // some states finished or stopped and wait to be freed
    int resuming_ = 0;
    bool collecting_ = false;
};

}  // namespace engine
