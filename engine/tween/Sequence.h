#pragma once
// A timeline of tweens, intervals and callbacks played as one tween. Build it completely before
// its first update; afterwards additions are refused. The tweens added are driven by the
// sequence only (their own delay counts as part of their slot). Sequences default to Linear
// time; SetEase shapes the whole timeline. Callbacks run when playback passes their time going
// forward, once per pass. Incremental loops play like Restart.

#include "engine/tween/TweenHandle.h"

#include <functional>

namespace engine {

class Sequence {
public:
    static Sequence Create();

    // At the end of the timeline.
    Sequence& Append(TweenHandle tween);
    // At the same time as the last appended (or inserted) tween.
    Sequence& Join(TweenHandle tween);
    // At `atSeconds`, without moving the end unless it reaches past it.
    Sequence& Insert(double atSeconds, TweenHandle tween);
    Sequence& AppendInterval(double seconds);
    Sequence& AppendCallback(std::function<void()> fn);

    // Length of one pass, in seconds.
    double Duration() const;
    // For loops, update type, callbacks, Kill, Complete and the queries.
    const TweenHandle& handle() const { return handle_; }
    operator const TweenHandle&() const { return handle_; }  // NOLINT: a sequence is a tween

private:
    explicit Sequence(TweenHandle h) : handle_(h) {}
    TweenHandle handle_;
};

}  // namespace engine
