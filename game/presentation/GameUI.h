#pragma once
// The in-game HUD: the intro (touch to play, stage step, inventory button), then during play the
// stage information and portraits, bullets, the VIP marker, the fever stopwatch, head-shot
// banners, flying coins and the gold counter, damage popups; direct mode and the result. Panels
// open and close with one shared pair of pops (scale 0 to 1 and back). Every widget is optional:
// a HUD without its art (a bare test scene) still runs the play. While the intro shows, the space
// key stands in for the touch-to-play area, and a tap anywhere does when there is no such area;
// the escape key is the pause button.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"
#include "game/presentation/HitEffectText.h"
#include "game/services/AdTypeService.h"
#include "game/presentation/TargetIndicators.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui
class Actor;
class Enemy;
class SimpleTargetIndicator;
class UIPrefabPooler;

class GameUI : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> inputUI;
    engine::Ref<engine::GameObject> resultUI;
    engine::Ref<engine::ui::Image> hpUI;
    engine::Ref<HitEffectText> hitEffectTextUI;
    engine::Ref<engine::GameObject> crossAd;
    engine::Ref<engine::GameObject> touchToplay;
    engine::Ref<engine::GameObject> aimButton;
    engine::Ref<engine::GameObject> stageStep;
    engine::Ref<engine::GameObject> stageInfoEX;
    engine::Ref<engine::GameObject> portrait;
    engine::Ref<UIPrefabPooler> hpBarPooler;
    engine::Ref<engine::ui::Text> goldText;
    engine::Ref<engine::ui::RectTransform> headShotRT;
    engine::Ref<engine::GameObject> bulletFrame;
    engine::Ref<engine::ui::Text> bulletText;
    engine::Ref<engine::ui::Image> bulletInfinity;
    engine::Ref<UIPrefabPooler> popupDamagePooler;
    engine::Ref<UIPrefabPooler> hpboxBarPooler;
    engine::Ref<engine::GameObject> vipPopup;
    engine::Ref<engine::GameObject> feverTimeText;
    engine::Ref<engine::ui::Image> feverTimeStopwatch;
    engine::Ref<engine::ui::Image> feverTimeStopwatchFill;
    engine::Vector3 feverTimeStopwatchOriginalPos{0, 0, 0};
    engine::Ref<engine::ui::Image> minigunButton;
    engine::Ref<engine::GameObject> minigunADImage;
    engine::Ref<SimpleTargetIndicator> simpleTargetIndicator;
    engine::Ref<engine::GameObject> pause;
    engine::Ref<engine::GameObject> dragToMove;
    engine::Ref<engine::GameObject> inventoryUI;
    engine::Ref<engine::GameObject> inventoryButton;
    engine::Ref<engine::GameObject> inventoryNew;
    std::vector<engine::Ref<Actor>> headShotActors;
    engine::Ref<UIPrefabPooler> getCoinsPooler;
    engine::Ref<OffScreenIndicatorManager> offScreenIndicatorManager;
    engine::Ref<engine::ui::Text> adIsNotReady;
    engine::Ref<engine::GameObject> popupReview;
    int moveToDragCount = 0;

    // What the stage asked of the HUD (read by the dump and the tests).
    bool introShown = false;
    bool inputOpen = false;
    int resultShown = -1;  // -1 none, 0 failure, 1 success
    int feverText = 0;     // the last consecutive head-shot count reported
    int headShotBanners = 0;

    void Awake() override;
    void Update() override;

    // --- called by the stage ---
    void Initialized();
    void StartIntro();
    void OpenInput();
    void CloseInput();
    void EndIntro(bool aimactive);
    void StartDirectMode();
    void OpenResult(bool success);
    void CloseResult();
    void AddHPAmount(float f);
    void AddStageClearAmount(Enemy* enemy);
    void OnHeadShot(Actor* actor);
    void UpdateFeverText(int headShotCount);
    void SetBullet(int b);
    void SetMinigunButtonActive(bool active);
    void SetMoveToDrag(bool on);
    void OpenInventory();
    void CloseInventory();
    void GetCoins(int gold);
    void SetCoins(int gold);
    void AddCoins(int gold);
    void ShowDamage(bool headShot, int damage, engine::Transform* t);
    void UpdateVIPPopup(engine::Transform* t);
    void ShowAdIsNotReady();
    void PopupReview();
    void OnSniperModeChanged(bool b);
    void OnTouchToplay();
    void OnClickPaused();
    void OnClickInventory();
    // The bonus-weapon button: free once its fill is full, otherwise paid by a rewarded ad.
    void OnClickUseMinigun();
    void OnRewardHandle(AdTypeService::RewardReaction reaction);
    // Cross-promotion: shown only when its button carries a video clip.
    void OpenCrossAd();
    void OnCrossAdClick();
    void CloseCrossAd();

    // The shared pops.
    static void OpenRectTransform(engine::GameObject* panel);
    void CloseRectTransform(engine::GameObject* panel);
    static engine::Routine RunCloseRectTransform(std::vector<engine::Ref<engine::GameObject>> panels);

private:
    engine::Routine RunEndIntro();
    engine::Routine RunHeadShot();
    engine::Routine RunAddCoins(int gold);
    engine::Routine RunAdIsNotReady();
    void UpdateFever();
    void SetInventoryNew();

    uint64_t touchListener_ = 0;
    uint64_t crossAdListener_ = 0;
    engine::RoutineHandle adNotice_;
};

// A pooled burst of coins that springs out, flies to the gold counter and pays on arrival.
class GetCoins : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::ui::RectTransform>> coins;
    std::vector<engine::Vector3> oriCoinsPos;

    void Awake() override;
    void Force(engine::Vector3 endpos, int gold, std::function<void(int)> callback);

private:
    engine::Routine RunForce(engine::Vector3 endpos, int gold, std::function<void(int)> callback);
};
