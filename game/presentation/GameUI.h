#pragma once
// The in-game HUD, as far as the stage controller drives it. Until the real HUD exists it only
// remembers what it was asked to show, and its touch-to-play stand-in starts the play on the
// first tap or the space key while the intro is shown; the escape key is its pause button.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace engine {
class Transform;
}
namespace engine::ui {
class Image;
}
class Actor;
class Enemy;
class HitEffectText;
class SimpleTargetIndicator;
class UIPrefabPooler;

namespace engine {
class GameObject;
}
// The HUD's edge indicators of off-screen enemies. A placeholder until the indicators exist.
class OffScreenIndicatorManager : public engine::Behaviour {
public:
    void Remove(engine::GameObject*) {}
};

class GameUI : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> hpUI;
    engine::Ref<HitEffectText> hitEffectTextUI;
    engine::Ref<UIPrefabPooler> hpBarPooler;
    engine::Ref<UIPrefabPooler> hpboxBarPooler;
    engine::Ref<SimpleTargetIndicator> simpleTargetIndicator;
    engine::Ref<OffScreenIndicatorManager> offScreenIndicatorManager;

    // What the stage asked of the HUD so far (read by the dump and the tests).
    bool introShown = false;
    bool inputOpen = false;
    int resultShown = -1;  // -1 none, 0 failure, 1 success
    int feverText = 0;
    int bullets = -1;
    bool moveToDrag = false;

    void Update() override;

    void Initialized() {}
    void StartIntro() { introShown = true; }
    void OpenInput() { inputOpen = true; }
    void EndIntro(bool aimactive);
    void UpdateVIPPopup(engine::Transform*) {}
    void PopupReview() {}
    void CloseInput() { inputOpen = false; }
    void OpenResult(bool success) { resultShown = success ? 1 : 0; }
    void OpenInventory() {}
    void CloseInventory() {}
    // Starts or extends fever (10 s) on every full series of head shots.
    void UpdateFeverText(int headShots);
    void SetBullet(int n) { bullets = n; }
    void SetMoveToDrag(bool shown) { moveToDrag = shown; }
    void StartDirectMode() { inputOpen = false; }
    void CloseResult() { resultShown = -1; }
    void OnHeadShot(Actor*) {}
    void ShowDamage(bool, int, engine::Transform*) {}
    void AddStageClearAmount(Enemy*) {}
    void GetCoins(int) {}
    void OnTouchToplay();
    // The pause button; the stand-in takes the escape key for it.
    void OnClickPaused();
};

// The floating texts of hits; only the boom of an explosion is asked for here.
class HitEffectText : public engine::Behaviour {
public:
    void PlayBoomEffect(engine::Vector3) {}
};
