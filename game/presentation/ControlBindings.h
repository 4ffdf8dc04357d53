#pragma once
// Desktop and gamepad bindings of the control buttons. The touch controls stay the real ones:
// each binding becomes what a finger would do, fed through the run's input feed, so the buttons,
// gestures and the "last finger lifted" rule see a finger, not a shortcut.
//
//   right mouse button    a finger on the aim button; moving the mouse while it is held is
//                         that finger's drag (the aim); releasing it lifts the finger
//   left button, aiming   a finger on the fire button (outside the scope it is finger 0)
//   wheel                 pinch (the gesture system's own desktop stand-in)
//   Q / E, Z              turn left / right, zoom (Escape, the pause, is the HUD's own key)
//   Space                 a tap in the middle of the screen until the play has started
//   gamepad               left trigger aims (a finger on the aim button), right stick moves that
//                         finger (or a finger in the middle of the screen outside the scope),
//                         right trigger fires, left / right shoulder turn, Y zooms, B zooms out,
//                         Start pauses, A is the first touch
// With the aim set to toggle, a second right click (or trigger pull) in the scope zooms out.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace engine {
class InputFeed;
}
class GameUIAnchor;

class ControlBindings : public engine::Behaviour {
public:
    // Finger ids of the bound fingers, clear of a device's and a script's 0..9.
    static constexpr int kMouseAimFinger = 20;
    static constexpr int kMouseFireFinger = 21;
    static constexpr int kPadAimFinger = 22;
    static constexpr int kPadFireFinger = 23;
    static constexpr int kTapFinger = 24;

    engine::Ref<GameUIAnchor> anchor;
    // Screen heights per second the pad's finger travels at full stick.
    float stickSpeed = 0.5f;
    float stickDeadZone = 0.15f;
    // A trigger counts as pulled above `triggerDown` and let go below `triggerUp`.
    float triggerDown = 0.5f;
    float triggerUp = 0.3f;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Where the bound fingers are fed; by default the run's (null outside a run: nothing is fed).
    static void SetFeedForTests(engine::InputFeed* feed);

private:
    engine::InputFeed* Feed() const;
    engine::Vector2 AimPoint() const;
    engine::Vector2 FirePoint() const;
    bool Aiming() const;
    void Mouse(engine::InputFeed& feed);
    void Keys();
    void Pad(engine::InputFeed& feed);
    void FirstTouch(engine::InputFeed& feed);

    bool mouseAim_ = false, mouseFire_ = false;
    engine::Vector2 mouseStart_{0, 0}, mouseAimAt_{0, 0};
    bool padFinger_ = false, padAimHeld_ = false, padFire_ = false;
    bool leftTrigger_ = false, rightTrigger_ = false;
    engine::Vector2 padAt_{0, 0};
    bool tapDown_ = false;
};
