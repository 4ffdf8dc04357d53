/*
 * Turns script events into feed calls, one frame per onInput(). The constructor splits the events
 * into two sorted index lists, by frame and by time; onInput() takes the due ones from both and
 * hands them to fire(). Wheel and aim events act there at once, while the others work through
 * entries in actions_, keyed by frame, and a drag or pinch also adds a Motion. onInput() then
 * feeds the queued actions, lets playMotions() advance the motions, and last of all counts the
 * frame.
 */
#include "engine/platform/ScriptedInput.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

int PinchFinger(const InputScript::Event& e, int which) { return which == 0 ? e.finger : e.secondFinger; }

// Where a pinch's finger is `step` frames in: either side of the centre (left and right at the
// start), spreading, turning and travelling evenly.
Vector2 PinchPoint(const InputScript::Event& e, int step, int which) {
    // Needs frames above zero. With distances 100 to 200 over 4 frames and no turn, step 2 gives t
    // = 0.5 and distance 150, so the fingers sit 75 left and 75 right of the centre, which has
    // covered half of `move`.
    float t = static_cast<float>(step) / static_cast<float>(e.frames);
    float distance = e.fromDistance + (e.toDistance - e.fromDistance) * t;
    float angle = e.turn * t * 0.017453292519943295f;
    Vector2 half{std::cos(angle) * distance / 2.0f, std::sin(angle) * distance / 2.0f};
    return e.point + e.move * t + (which == 0 ? -half : half);
}

}  // namespace

// The body reads script_, since the parameter has been moved from. An event without a frame goes
// to byTime_, so each comparator below dereferences only the optional its list was chosen by.
ScriptedInput::ScriptedInput(InputScript script, InputFeed& feed) : script_(std::move(script)), feed_(feed) {
    const auto& events = script_.events();
    for (size_t i = 0; i < events.size(); ++i) (events[i].frame ? byFrame_ : byTime_).push_back(i);
    std::stable_sort(byFrame_.begin(), byFrame_.end(),
                     [&](size_t a, size_t b) { return *events[a].frame < *events[b].frame; });
    std::stable_sort(byTime_.begin(), byTime_.end(),
                     [&](size_t a, size_t b) { return *events[a].time < *events[b].time; });
}

// Both queues count as well as both cursors: a tap fired in the last frame still has its release
// waiting in actions_, and a drag still has moves to play. A script without events is finished
// before the first frame.
bool ScriptedInput::finished() const {
    return nextByFrame_ == byFrame_.size() && nextByTime_ == byTime_.size() && actions_.empty() &&
           motions_.empty();
}

// startRealtime_ needs no reset, because onInput() takes it afresh whenever frame_ is 0. Touches
// or keys held at this moment get no release from here; their pending ones are dropped.
void ScriptedInput::onReset() {
    nextByFrame_ = nextByTime_ = 0;
    actions_.clear();
    motions_.clear();
    frame_ = 0;
}

void ScriptedInput::onInput() {
    if (frame_ == 0) startRealtime_ = Time::realtimeD();
    const double now = Time::realtimeD() - startRealtime_;
    const auto& events = script_.events();

    // Events due this frame fire in file order, whichever way they were timed.
    std::vector<size_t> due;
    // The lists are sorted, so each cursor stops at the first event that is not yet due and never
    // looks back.
    while (nextByFrame_ < byFrame_.size() && *events[byFrame_[nextByFrame_]].frame <= frame_)
        due.push_back(byFrame_[nextByFrame_++]);
    // The tolerance absorbs the rounding of summed frame times (60 x 1/60 s is a hair under 1 s).
    while (nextByTime_ < byTime_.size() && *events[byTime_[nextByTime_]].time <= now + 1e-6)
        due.push_back(byTime_[nextByTime_++]);
    // Indexes are file positions. If event 1 is due by frame and event 0 by time, the loops above
    // collect 1, 0 and this puts them back to 0, 1.
    std::sort(due.begin(), due.end());
    for (size_t i : due) fire(events[i]);

    // Must follow the fire() calls, which queue actions for this same frame. Releases queued a
    // frame earlier were inserted first, so they go out first: with taps of one finger at frames 5
    // and 6, frame 6 feeds the first tap's up and then the second's down.
    auto end = actions_.upper_bound(frame_);
    for (auto it = actions_.begin(); it != end; ++it) {
        const Action& a = it->second;
        switch (a.kind) {
            case Action::Kind::Down: feed_.fingerDown(a.finger, a.position); break;
            case Action::Kind::Move: feed_.fingerMove(a.finger, a.position); break;
            case Action::Kind::Up: feed_.fingerUp(a.finger, a.position); break;
            case Action::Kind::KeyDown: feed_.key(a.key, true); break;
            case Action::Kind::KeyUp: feed_.key(a.key, false); break;
            case Action::Kind::MouseDown: feed_.mouseButton(a.button, true, a.position); break;
            case Action::Kind::MouseUp: feed_.mouseButton(a.button, false, a.position); break;
            case Action::Kind::MouseMove: feed_.mouseMove(a.position); break;
            case Action::Kind::PadDown: feed_.gamepadButton(a.key, true); break;
            case Action::Kind::PadUp: feed_.gamepadButton(a.key, false); break;
            case Action::Kind::PadAxis: feed_.gamepadAxis(a.key, a.value); break;
        }
    }
    actions_.erase(actions_.begin(), end);
    playMotions();
    // Goes last, so that everything fired, queued and played above sees the same frame number.
    ++frame_;
}

// Drags and pinches are played step by step rather than scheduled whole, so a long one costs
// nothing until it runs.
void ScriptedInput::playMotions() {
    for (const Motion& m : motions_) {
        const InputScript::Event& e = script_.events()[m.event];
        const auto step = static_cast<int>(frame_ - m.start);
        // Step 0 is the frame the motion fired in; its touch-down has just gone out through
        // actions_, so there is nothing to move yet.
        if (step < 1) continue;
        const bool lift = step > e.frames;
        if (e.type == InputScript::Type::Drag) {
            // The step is capped because the lift comes at step frames + 1. A drag from x = 0 to x
            // = 100 over 4 frames moves to 25, 50, 75 and 100 in steps 1 to 4, then lifts at 100
            // in step 5.
            float t = static_cast<float>(std::min(step, e.frames)) / static_cast<float>(e.frames);
            Vector2 at = Vec2::Lerp(e.from, e.to, t);
            if (lift)
                feed_.fingerUp(e.finger, e.to);
            else
                feed_.fingerMove(e.finger, at);
        } else {
            for (int w = 0; w < 2; ++w) {
                Vector2 at = PinchPoint(e, std::min(step, e.frames), w);
                if (lift)
                    feed_.fingerUp(PinchFinger(e, w), at);
                else
                    feed_.fingerMove(PinchFinger(e, w), at);
            }
        }
    }
    // Uses the same condition as `lift`, so a motion goes away in the very frame its fingers were
    // raised. Erasing after the loop keeps the iteration above valid.
    std::erase_if(motions_,
                  [&](const Motion& m) { return frame_ - m.start > script_.events()[m.event].frames; });
}

// The release waits a frame so that the press and the release reach the feed in different frames.
void ScriptedInput::tap(int finger, Vector2 at) {
    schedule(frame_, {Action::Kind::Down, finger, at});
    schedule(frame_ + 1, {Action::Kind::Up, finger, at});
}

// Actions scheduled for frame_ are fed later in the same onInput() call; those for frame_ + 1 wait
// for the next.
void ScriptedInput::fire(const InputScript::Event& e) {
    using K = Action::Kind;
    using A = InputScript::Action;
    switch (e.type) {
        case InputScript::Type::Tap: tap(e.finger, e.point); break;
        case InputScript::Type::Touch:
            schedule(frame_, {e.action == A::Down   ? K::Down
                              : e.action == A::Move ? K::Move
                                                    : K::Up,
                              e.finger, e.point});
            break;
        case InputScript::Type::Drag:
            schedule(frame_, {K::Down, e.finger, e.from});
            // The motion keeps an index rather than a copy, so e.index has to match the event's
            // position in script_.events(), where playMotions() looks it up.
            motions_.push_back({e.index, frame_});
            break;
        case InputScript::Type::Pinch:
            for (int w = 0; w < 2; ++w) schedule(frame_, {K::Down, PinchFinger(e, w), PinchPoint(e, 0, w)});
            motions_.push_back({e.index, frame_});
            break;
        case InputScript::Type::Key:
            // A press passes both this test and the last one: key down now, key up in the next
            // frame.
            if (e.action != A::Up) schedule(frame_, {K::KeyDown, 0, {}, e.key});
            if (e.action == A::Up) schedule(frame_, {K::KeyUp, 0, {}, e.key});
            if (e.action == A::Press) schedule(frame_ + 1, {K::KeyUp, 0, {}, e.key});
            break;
        case InputScript::Type::TapUI: {
            // The path is resolved when the event fires, not when the script loads, so it can name
            // UI that appears during the run. A failure is logged and queues nothing, and the
            // script carries on.
            const auto& resolve = InputScript::uiPointResolver();
            if (!resolve) {
                Log::ErrorF("{}: no UI is there to resolve the path", script_.describe(e));
                break;
            }
            if (auto at = resolve(e.path))
                tap(e.finger, *at);
            else
                Log::ErrorF("{}: no UI object at that path", script_.describe(e));
            break;
        }
        case InputScript::Type::Wheel: feed_.mouseWheel(e.wheel); break;
        case InputScript::Type::Mouse: {
            Action a{K::MouseMove, 0, e.point};
            a.button = e.button;
            if (e.action == A::Move) {
                schedule(frame_, a);
                break;
            }
            // Down and press both begin with a button-down. schedule() takes its action by value,
            // so `a` can be altered and queued again for the release.
            a.kind = e.action == A::Up ? K::MouseUp : K::MouseDown;
            schedule(frame_, a);
            if (e.action == A::Press) {
                a.kind = K::MouseUp;
                schedule(frame_ + 1, a);
            }
            break;
        }
        case InputScript::Type::Gamepad: {
            Action a{K::PadAxis, 0, {}, e.key};
            // An axis event queues a single value and no return to zero; the script needs another
            // event for that.
            if (e.axis) {
                a.value = e.value;
                schedule(frame_, a);
                break;
            }
            a.kind = e.action == A::Up ? K::PadUp : K::PadDown;
            schedule(frame_, a);
            if (e.action == A::Press) {
                a.kind = K::PadUp;
                schedule(frame_ + 1, a);
            }
            break;
        }
        case InputScript::Type::Aim: {
            const auto& aim = InputScript::aimHandler();
            if (!aim)
                Log::ErrorF("{}: nothing is there to aim with", script_.describe(e));
            else if (!aim(e.path))
                Log::ErrorF("{}: cannot aim at that object", script_.describe(e));
            break;
        }
    }
}

}  // namespace engine
