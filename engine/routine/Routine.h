#pragma once
// Step-wise routines as C++20 coroutines. A routine is written as a function returning Routine
// and waits with co_await:
//
//     Routine Blink(Image* img) {
//         for (;;) { img->setEnabled(!img->enabled()); co_await Seconds(0.5f); }
//     }
//     handle = StartCoroutine(Blink(image));
//
// Waits: NextFrame() (resume in the next frame after Update), EndOfFrame() (after rendering),
// Seconds(t) (game time; 0 waits exactly one frame), RealSeconds(t) (unscaled), Until(pred),
// While(pred), Until/While(pred, args...) (see below before capturing a shared_ptr in pred), and
// co_await of another Routine (runs it inline and waits for its end).
// The Scheduler owns started routines; a routine ends with its host (see Component.h).

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

class Component;
struct RoutineState;

class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;         // set when started or awaited inside a started one
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if any
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto next = h.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    bool valid() const { return static_cast<bool>(h_); }
    Handle release() { return std::exchange(h_, {}); }

    // co_await a nested routine: it runs at once, inline, and the caller resumes when it ends.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
            child.promise().state = parent.promise().state;
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() {
            if (child && child.promise().error) std::rethrow_exception(child.promise().error);
        }
    };
    Awaiter operator co_await() const& noexcept { return {h_}; }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

// Identifies a started routine; stays safe to use after it ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : id_(id) {}
    uint64_t id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    bool operator==(const RoutineHandle&) const = default;
    // Still running (or waiting).
    bool isRunning() const;

private:
    uint64_t id_ = 0;
};

// --- waits ----------------------------------------------------------------------------------

enum class WaitKind { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds, Until };

// Records on the running routine's state what it waits for; the scheduler resumes it later.
void SuspendRoutine(RoutineState* state, std::coroutine_handle<> h, WaitKind kind, double seconds,
                    std::function<bool()> pred);

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> pred;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        SuspendRoutine(h.promise().state, h, kind, seconds, std::move(pred));
    }
    void await_resume() const noexcept {}
};

inline WaitAwaiter NextFrame() { return {WaitKind::NextFrame}; }
inline WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame}; }
inline WaitAwaiter Seconds(double s) { return {WaitKind::GameSeconds, s}; }
inline WaitAwaiter RealSeconds(double s) { return {WaitKind::RealSeconds, s}; }
inline WaitAwaiter Until(std::function<bool()> pred) { return {WaitKind::Until, 0, std::move(pred)}; }
inline WaitAwaiter While(std::function<bool()> pred) {
    return Until([p = std::move(pred)] { return !p(); });
}

// GCC 12 destroys a lambda (or any aggregate) built inside a co_await expression twice, so
// `co_await Until([ptr] { ... })` over-releases a captured shared_ptr, string or function. Pass
// what the predicate needs as arguments instead: they are copied into the wait by value, which
// GCC gets right, and the predicate receives them by reference on every poll:
//
//     co_await Until([](const std::shared_ptr<Loader>& l) { return l->done(); }, loader);
//
// Captures of pointers, `this` and numbers are harmless either way.
namespace detail {
template <bool Negate, class Pred, class... Args>
std::function<bool()> BindWaitPredicate(Pred pred, Args... args) {
    static_assert(std::is_trivially_destructible_v<Pred>,
                  "Until/While(pred, args...): pred must not own anything (no shared_ptr, string "
                  "or function captures); pass those as the following arguments");
    static_assert(std::is_invocable_r_v<bool, Pred&, Args&...>,
                  "Until/While(pred, args...): pred must take the arguments and return bool");
    return [pred, ... as = std::move(args)]() mutable { return static_cast<bool>(pred(as...)) != Negate; };
}
}  // namespace detail

template <class Pred, class Arg, class... Args>
WaitAwaiter Until(Pred pred, Arg arg, Args... args) {
    return Until(detail::BindWaitPredicate<false>(pred, std::move(arg), std::move(args)...));
}
template <class Pred, class Arg, class... Args>
WaitAwaiter While(Pred pred, Arg arg, Args... args) {
    return Until(detail::BindWaitPredicate<true>(pred, std::move(arg), std::move(args)...));
}

// Waits until a routine started elsewhere has ended.
WaitAwaiter Finished(RoutineHandle handle);

}  // namespace engine
