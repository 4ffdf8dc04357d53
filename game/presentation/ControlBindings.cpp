/*
 * Turns mouse, keyboard and gamepad input into finger events on the input feed, or into direct
 * calls of the anchor's button handlers. Each Update lifts the previous tap, then handles the
 * mouse, the keys and the pad, and last a possible new tap. The flags record which synthetic
 * fingers are down, so that each press gets one matching lift, and OnDisable uses them to lift
 * whatever is left.
 */
#include "game/presentation/ControlBindings.h"

#include "engine/core/Time.h"
#include "engine/input/GestureSystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/input/Screen.h"
#include "engine/input/TouchButton.h"
#include "engine/platform/Application.h"
#include "game/controls/GameController.h"
#include "game/data/GameSettings.h"
#include "game/presentation/GameUIAnchor.h"
#include "game/stage/GameManager.h"

#include <cmath>

using namespace engine;

namespace {

// Returns a reference, so the setter can assign through it; setting null brings back the
// application's feed.
InputFeed*& TestFeed() {
    static InputFeed* feed = nullptr;
    return feed;
}

bool ToggleAim() {
    GameSettings& s = GameSettings::Instance();
    s.Load();
    return s.aimMode == GameSettings::AimMode::Toggle;
}

Vector2 ScreenCentre() {
    return {static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f};
}

}  // namespace

void ControlBindings::SetFeedForTests(InputFeed* feed) { TestFeed() = feed; }

InputFeed* ControlBindings::Feed() const { return TestFeed() ? TestFeed() : Application::inputFeed(); }

// The right button is the aim here, so the gesture system must not read the same drag as a swipe.
// The switch is static and outlives this component, hence OnDisable turns it back on.
void ControlBindings::OnEnable() { GestureSystem::rightDragSwipe = false; }

void ControlBindings::OnDisable() {
    GestureSystem::rightDragSwipe = true;
    InputFeed* feed = Feed();
    if (!feed) return;
    // Nothing stays pressed by a binding that went away.
    if (mouseAim_) feed->fingerUp(kMouseAimFinger, mouseAimAt_);
    if (mouseFire_) feed->fingerUp(kMouseFireFinger, FirePoint());
    if (padFinger_) feed->fingerUp(kPadAimFinger, padAt_);
    if (padFire_) feed->fingerUp(kPadFireFinger, FirePoint());
    if (tapDown_) feed->fingerUp(kTapFinger, ScreenCentre());
    mouseAim_ = mouseFire_ = padFinger_ = padFire_ = tapDown_ = padAimHeld_ = false;
}

Vector2 ControlBindings::AimPoint() const {
    if (anchor && anchor->etcButtonAim) return anchor->etcButtonAim->area().center();
    return ScreenCentre();
}

Vector2 ControlBindings::FirePoint() const {
    if (anchor && anchor->etcButtonFire) return anchor->etcButtonFire->area().center();
    return ScreenCentre();
}

// Without an anchor or a controller this is false, so a toggle press then puts a finger down
// instead of zooming out.
bool ControlBindings::Aiming() const {
    const GameController* gc = anchor ? anchor->gameController.get() : nullptr;
    return gc && gc->DSniperMode() == GameController::SNIPER_MODE_ZOOM;
}

void ControlBindings::Update() {
    InputFeed* feed = Feed();
    if (!feed) return;
    // Lifting here, before anything else, makes a tap last from one Update to the next and clears
    // tapDown_ before FirstTouch tests it.
    if (tapDown_) {
        feed->fingerUp(kTapFinger, ScreenCentre());
        tapDown_ = false;
    }
    Mouse(*feed);
    Keys();
    Pad(*feed);
    if (Input::GetKeyDown("space") || Input::GetGamepadButtonDown("a")) FirstTouch(*feed);
}

void ControlBindings::FirstTouch(InputFeed& feed) {
    const GameManager* gm = GameManager::Instance.get();
    // Later in the play a tap could lift the last finger out of the scope.
    if (!gm || gm->isFirstTouch || tapDown_) return;
    feed.fingerDown(kTapFinger, ScreenCentre());
    tapDown_ = true;
}

void ControlBindings::Mouse(InputFeed& feed) {
    const Vector2 mouse = Input::mousePosition();
    if (Input::GetMouseButtonDown(1)) {
        if (ToggleAim() && Aiming()) {
            if (anchor) anchor->OnOutButtonClick();
        } else if (!mouseAim_) {
            mouseAim_ = true;
            mouseStart_ = mouse;
            mouseAimAt_ = AimPoint();
            feed.fingerDown(kMouseAimFinger, mouseAimAt_);
        }
    } else if (mouseAim_ && Input::GetMouseButton(1)) {
        // The drag is relative to where the button went down. With the aim button at (900, 200), a
        // mouse going from (600, 400) to (630, 390) puts the finger at (930, 190).
        const Vector2 at = AimPoint() + (mouse - mouseStart_);
        if (at != mouseAimAt_) {
            mouseAimAt_ = at;
            feed.fingerMove(kMouseAimFinger, at);
        }
    }
    // A separate test rather than an else, so a press and release seen in the same frame still
    // lifts the finger.
    if (mouseAim_ && !Input::GetMouseButton(1)) {
        feed.fingerUp(kMouseAimFinger, mouseAimAt_);
        mouseAim_ = false;
    }

    // Comes after the aim handling, so pressing both buttons in one frame already counts as
    // aiming.
    if (Input::GetMouseButtonDown(0) && (mouseAim_ || Aiming()) && !mouseFire_) {
        feed.fingerDown(kMouseFireFinger, FirePoint());
        mouseFire_ = true;
    }
    // Does not ask whether the player is still aiming: a shot held while the scope closes must
    // still be lifted.
    if (mouseFire_ && !Input::GetMouseButton(0)) {
        feed.fingerUp(kMouseFireFinger, FirePoint());
        mouseFire_ = false;
    }
}

void ControlBindings::Keys() {
    if (!anchor) return;
    if (Input::GetKeyDown("q") || Input::GetGamepadButtonDown("leftshoulder")) anchor->OnLeftButtonClick();
    if (Input::GetKeyDown("e") || Input::GetGamepadButtonDown("rightshoulder")) anchor->OnRightButtonClick();
    if (Input::GetKeyDown("z") || Input::GetGamepadButtonDown("y")) anchor->OnZoomButtonClick();
    if (Input::GetGamepadButtonDown("b")) anchor->OnOutButtonClick();
    // Escape is the HUD's own key for the pause button.
    if (Input::GetGamepadButtonDown("start")) anchor->OnPauseButtonClick();
}

void ControlBindings::Pad(InputFeed& feed) {
    // Triggers with a little hysteresis, so a trigger resting at the threshold does not chatter.
    const float lt = Input::GetGamepadAxis("lefttrigger"), rt = Input::GetGamepadAxis("righttrigger");
    // Last frame's states are kept so that the code below acts once per pull, not on every frame
    // the trigger is held.
    const bool ltWas = leftTrigger_, rtWas = rightTrigger_;
    // With the default limits a reading of 0.4 keeps a pulled trigger pulled but does not start a
    // new pull.
    leftTrigger_ = leftTrigger_ ? lt > triggerUp : lt > triggerDown;
    rightTrigger_ = rightTrigger_ ? rt > triggerUp : rt > triggerDown;

    Vector2 stick{Input::GetGamepadAxis("rightx"), Input::GetGamepadAxis("righty")};
    // The dead zone is round: (0.1, 0.1) has length 0.14, under the default 0.15, and counts as no
    // push. Larger pushes pass through unscaled.
    if (std::hypot(stick.x, stick.y) < stickDeadZone) stick = {0, 0};

    if (leftTrigger_ && !ltWas) {
        if (ToggleAim() && Aiming()) {
            if (anchor) anchor->OnOutButtonClick();
        } else {
            // A finger already looking lifts first; the feed holds the new touch for the next frame.
            if (padFinger_) feed.fingerUp(kPadAimFinger, padAt_);
            padAt_ = AimPoint();
            feed.fingerDown(kPadAimFinger, padAt_);
            padFinger_ = true;
            padAimHeld_ = true;
        }
    }
    // A pull that only zoomed out never set this flag, so holding the trigger afterwards does not
    // keep a finger down.
    if (!leftTrigger_) padAimHeld_ = false;

    const bool moving = stick != Vector2{0, 0};
    if (!padFinger_ && moving) {
        padAt_ = ScreenCentre();
        feed.fingerDown(kPadAimFinger, padAt_);
        padFinger_ = true;
    } else if (padFinger_ && moving) {
        // Stick y is down-positive; the screen's y grows upwards.
        const float speed = stickSpeed * static_cast<float>(Screen::height()) * Time::unscaledDeltaTime();
        // At full stick, 0.5 heights per second on a 1080-pixel screen moves the finger 9 pixels
        // in a 1/60 s frame. Unscaled time keeps this speed independent of the time scale.
        padAt_ += Vector2{stick.x, -stick.y} * speed;
        feed.fingerMove(kPadAimFinger, padAt_);
    }
    // The finger stays while the trigger is held or the stick pushed; in toggle mode the scope
    // stays up without it.
    if (padFinger_ && !padAimHeld_ && !moving) {
        feed.fingerUp(kPadAimFinger, padAt_);
        padFinger_ = false;
    }

    // Unlike the left mouse button, the trigger fires without checking for aim.
    if (rightTrigger_ && !rtWas && !padFire_) {
        feed.fingerDown(kPadFireFinger, FirePoint());
        padFire_ = true;
    }
    if (padFire_ && !rightTrigger_) {
        feed.fingerUp(kPadFireFinger, FirePoint());
        padFire_ = false;
    }
}
