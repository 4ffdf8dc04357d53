/*
 * Links the on-screen buttons to the player controls and keeps their captions and layout current.
 * Awake looks up the controller and its shot and zoom components, then fills the controller's and
 * the HUD's unset references with this object's buttons. Start subscribes the handlers and applies
 * the loaded settings, relying on the references found in Awake. From then on a press passes
 * through a handler that drops it while the stage is paused, then goes on to the controller or the
 * shot control. Settings changes arrive through a listener that OnDestroy removes.
 */
#include "game/presentation/GameUIAnchor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/TouchButton.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/controls/GameControlShot.h"
#include "game/controls/GameControlZoom.h"
#include "game/controls/GameController.h"
#include "game/data/GameSettings.h"
#include "game/presentation/GameUI.h"
#include "game/stage/GameManager.h"

#include <algorithm>

using namespace engine;

namespace {

// Does nothing when the button, its "Text" child or the text component is absent, so a button
// without a caption is fine.
void SetChildText(const Ref<ui::Button>& button, const std::string& text) {
    if (!button) return;
    if (Transform* child = button->transform()->Find("Text"))
        if (auto* t = child->gameObject()->GetComponent<ui::Text>()) t->setText(text);
}

GameObject* ObjectOf(const Component* c) { return c ? c->gameObject() : nullptr; }

// Adds the object once: the list may already hold it from the scene, and a null object is skipped.
void AllowSwipe(GameController& gc, GameObject* o) {
    if (!o) return;
    for (const auto& r : gc.swipeAllowedUI)
        if (r.get() == o) return;
    gc.swipeAllowedUI.emplace_back(o);
}

}  // namespace

// With no GameManager the answer is false, so the buttons still work in a scene that has no stage.
bool GameUIAnchor::IsPaused() {
    const GameManager* gm = GameManager::Instance.get();
    return gm && gm->isPaused;
}

// Only empty references are filled here, so anything assigned in the scene wins over what is
// looked up.
void GameUIAnchor::Awake() {
    if (!gameController) gameController = FindObjectOfType<GameController>();
    if (gameController) {
        GameObject* rig = gameController->gameObject();
        if (!gameControlShot) gameControlShot = rig->GetComponent<GameControlShot>();
        if (!gameControlZoom) gameControlZoom = rig->GetComponent<GameControlZoom>();
        // The controller shows and hides these and hands the fire button to the bolt action.
        GameController& gc = *gameController;
        if (!gc.buttonShot) gc.buttonShot = ObjectOf(etcButtonFire.get());
        if (!gc.buttonAim) gc.buttonAim = ObjectOf(etcButtonAim.get());
        if (!gc.buttonOut) gc.buttonOut = ObjectOf(outButton.get());
        // A drag that starts on the aim or fire button is the finger that aims.
        AllowSwipe(gc, ObjectOf(etcButtonAim.get()));
        AllowSwipe(gc, ObjectOf(etcButtonFire.get()));
    }
    // The HUD shows the aim button after the intro, the controls with its input and the pause
    // panel with its pause button.
    if (GameUI* hud = FindObjectOfType<GameUI>()) {
        if (!hud->aimButton) hud->aimButton = ObjectOf(etcButtonAim.get());
        if (!hud->inputUI && controls) hud->inputUI = controls->gameObject();
        if (!hud->pause) hud->pause = pausePanel;
    }
}

void GameUIAnchor::Start() {
    // The guard keeps a second Start from subscribing again, which would run each handler twice
    // per press.
    if (!wired_) {
        wired_ = true;
        // The callbacks hold this Ref rather than a raw pointer and test it on every call, because
        // a button can outlive this component.
        Ref<GameUIAnchor> self = this;
        auto click = [&](const Ref<ui::Button>& b, void (GameUIAnchor::*fn)()) {
            if (b)
                b->onClick.AddListener([self, fn] {
                    if (GameUIAnchor* a = self.get()) (a->*fn)();
                });
        };
        // The event is passed as a pointer to member, so one helper serves onPressed, onDown and
        // onUp; the event data is dropped because the handlers take no arguments.
        auto touch = [&](const Ref<TouchButton>& b, TouchButton::Action TouchButton::*event,
                         void (GameUIAnchor::*fn)()) {
            if (b)
                ((*b).*event).AddListener([self, fn](const TouchButtonEvent&) {
                    if (GameUIAnchor* a = self.get()) (a->*fn)();
                });
        };
        click(zoomButton, &GameUIAnchor::OnZoomButtonClick);
        click(outButton, &GameUIAnchor::OnOutButtonClick);
        click(buttonLeft, &GameUIAnchor::OnLeftButtonClick);
        click(buttonRight, &GameUIAnchor::OnRightButtonClick);
        click(pauseButton, &GameUIAnchor::OnPauseButtonClick);
        touch(etcButtonFire, &TouchButton::onPressed, &GameUIAnchor::OnShotButtonPressed);
        touch(etcButtonFire, &TouchButton::onUp, &GameUIAnchor::OnShotButtonUp);
        touch(etcButtonAim, &TouchButton::onDown, &GameUIAnchor::OnAimButtonDown);
        touch(etcButtonAim, &TouchButton::onUp, &GameUIAnchor::OnAimButtonUp);
        touch(etcButtonOut, &TouchButton::onDown, &GameUIAnchor::OnOutButtonDown);
        settingsListener_ = GameSettings::AddListener([self](const GameSettings& s) {
            if (GameUIAnchor* a = self.get()) a->ApplySettings(s);
        });
    }
    GameSettings& settings = GameSettings::Instance();
    settings.Load();
    ApplySettings(settings);
    SetZoomButtonText();
}

// Zero means no listener is registered, as when Start never ran.
void GameUIAnchor::OnDestroy() {
    if (settingsListener_) GameSettings::RemoveListener(settingsListener_);
    settingsListener_ = 0;
}

void GameUIAnchor::ApplySettings(const GameSettings& settings) {
    ApplyLayout(settings.leftHanded);
    // The headless runs keep the screen their scripts were written for.
    const bool windowed = !Application::options().headless;
    settings.ApplyDisplay(windowed);
}

void GameUIAnchor::OnZoomButtonClick() {
    if (IsPaused()) return;
    if (gameController) gameController->OnSniperZoomButtonClick();
    SetZoomButtonText();
}

void GameUIAnchor::OnOutButtonClick() {
    if (IsPaused()) return;
    if (gameController) gameController->OnSniperZoomOut(false);
    SetZoomButtonText();
}

void GameUIAnchor::OnLeftButtonClick() {
    if (IsPaused()) return;
    if (gameController) gameController->OnLeftButtonClick();
}

void GameUIAnchor::OnRightButtonClick() {
    if (IsPaused()) return;
    if (gameController) gameController->OnRightButtonClick();
}

void GameUIAnchor::OnShotButtonPressed() {
    if (IsPaused()) return;
    if (gameControlShot) gameControlShot->OnShotButtonPressed();
}

void GameUIAnchor::OnShotButtonUp() {
    if (IsPaused()) return;
    if (gameControlShot) gameControlShot->OnShotButtonUp();
}

void GameUIAnchor::OnAimButtonDown() {
    if (IsPaused()) return;
    if (gameController) gameController->OnAimButtonDown();
    // Refreshed after the controller call, since aiming may have changed the zoom index the
    // captions read.
    SetZoomButtonText();
}

void GameUIAnchor::OnAimButtonUp() {}
void GameUIAnchor::OnOutButtonDown() {}

// Unlike the other handlers this one does not test IsPaused, because the same click has to resume
// a paused stage.
void GameUIAnchor::OnPauseButtonClick() {
    GameManager* gm = GameManager::Instance.get();
    // A finished stage stays finished: its pause flag belongs to the finish sequence.
    if (!gm || gm->IsGameFinished) return;
    if (GameUI* ui = gm->UI.get())
        ui->OnClickPaused();
    else
        gm->SetPaused(!gm->isPaused);
    // Read after the toggle, so the panel follows the resulting flag whichever branch ran.
    if (pausePanel) pausePanel->SetActive(gm->isPaused);
}

// The index starts at -1 for the unzoomed view: -1 gives "X1" and "ZOOM", 0 gives "X2" and "OUT".
void GameUIAnchor::SetZoomButtonText() {
    if (!gameControlZoom) return;
    const int z = gameControlZoom->zoomIndex;
    SetChildText(zoomButton, "ZOOM\nX" + std::to_string(z + 2));
    SetChildText(outButton, z < 0 ? "ZOOM" : "OUT");
}

// Mirroring is its own inverse, so the same steps serve both directions. The comparison with
// `mirrored` is what stops a repeated settings change from flipping the layout back.
void GameUIAnchor::ApplyLayout(bool leftHanded) {
    if (!controls || leftHanded == mirrored) return;
    mirrored = leftHanded;
    // The whole subtree, so a caption beside its button stays beside it.
    for (ui::RectTransform* rt : controls->gameObject()->GetComponentsInChildren<ui::RectTransform>(true)) {
        // The container itself keeps its place; only what lies inside it is reflected.
        if (rt == controls.get()) continue;
        const Vector2 amin = rt->anchorMin(), amax = rt->anchorMax(), pivot = rt->pivot();
        // Each edge x becomes 1 - x, and min and max trade places so that min stays the smaller.
        // Anchors 0.7 to 0.9 become 0.1 to 0.3, and a pivot of 1 becomes 0.
        rt->setAnchorMin({1.0f - amax.x, amin.y});
        rt->setAnchorMax({1.0f - amin.x, amax.y});
        rt->setPivot({1.0f - pivot.x, pivot.y});
        // The offset from the anchor changes sign as well: 40 units left of a right-hand anchor
        // becomes 40 units right of the left-hand one.
        const Vector2 p = rt->anchoredPosition();
        rt->setAnchoredPosition({-p.x, p.y});
    }
}
