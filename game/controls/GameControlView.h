#pragma once
// The gesture views: while enabled a view listens to the rig's pinch, twist, swipe and
// two-finger swipe components; only the enabled view hears gestures. A stopped view keeps its
// subscriptions and ignores the events. `GameControlViewImpl` is the free look outside the
// scope: pinch zooms the field of view, swipe aims.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/Gesture.h"

#include <cstdint>

class GameController;
class GameControlFov;
class GameControlRotate;
class GameControlTrans;

class GameControlView : public engine::Behaviour {
public:
    engine::Ref<GameController> gameController;
    engine::Ref<GameControlTrans> gameControlTrans;
    engine::Ref<GameControlRotate> gameControlRotate;
    engine::Ref<GameControlFov> gameControlFov;
    bool isStopped = true;

    bool IsStopped() const { return isStopped; }
    void SetStopped(bool stopped) { isStopped = stopped; }
    GameController* GetGameController();
    GameControlTrans* GetGameControlTrans();
    GameControlRotate* GetGameControlRotate();
    GameControlFov* GetGameControlFov();

    void OnEnable() override;
    void OnDisable() override;
    virtual void OnPinchAction(const engine::Gesture&) {}
    virtual void OnTwistAction(const engine::Gesture&) {}
    virtual void OnSwipeAction(const engine::Gesture&) {}
    virtual void On2FSwipeAction(const engine::Gesture&) {}

protected:
    // Allowed when it started on no UI element, or on one the controller lists.
    bool CheckSwipeAllowedUI(const engine::Gesture& gesture);

private:
    uint64_t pinch_ = 0, twist_ = 0, swipe_ = 0, swipe2_ = 0;
};

class GameControlViewImpl : public GameControlView {
public:
    void Update() override;
    void OnPinchAction(const engine::Gesture& gesture) override;
    void OnSwipeAction(const engine::Gesture& gesture) override;
    void On2FSwipeAction(const engine::Gesture&) override {}
};
