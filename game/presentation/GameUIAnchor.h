#pragma once
// The on-screen control buttons: zoom, out, turn left and right, fire (with the bolt ring its
// child image shows), aim and pause. Each button that is set is wired to the player controls
// before the first frame; while the stage is paused every control button is ignored. The zoom
// captions follow the scope's zoom level. The buttons are handed to the controller (aim, out and
// fire buttons, the swipe-allowed list) when its scene leaves them unset, since they live in
// their own prefab.
//
// The pause button and the pause panel's resume button both toggle the pause through the HUD;
// once the stage has ended they do nothing. A left-handed layout mirrors `controls` left to right.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

#include <vector>

namespace engine {
class GameObject;
class TouchButton;
struct TouchButtonEvent;
}  // namespace engine
namespace engine::ui {
class Button;
class RectTransform;
}  // namespace engine::ui

class GameController;
class GameControlShot;
class GameControlZoom;
class GameSettings;

class GameUIAnchor : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Button> zoomButton;
    engine::Ref<engine::ui::Button> outButton;
    engine::Ref<engine::ui::Button> buttonLeft, buttonRight;
    engine::Ref<engine::TouchButton> etcButtonFire;
    engine::Ref<engine::TouchButton> etcButtonAim;
    engine::Ref<engine::TouchButton> etcButtonOut;
    engine::Ref<GameController> gameController;
    engine::Ref<GameControlShot> gameControlShot;
    engine::Ref<GameControlZoom> gameControlZoom;

    engine::Ref<engine::ui::Button> pauseButton;
    engine::Ref<engine::GameObject> pausePanel;
    // The buttons a left-handed layout mirrors (its direct children).
    engine::Ref<engine::ui::RectTransform> controls;
    bool mirrored = false;  // the layout now shown

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnZoomButtonClick();
    void OnOutButtonClick();
    void OnLeftButtonClick();
    void OnRightButtonClick();
    void OnShotButtonPressed();
    void OnShotButtonUp();
    void OnAimButtonDown();
    void OnAimButtonUp();
    void OnOutButtonDown();
    // The pause button and the panel's resume button.
    void OnPauseButtonClick();

    void SetZoomButtonText();
    // Mirrors the controls when `leftHanded` differs from the layout shown.
    void ApplyLayout(bool leftHanded);

    static bool IsPaused();

private:
    void ApplySettings(const GameSettings& settings);
    bool wired_ = false;
    int settingsListener_ = 0;
};
