#include "engine/routine/Scheduler.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

namespace {
// Keeps 0.1 s waits from missing the frame where ten 1/100 s steps add up to 0.0999999.
constexpr double kTimeEps = 1e-7;
}  // namespace

Scheduler& Scheduler::instance() {
    static Scheduler s;
    return s;
}

void SuspendRoutine(RoutineState* s, std::coroutine_handle<> h, WaitKind kind, double seconds,
                    std::function<bool()> pred) {
    if (!s) {
        // Awaited in a coroutine nobody started: it stays suspended and dies with its Routine.
        Log::Error("a routine waited without being started by StartCoroutine");
        return;
    }
    s->resumePoint = h;
    s->kind = kind;
    s->waitFrame = Time::frameCount();
    s->eofSerial = Scheduler::instance().eofSerial_;
    s->pred = std::move(pred);
    if (kind == WaitKind::GameSeconds)
        s->wakeAt = Time::timeD() + seconds;
    else if (kind == WaitKind::RealSeconds)
        s->wakeAt = Time::realtimeD() + seconds;
}

RoutineHandle Scheduler::start(Component& host, Routine routine) {
    if (!routine.valid()) return {};
    GameObject* g = host.gameObject();
    if (!g || !g->activeInHierarchy()) {
        Log::WarningF("Coroutine couldn't be started because the game object '{}' is inactive",
                      g ? g->name() : std::string("?"));
        return {};  // the Routine destroys its frame unrun
    }
    auto state = std::make_unique<RoutineState>();
    RoutineState& s = *state;
    s.id = nextId_++;
    s.top = routine.release();
    s.top.promise().state = &s;
    s.resumePoint = s.top;
    s.host = &host;
    s.hostKey = &host;
    states_.push_back(std::move(state));
    byId_[s.id] = &s;
    RoutineHandle handle(s.id);
    step(s);
    return handle;
}

void Scheduler::step(RoutineState& s) {
    s.kind = WaitKind::None;
    s.running = true;
    ++resuming_;
    // A finished wait lets go of what its predicate holds now, not at the routine's next wait.
    // Its destructors may stop routines, this one included: nothing is freed while resuming_.
    { std::function<bool()> spent = std::exchange(s.pred, nullptr); }
    if (!s.stopped) s.resumePoint.resume();
    --resuming_;
    s.running = false;
    if (s.top.done()) {
        if (auto err = s.top.promise().error) {
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& e) {
                Log::Exception(e);
            } catch (...) {
                Log::Exception("unknown exception in a routine");
            }
        }
        s.stopped = true;
    }
    if (s.stopped) dirty_ = true;
}

bool Scheduler::ready(const RoutineState& s, bool endOfFrame) const {
    if (s.stopped || s.running) return false;
    if (!s.host) return false;
    switch (s.kind) {
        case WaitKind::None: return false;
        case WaitKind::EndOfFrame: return endOfFrame && s.eofSerial < eofSerial_;
        case WaitKind::NextFrame: return !endOfFrame && Time::frameCount() > s.waitFrame;
        case WaitKind::GameSeconds:
            return !endOfFrame && Time::frameCount() > s.waitFrame && Time::timeD() + kTimeEps >= s.wakeAt;
        case WaitKind::RealSeconds:
            return !endOfFrame && Time::frameCount() > s.waitFrame &&
                   Time::realtimeD() + kTimeEps >= s.wakeAt;
        case WaitKind::Until: return !endOfFrame && Time::frameCount() > s.waitFrame && s.pred && s.pred();
    }
    return false;
}

void Scheduler::resumeFrame() {
    // Routines started during this pass ran their first step already; they are not revisited.
    size_t n = states_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineState& s = *states_[i];
        if (!s.host)
            s.stopped = true, dirty_ = true;
        else if (ready(s, false))
            step(s);
    }
    collect();
}

void Scheduler::resumeEndOfFrame() {
    ++eofSerial_;
    size_t n = states_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineState& s = *states_[i];
        if (!s.host)
            s.stopped = true, dirty_ = true;
        else if (ready(s, true))
            step(s);
    }
    collect();
}

void Scheduler::stop(RoutineHandle handle) {
    auto it = byId_.find(handle.id());
    if (it == byId_.end()) return;
    it->second->stopped = true;
    dirty_ = true;
    if (resuming_ == 0) collect();
}

void Scheduler::stopAll(const Component& host) {
    for (auto& s : states_)
        if (s->hostKey == &host && !s->stopped) {
            s->stopped = true;
            dirty_ = true;
        }
    if (resuming_ == 0) collect();
}

bool Scheduler::isRunning(RoutineHandle handle) const {
    auto it = byId_.find(handle.id());
    return it != byId_.end() && !it->second->stopped;
}

void Scheduler::collect() {
    // Freeing a frame runs destructors, which may stop other routines: never re-enter, and go
    // round again for what they stopped.
    if (!dirty_ || resuming_ > 0 || collecting_) return;
    collecting_ = true;
    // A stopped routine that is mid-step (it stopped itself) is freed once it reaches its wait.
    while (dirty_) {
        dirty_ = false;
        // Index loop: a destructor may start a routine, which appends a state.
        for (size_t i = 0; i < states_.size(); ++i) {
            RoutineState& st = *states_[i];
            if (!st.stopped || st.running || !st.top) continue;
            byId_.erase(st.id);
            // Destroying the top frame also frees the nested routines it was awaiting.
            Routine::Handle top = std::exchange(st.top, {});
            top.destroy();
        }
    }
    std::erase_if(states_, [](const std::unique_ptr<RoutineState>& st) { return !st->top; });
    collecting_ = false;
}

void Scheduler::reset() {
    for (auto& s : states_) s->stopped = true;
    dirty_ = true;
    int saved = std::exchange(resuming_, 0);
    collect();
    resuming_ = saved;
}

bool RoutineHandle::isRunning() const { return Scheduler::instance().isRunning(*this); }

WaitAwaiter Finished(RoutineHandle handle) {
    return Until([handle] { return !handle.isRunning(); });
}

// --- Component's routine API ---------------------------------------------------------------

RoutineHandle Component::StartCoroutine(Routine routine) {
    hostsRoutines_ = true;
    return Scheduler::instance().start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle& handle) {
    Scheduler::instance().stop(handle);
    handle = {};
}

void Component::StopAllCoroutines() { Scheduler::instance().stopAll(*this); }

}  // namespace engine
