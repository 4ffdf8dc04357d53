/*
 * Connects gesture components on the same object to virtual handlers and implements the free-look
 * view on top of them. Enabling a view subscribes it and disabling it unsubscribes it, while
 * isStopped mutes the handlers without touching the subscriptions. Accepted swipes go to the
 * controller's aiming and pinches to the field-of-view component.
 */
#include "game/controls/GameControlView.h"

#include "engine/core/GameObject.h"
#include "game/controls/EdgeAiming.h"
#include "game/controls/GameAiming.h"
#include "game/controls/GameControlFov.h"
#include "game/controls/GameControlRotate.h"
#include "game/controls/GameControlTrans.h"
#include "game/controls/GameController.h"
#include "game/controls/Quick2FSwipe.h"

using namespace engine;

// This getter and the three after it look the component up on first use and keep it. A failed
// lookup is not remembered, so a component added later is still found, and callers must handle
// null.
GameController* GameControlView::GetGameController() {
    if (!gameController) gameController = GetComponent<GameController>();
    return gameController.get();
}
GameControlTrans* GameControlView::GetGameControlTrans() {
    if (!gameControlTrans) gameControlTrans = GetComponent<GameControlTrans>();
    return gameControlTrans.get();
}
GameControlRotate* GameControlView::GetGameControlRotate() {
    if (!gameControlRotate) gameControlRotate = GetComponent<GameControlRotate>();
    return gameControlRotate.get();
}
GameControlFov* GameControlView::GetGameControlFov() {
    if (!gameControlFov) gameControlFov = GetComponent<GameControlFov>();
    return gameControlFov.get();
}

// A stored id of 0 means not subscribed, so a repeated enable does not add a second listener. The
// listeners capture this, which is why OnDisable has to remove them.
void GameControlView::OnEnable() {
    if (auto* g = GetComponent<PinchGesture>(); g && !pinch_)
        pinch_ = g->onGesture.AddListener([this](const Gesture& e) { OnPinchAction(e); });
    if (auto* g = GetComponent<TwistGesture>(); g && !twist_)
        twist_ = g->onGesture.AddListener([this](const Gesture& e) { OnTwistAction(e); });
    if (auto* g = GetComponent<SwipeGesture>(); g && !swipe_)
        swipe_ = g->onGesture.AddListener([this](const Gesture& e) { OnSwipeAction(e); });
    if (auto* g = GetComponent<Quick2FSwipe>(); g && !swipe2_)
        swipe2_ = g->on2FSwipeAction.AddListener([this](const Gesture& e) { On2FSwipeAction(e); });
}

void GameControlView::OnDisable() {
    if (auto* g = GetComponent<PinchGesture>(); g && pinch_) g->onGesture.RemoveListener(pinch_);
    if (auto* g = GetComponent<TwistGesture>(); g && twist_) g->onGesture.RemoveListener(twist_);
    if (auto* g = GetComponent<SwipeGesture>(); g && swipe_) g->onGesture.RemoveListener(swipe_);
    if (auto* g = GetComponent<Quick2FSwipe>(); g && swipe2_) g->on2FSwipeAction.RemoveListener(swipe2_);
    // Clearing the ids lets the next OnEnable subscribe again.
    pinch_ = twist_ = swipe_ = swipe2_ = 0;
}

bool GameControlView::CheckSwipeAllowedUI(const Gesture& g) {
    if (!g.pickedUIElement) return true;
    GameController* gc = GetGameController();
    if (!gc) return false;
    for (const Ref<GameObject>& allowed : gc->swipeAllowedUI)
        if (allowed && allowed.get() == g.pickedUIElement.get()) return true;
    return false;
}

void GameControlViewImpl::Update() {
    if (isStopped) return;
    if (GameControlFov* fov = GetGameControlFov()) fov->CheckPinchIncreaseEnd();
    if (GameController* gc = GetGameController()) gc->GetEdgeAiming()->UpdateEdgeAiming();
}

void GameControlViewImpl::OnPinchAction(const Gesture& g) {
    if (isStopped) return;
    // The pinch is scaled down: a delta of 50 passes on 1.0.
    if (GameControlFov* fov = GetGameControlFov()) fov->PinchIncreaseFov(g.deltaPinch * 0.02f);
}

void GameControlViewImpl::OnSwipeAction(const Gesture& g) {
    if (isStopped || !CheckSwipeAllowedUI(g)) return;
    GameController* gc = GetGameController();
    // A swipe positioned on a selected edge does not aim here; Update drives edge aiming
    // separately.
    if (!gc || gc->GetEdgeAiming()->GetEdgeSelected(g.position) != 0) return;
    gc->GetGameAiming()->OnAimingAction(g.deltaPosition, gc->aimingSensi);
}
