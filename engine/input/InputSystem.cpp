/*
 * Queues raw input events as they arrive and turns them into the state that Input reports. The
 * feed functions pass each accepted event to the observer, if there is one, and to the queue. Once
 * a frame, onInput clears the one-frame flags, applies queued events in order and publishes the
 * touches. An event that would hide an earlier change of the same frame stops the run, and it and
 * those behind it wait for the next frame.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

bool Ending(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool Contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

}  // namespace

void InputSystem::fingerDown(int fingerId, Vector2 position) {
    // The observer hears an event on arrival, not in the frame that applies it.
    if (observer_) observer_->fingerDown(fingerId, position);
    queue_.push_back({Kind::FingerDown, fingerId, position});
}
void InputSystem::fingerMove(int fingerId, Vector2 position) {
    if (observer_) observer_->fingerMove(fingerId, position);
    queue_.push_back({Kind::FingerMove, fingerId, position});
}
void InputSystem::fingerUp(int fingerId, Vector2 position) {
    if (observer_) observer_->fingerUp(fingerId, position);
    queue_.push_back({Kind::FingerUp, fingerId, position});
}
void InputSystem::fingerCancel(int fingerId) {
    if (observer_) observer_->fingerCancel(fingerId);
    queue_.push_back({Kind::FingerCancel, fingerId});
}
void InputSystem::mouseMove(Vector2 position) {
    if (observer_) observer_->mouseMove(position);
    queue_.push_back({Kind::MouseMove, 0, position});
}
void InputSystem::mouseButton(int button, bool down, Vector2 position) {
    if (observer_) observer_->mouseButton(button, down, position);
    queue_.push_back({Kind::MouseButton, button, position, down});
}
void InputSystem::mouseWheel(Vector2 delta) {
    if (observer_) observer_->mouseWheel(delta);
    queue_.push_back({Kind::Wheel, 0, delta});
}
void InputSystem::key(std::string_view name, bool down) {
    if (name.empty()) return;
    if (observer_) observer_->key(Lower(name), down);
    queue_.push_back({Kind::Key, 0, {0.0f, 0.0f}, down, Lower(name)});
}

void InputSystem::gamepadButton(std::string_view name, bool down) {
    const std::string lower = Lower(name);
    // Checked before the observer and the queue, so neither sees a name that matches no button.
    if (!gamepad::IsButton(lower)) {
        Log::WarningF("gamepad: no button is called \"{}\"", name);
        return;
    }
    if (observer_) observer_->gamepadButton(lower, down);
    queue_.push_back({Kind::PadButton, 0, {0.0f, 0.0f}, down, lower});
}
void InputSystem::gamepadAxis(std::string_view name, float value) {
    const std::string lower = Lower(name);
    if (!gamepad::IsAxis(lower)) {
        Log::WarningF("gamepad: no axis is called \"{}\"", name);
        return;
    }
    // Has to come before the clamp, which would let NaN through because its comparisons are all
    // false.
    if (!(value == value)) value = 0.0f;  // NaN
    // Triggers run from 0 to 1, other axes from -1 to 1: -0.3 becomes 0 on a trigger and stays
    // -0.3 on a stick.
    value = std::clamp(value, gamepad::IsTrigger(lower) ? 0.0f : -1.0f, 1.0f);
    if (observer_) observer_->gamepadAxis(lower, value);
    Event e{Kind::PadAxis, 0, {0.0f, 0.0f}, false, lower};
    e.value = value;
    queue_.push_back(std::move(e));
}

void InputSystem::onInput() {
    beginFrame();
    // Stops at the first event that has to wait instead of skipping it, so events never overtake
    // each other. A key pressed and released between two frames reads as down in one frame and up
    // in the next.
    size_t applied = 0;
    while (applied < queue_.size() && apply(queue_[applied])) ++applied;
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(applied));
    endFrame();
}

void InputSystem::onReset() {
    queue_.clear();
    fingers_.clear();
    mouseFinger_.reset();
    lastTap_.reset();
    Input::reset();
}

void InputSystem::beginFrame() {
    // Fingers that ended last frame have been published once with that phase and leave now, which
    // frees their ids for a new landing.
    std::erase_if(fingers_, [](const Finger& f) { return Ending(f.touch.phase); });
    if (mouseFinger_ && Ending(mouseFinger_->touch.phase)) mouseFinger_.reset();
    auto settle = [](Finger& f) {
        // The baseline from which endFrame measures this frame's movement.
        f.startOfFrame = f.touch.position;
        f.touch.phase = TouchPhase::Stationary;  // Moved is decided at the end of the frame
    };
    for (auto& f : fingers_) settle(f);
    if (mouseFinger_) settle(*mouseFinger_);

    auto& s = Input::s_;
    // Only the one-frame changes are cleared; held buttons, keys and axis values carry over.
    s.pressed.fill(false);
    s.released.fill(false);
    s.scrollDelta = {0.0f, 0.0f};
    s.keysPressed.clear();
    s.keysReleased.clear();
    s.padPressed.clear();
    s.padReleased.clear();
}

InputSystem::Finger* InputSystem::findFinger(int id) {
    for (auto& f : fingers_)
        if (f.touch.fingerId == id) return &f;
    return nullptr;
}

void InputSystem::begin(Finger& f, int id, Vector2 position) {
    f.touch = Touch{id, position, {0.0f, 0.0f}, TouchPhase::Began, 1};
    f.startOfFrame = position;
    const double now = Time::realtimeD();
    // A landing soon after the last lift and close to it continues the count: 1, then 2, then 3.
    // The tiny margin keeps a gap of exactly kTapInterval from failing through rounding. There is
    // one lastTap_ for all fingers, so the latest lift counts, whichever finger made it.
    if (lastTap_ && now - lastTap_->endTime <= kTapInterval + 1e-9 &&
        Vec2::Distance(lastTap_->position, position) <= kTapSlop)
        f.touch.tapCount = lastTap_->count + 1;
}

void InputSystem::end(Finger& f, Vector2 position, TouchPhase phase) {
    f.touch.position = position;
    f.touch.phase = phase;
    // A canceled touch is no tap and leaves the previous one in place.
    if (phase == TouchPhase::Ended) lastTap_ = LastTap{position, Time::realtimeD(), f.touch.tapCount};
}

// Returns true when the event is used up, even if it changed nothing, and false when it must wait
// for the next frame.
bool InputSystem::apply(const Event& e) {
    auto& s = Input::s_;
    switch (e.kind) {
        case Kind::FingerDown: {
            Finger* f = findFinger(e.id);
            // This id ended in the same frame, and that end must be published before the finger
            // can land again.
            if (f && Ending(f->touch.phase)) return false;
            if (f) {  // a repeated down of a finger already on the screen is a move
                f->touch.position = e.position;
                return true;
            }
            fingers_.emplace_back();
            begin(fingers_.back(), e.id, e.position);
            return true;
        }
        case Kind::FingerMove: {
            Finger* f = findFinger(e.id);
            // A move of an unknown or ended finger is used up without effect.
            if (f && !Ending(f->touch.phase)) f->touch.position = e.position;
            return true;
        }
        case Kind::FingerUp:
        case Kind::FingerCancel: {
            Finger* f = findFinger(e.id);
            if (!f || Ending(f->touch.phase)) return true;
            // The landing has not been published yet, so the lift waits; a quick tap thus shows as
            // Began in one frame and Ended in the next.
            if (f->touch.phase == TouchPhase::Began) return false;
            // A cancel carries no position, so the finger ends where it last was.
            if (e.kind == Kind::FingerUp)
                end(*f, e.position, TouchPhase::Ended);
            else
                end(*f, f->touch.position, TouchPhase::Canceled);
            return true;
        }
        case Kind::MouseMove:
            s.mousePosition = e.position;
            if (mouseFinger_ && !Ending(mouseFinger_->touch.phase)) mouseFinger_->touch.position = e.position;
            return true;
        case Kind::MouseButton: {
            if (e.id < 0 || e.id >= Input::kButtons) return true;
            const auto b = static_cast<size_t>(e.id);
            // One change per button and frame. Returning before the position is stored makes the
            // cursor wait together with its click.
            if (s.pressed[b] || s.released[b]) return false;
            s.mousePosition = e.position;
            if (mouseFinger_ && !Ending(mouseFinger_->touch.phase)) mouseFinger_->touch.position = e.position;
            // A repeated state still moves the cursor but counts as no new press or release.
            if (e.down == s.held[b]) return true;
            s.held[b] = e.down;
            (e.down ? s.pressed : s.released)[b] = true;
            if (b == 0) {
                // The mouse acts as a finger only if no real one is present, counting one that
                // ended this frame. Once begun, it lasts until the left button is released, even
                // if real fingers land meanwhile.
                if (e.down && !mouseFinger_ && fingers_.empty()) {
                    mouseFinger_ = Finger{};
                    begin(*mouseFinger_, 0, e.position);
                } else if (!e.down && mouseFinger_) {
                    end(*mouseFinger_, e.position, TouchPhase::Ended);
                }
            }
            return true;
        }
        // Several wheel events in a frame add up: two of 1 read as 2.
        case Kind::Wheel: s.scrollDelta += e.position; return true;
        case Kind::Key: return press(s.keysHeld, s.keysPressed, s.keysReleased, e);
        case Kind::PadButton: return press(s.padHeld, s.padPressed, s.padReleased, e);
        case Kind::PadAxis:
            // Later values overwrite earlier ones, so the game sees the last one of the frame.
            for (size_t i = 0; i < gamepad::kAxes.size(); ++i)
                if (gamepad::kAxes[i] == e.key) s.padAxes[i] = e.value;
            return true;
    }
    return true;
}

bool InputSystem::press(std::vector<std::string>& held, std::vector<std::string>& pressed,
                        std::vector<std::string>& released, const Event& e) {
    // A name that already changed this frame waits, so a press and its release are never seen
    // together. A repeated down of a key held since an earlier frame is used up without a new
    // press.
    if (Contains(pressed, e.key) || Contains(released, e.key)) return false;
    const bool isHeld = Contains(held, e.key);
    if (e.down && !isHeld) {
        held.push_back(e.key);
        pressed.push_back(e.key);
    } else if (!e.down && isHeld) {
        std::erase(held, e.key);
        released.push_back(e.key);
    }
    return true;
}

void InputSystem::endFrame() {
    auto& touches = Input::s_.touches;
    touches.clear();
    auto publish = [&](Finger& f) {
        Touch& t = f.touch;
        // Compares only the two ends of the frame: a finger that left and came back stays
        // Stationary. Ended and Canceled are kept.
        if (t.phase == TouchPhase::Stationary && t.position != f.startOfFrame) t.phase = TouchPhase::Moved;
        // Several moves merge into one delta: from x 100 to 130 and back to 110 gives 10. Movement
        // within the landing frame shows in the position but not as a delta.
        t.deltaPosition = t.phase == TouchPhase::Began ? Vector2{0.0f, 0.0f} : t.position - f.startOfFrame;
        touches.push_back(t);
    };
    // Fingers keep their landing order, which GestureSystem relies on when it takes the front
    // touch as the first finger.
    for (auto& f : fingers_) publish(f);
    if (mouseFinger_) publish(*mouseFinger_);
}

}  // namespace engine
