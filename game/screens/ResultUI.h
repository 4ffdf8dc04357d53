#pragma once
// The result screen: the success panel pays the stage (bonus points, ten coins per head shot,
// the boxes' remaining health), shows the stage map and the unlock progress, and offers to claim
// the coins or to multiply them for a rewarded ad; the failure panel offers a replay. Coins are
// credited only by the claim button, once.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/services/ServiceManager.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
class RectTransform;
class Text;
}  // namespace engine::ui
class StageStep;
class UnlockItemLastUI;
class UnlockItemUI;

class ResultUI : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> succeed;
    engine::Ref<engine::Transform> failed;
    engine::Ref<UnlockItemLastUI> unlockLast;
    engine::Ref<engine::ui::RectTransform> titleRT;
    engine::Ref<engine::ui::Text> titleText;
    engine::Ref<engine::ui::RectTransform> rewardRTBonus;
    engine::Ref<engine::ui::RectTransform> rewardRTHeadShot;
    engine::Ref<engine::ui::RectTransform> rewardRTHPBox;
    engine::Ref<engine::ui::Text> rewardTextBonus;
    engine::Ref<engine::ui::Text> rewardTextHeadShot;
    engine::Ref<engine::ui::Text> rewardTextHPBox;
    engine::Ref<StageStep> stageStep;
    engine::Ref<engine::ui::RectTransform> claimButton;
    engine::Ref<engine::ui::RectTransform> claimADButton;
    engine::Ref<engine::ui::Text> claimADText;
    engine::Ref<UnlockItemUI> unlockItemUI;
    engine::Ref<engine::ui::Text> failedMessageText;
    engine::Ref<engine::ui::Button> replayButton;
    engine::Ref<engine::GameObject> noThanks;
    bool unlockItemLast = false;
    int pointMag = 0;

    // The amounts as shown (multiplied once a rewarded ad was watched); read by the claim.
    int headShotAmount = 0;
    int hpBoxAmount = 0;
    bool claimed = false;  // the claim button was pressed

    void Open(bool success);
    void Close();
    void OpenClaim();
    void OnClickNext();
    void OnClickAD();
    void OnRewardHandle(AdTypeService::RewardReaction reaction);
    void OnClickReplay();
    void SetupUnlockItem();
    void OnUnlockItem(bool b);
    void UnlockLastOut();

    // The failure message: "{0} {1}\r\n {2}" of the level word, the rank and the failure text.
    static std::string FailedMessage(int rankStage);

private:
    // On a roulette stage the spin panel comes first and its result opens the claim buttons.
    void OpenClaimOrSpin();
    engine::Routine RunOpenSucceed();
    engine::Routine RunOpenFailed();
    engine::Routine RunClaim();
    engine::Routine RunClose();
};
