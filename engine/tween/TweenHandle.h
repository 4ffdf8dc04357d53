#pragma once
// A weak handle to a tween or sequence: an index into the pool plus the generation of the slot.
// Cheap to copy; every query is safe forever, and once the tween has ended or was killed the
// handle reads inactive and its setters do nothing (the slot may already serve another tween).

#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

#include <cstdint>
#include <functional>

namespace engine {

class Object;

class TweenHandle {
public:
    TweenHandle() = default;

    // Exists: created and not yet ended or killed (a paused or delayed tween is active).
    bool IsActive() const;
    // Active and not paused (true during its delay too).
    bool IsPlaying() const;
    // Seconds played since the delay ended, loops included; 0 when inactive.
    double Elapsed() const;
    // Whether this handle was ever set to a tween, even one long gone.
    bool valid() const { return index_ != kNone; }

    // Without `complete` the completion callback never runs; with it, like Complete().
    void Kill(bool complete = false) const;
    // Jumps to the end value at once, runs the completion callback, then ends the tween. An
    // endless loop ends at the end value of its first pass.
    void Complete() const;
    void Pause() const;
    void Play() const;

    // Delay, loops, SetRelative and From only before the tween starts (later calls are ignored
    // with a warning); the other settings at any time.
    TweenHandle SetEase(Ease ease) const;
    TweenHandle SetDelay(float seconds) const;
    // loops: number of passes, kInfiniteLoops for endless. Zero or below -1 is refused.
    TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart) const;
    TweenHandle SetUpdate(UpdateType type, bool independentOfTimeScale = false) const;
    TweenHandle SetUpdate(bool independentOfTimeScale) const;
    // Ties the tween to an object: when it is destroyed the tween is killed before touching it.
    TweenHandle SetTarget(Object* target) const;
    // The end value is an offset from the start value (a rotation applied after the start one).
    TweenHandle SetRelative(bool relative = true) const;
    // Plays from the end value to the value the target has at the start.
    TweenHandle From() const;
    TweenHandle OnComplete(std::function<void()> fn) const;
    TweenHandle OnUpdate(std::function<void()> fn) const;
    // Runs when the tween ends for any reason (after OnComplete when it completed).
    TweenHandle OnKill(std::function<void()> fn) const;

    uint32_t index() const { return index_; }
    uint32_t generation() const { return generation_; }
    friend bool operator==(TweenHandle a, TweenHandle b) {
        return a.index_ == b.index_ && a.generation_ == b.generation_;
    }

private:
    friend class TweenSystem;
    static constexpr uint32_t kNone = 0xffffffffu;
    TweenHandle(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}
    uint32_t index_ = kNone;
    uint32_t generation_ = 0;
};

}  // namespace engine
