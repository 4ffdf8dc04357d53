/*
 * Plays the end-of-stage screen as coroutines. RunOpenSucceed works out the coins, pops the reward
 * rows in turn and then opens the roulette or the claim buttons; if the unlock progress fills up
 * on this stage, that last step is left to UnlockLastOut. A rewarded ad multiplies the three
 * amounts in place, and OnClickNext adds them to the saved gold before moving on. The failure path
 * shows a message and the replay button.
 */
#include "game/screens/ResultUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/GameData.h"
#include "game/data/LocalFile.h"
#include "game/data/LocalisationSystem.h"
#include "game/data/StageManager.h"
#include "game/data/TableManager.h"
#include "game/presentation/GameSound.h"
#include "game/screens/Roulette.h"
#include "game/screens/ScreenPop.h"
#include "game/screens/StageStep.h"
#include "game/screens/UnlockItemLastUI.h"
#include "game/screens/UnlockItemUI.h"
#include "game/stage/GameManager.h"

#include <string>

using namespace engine;
using screens::Pop;
using screens::SetActive;
using screens::Shrink;

namespace {

void SetText(ui::Text* t, const std::string& s) {
    if (t) t->setText(s);
}

ui::Button* ButtonOf(ui::RectTransform* rt) {
    return rt ? rt->gameObject()->GetComponent<ui::Button>() : nullptr;
}

// Looks in the running game's catalogue, or in the shared one without it; null means no catalogue
// or no such item, and callers must test for it.
const ItemData* FindItem(const std::string& name) {
    const GameManager* gm = GameManager::Instance.get();
    const GameData* data = gm && gm->gameData ? gm->gameData : GameData::Shared();
    return data ? data->GetItem(name) : nullptr;
}

}  // namespace

std::string ResultUI::FailedMessage(int rankStage) {
    auto text = LocalisationSystem::CompositeFormat("{0} {1}\r\n {2}",
                                                    {LocalisationSystem::Get("s_gameinfo_level"), rankStage,
                                                     LocalisationSystem::Get("s_gameinfo_failed")});
    return text.value_or(std::string());
}

void ResultUI::Open(bool success) {
    // Activated before either coroutine starts, since a routine cannot start on a hidden panel.
    gameObject()->SetActive(true);
    if (success)
        StartCoroutine(RunOpenSucceed());
    else
        StartCoroutine(RunOpenFailed());
}

void ResultUI::Close() { StartCoroutine(RunClose()); }

void ResultUI::OpenClaim() { StartCoroutine(RunClaim()); }

Routine ResultUI::RunOpenSucceed() {
    if (GameSound* sound = GameSound::Instance.get()) sound->PlaySoundReward();
    // Everything that pops in later is shrunk before the success panel is activated, so no widget
    // shows ahead of its turn.
    Shrink(titleRT.get());
    Shrink(rewardRTBonus.get());
    Shrink(rewardRTHeadShot.get());
    Shrink(rewardRTHPBox.get());
    Shrink(stageStep.get());
    Shrink(claimButton.get());
    Shrink(claimADButton.get());
    Shrink(unlockItemUI.get());
    StageManager* sm = StageManager::Instance();
    if (stageStep) stageStep->Setup(sm->rankStage, sm->sceneStage, true);
    GameManager* gm = GameManager::Instance.get();
    const int headShots = gm ? gm->GameResultHeadShotCount : 0;
    // Ten coins per head shot: 3 head shots pay 30.
    headShotAmount = headShots * 10;
    hpBoxAmount = gm && gm->currentStage ? gm->currentStage->GetHPBoxPoint() : 0;
    SetText(rewardTextBonus.get(), std::to_string(sm->point));
    SetText(rewardTextHeadShot.get(), std::to_string(headShotAmount));
    SetText(rewardTextHPBox.get(), std::to_string(hpBoxAmount));
    if (succeed) succeed->gameObject()->SetActive(true);
    co_await NextFrame();

    Pop(titleRT.get());
    co_await Seconds(screens::kPopTime);

    // Must run before the end of this routine, because it may set unlockItemLast, which the last
    // line tests.
    SetupUnlockItem();
    Pop(rewardRTBonus.get());
    co_await Seconds(screens::kPopTime);

    if (headShots > 0) {
        SetActive(rewardRTHeadShot.get(), true);
        Pop(rewardRTHeadShot.get());
        co_await Seconds(screens::kPopTime);
    } else {
        // A row worth nothing is switched off and skips its wait, so the next one follows without
        // a gap.
        SetActive(rewardRTHeadShot.get(), false);
    }

    if (hpBoxAmount > 0) {
        SetActive(rewardRTHPBox.get(), true);
        Pop(rewardRTHPBox.get());
        co_await Seconds(screens::kPopTime);
    } else {
        SetActive(rewardRTHPBox.get(), false);
    }
    Pop(stageStep.get());
    co_await Seconds(screens::kPopTime);

    // With an item just completed, the claim step is held back until the unlock panel closes and
    // UnlockLastOut opens it.
    if (!unlockItemLast) OpenClaimOrSpin();
}

// A wheel that has already been spun is not offered again. When the roulette is shown, this method
// opens no claim buttons; Roulette::ShowResult calls OpenClaim after the spin.
void ResultUI::OpenClaimOrSpin() {
    StageManager* sm = StageManager::Instance();
    Roulette* spin = GetComponentInChildren<Roulette>(true);
    if (spin && !spin->oneClick && sm && sm->IsRouletteStage()) {
        spin->gameObject()->SetActive(true);
        Pop(spin);
        return;
    }
    OpenClaim();
}

Routine ResultUI::RunClaim() {
    // pointMag indexes the three labels, so it has to stay within 0 to 2. The factor is pointMag +
    // 2: a draw of 1 shows X3 and multiplies by 3.
    pointMag = Random::Range(0, 3);
    static const char* kLabels[] = {"X2", "X3", "X4"};
    if (claimADText) {
        claimADText->setText(kLabels[pointMag]);
        claimADText->setColor(pointMag == 0 ? Color::white() : Color::green());
    }
    Pop(claimADButton.get());
    // The plain claim button follows one second after the ad button.
    co_await Seconds(1.0);
    Pop(claimButton.get());
}

void ResultUI::OnRewardHandle(AdTypeService::RewardReaction reaction) {
    if (reaction != AdTypeService::RewardReaction::RewardReaction_Rewarded) return;
    ui::Button* adButton = ButtonOf(claimADButton.get());
    if (adButton && !adButton->interactable()) return;  // the multiplier applies once
    const int m = pointMag + 2;
    StageManager* sm = StageManager::Instance();
    // The amounts themselves are changed, so OnClickNext needs no factor. With pointMag 1, a bonus
    // of 50, 20 for the boxes and 30 for head shots become 150, 60 and 90, a claim of 300.
    sm->point *= m;
    hpBoxAmount *= m;
    headShotAmount *= m;
    SetText(rewardTextBonus.get(), std::to_string(sm->point));
    SetText(rewardTextHPBox.get(), std::to_string(hpBoxAmount));
    SetText(rewardTextHeadShot.get(), std::to_string(headShotAmount));
    // The disabled button is the mark by which the test above recognises a second reward.
    if (adButton) adButton->setInteractable(false);
    SetText(claimADText.get(), "Done");
}

void ResultUI::OnClickAD() {
    if (GameSound* sound = GameSound::Instance.get()) sound->PlaySoundButtonSuccess();
    Ref<ResultUI> self(this);
    AdTypeService::Instance().ShowRewardedAd(
        [self](AdTypeService::RewardReaction r) {
            if (self) self->OnRewardHandle(r);
        },
        "bonus_goldx2");
    FirebaseService::Instance().AnalyticsGold2XCounter();
}

void ResultUI::OnClickNext() {
    if (claimed) return;
    // Set before any coins are added, so a second press returns at once and cannot credit them
    // again.
    claimed = true;
    if (ui::Button* b = ButtonOf(claimButton.get())) b->setInteractable(false);
    LocalFile* file = LocalFile::Instance();
    file->GameOptionData.gold += StageManager::Instance()->point + hpBoxAmount + headShotAmount;
    // Saved before the ad or the next stage starts, so the coins do not depend on either
    // finishing.
    file->GameOptionSave();
    // Captures nothing and looks the manager up when called, so it still works if this screen is
    // gone by the time the ad ends.
    auto next = [] {
        if (GameManager* gm = GameManager::Instance.get()) gm->NextStage();
    };
    if (AdTypeService::Instance().AdCoolTimeComplete())
        AdTypeService::Instance().ShowInterstitialAd(next);
    else
        next();
}

void ResultUI::OnClickReplay() {
    auto replay = [] {
        if (GameManager* gm = GameManager::Instance.get()) gm->Replay();
    };
    if (AdTypeService::Instance().AdCoolTimeComplete())
        AdTypeService::Instance().ShowInterstitialAd(replay);
    else
        replay();
}

Routine ResultUI::RunOpenFailed() {
    StageManager* sm = StageManager::Instance();
    SetText(failedMessageText.get(), FailedMessage(sm->rankStage));
    if (GameSound* sound = GameSound::Instance.get()) sound->PlaySoundStageFailed();
    if (failed) failed->gameObject()->SetActive(true);
    co_await NextFrame();
    SetActive(replayButton.get(), true);
}

Routine ResultUI::RunClose() {
    // The panel's own active flag tells which of the two was open; no separate state is kept.
    if (succeed && succeed->gameObject()->activeSelf()) {
        co_await NextFrame();
        succeed->gameObject()->SetActive(false);
    } else {
        co_await NextFrame();
        if (failed) failed->gameObject()->SetActive(false);
    }
    gameObject()->SetActive(false);
}

void ResultUI::SetupUnlockItem() {
    LocalFile* file = LocalFile::Instance();
    TableManager* tables = TableManager::Instance();
    tovelKit::UnlockItemSaveDatas& progress = file->UnlockItemSaveData;
    int key = progress.currentKey;
    if (!tables->UnlockItemContains(key)) return;  // every item has been reached
    // Skips items the player already owns and starts the next one from zero: if keys 4 and 5 are
    // owned, progress moves from 4 to 6 with value 0. The save is written at each step.
    while (tables->UnlockItemContains(key) && file->HaveItem(tables->GetUnlockItemName(key))) {
        ++key;
        progress.currentKey = key;
        progress.currentValue = 0;
        file->UnlockItemSaveDataSave();
    }
    if (!tables->UnlockItemContains(key)) return;
    // Clearing a stage advances only entries of this type; for others no progress is shown.
    if (tables->GetUnlockItemDesiredType(key) != "SceneClear") return;
    const int step = tables->GetUnlockItemDesiredValueStep(key);
    const int max = tables->GetUnlockItemDesiredValue(key);
    const int from = progress.currentValue;
    // The panel gets both ends of the fill: a value of 40 with a step of 20 runs from 40 to 60.
    // This method does not write the new value into the progress itself.
    const int to = from + step;
    const ItemData* item = FindItem(tables->GetUnlockItemName(key));
    if (!item) {
        Log::Warning("ResultUI: the unlock table names \"" + tables->GetUnlockItemName(key) +
                     "\", which the catalogue lacks; no unlock progress shown");
        return;
    }
    if (unlockItemUI) {
        // Shown before it is handed its data: its fill routine cannot start on a hidden panel.
        unlockItemUI->gameObject()->SetActive(true);
        Ref<ResultUI> self(this);
        unlockItemUI->UpdateItemData(
            item, from, to, max,
            [self](int b) {
                if (self) self->OnUnlockItem(b != 0);
            },
            this);
        Pop(unlockItemUI.get());
    }
    // Reaching the goal counts as complete: 80 plus 20 against a goal of 100 sets the flag and
    // hands the claim step to UnlockLastOut.
    if (to >= max) unlockItemLast = true;
}

// False changes nothing. True swaps the success panel for the unlock panel, or goes straight to
// UnlockLastOut when there is none, so the claim step is still reached.
void ResultUI::OnUnlockItem(bool b) {
    if (!b) return;
    if (succeed) succeed->gameObject()->SetActive(false);
    if (!unlockLast) {
        UnlockLastOut();
        return;
    }
    unlockLast->gameObject()->SetActive(true);
    const ItemData* item = unlockItemUI ? unlockItemUI->currentData : nullptr;
    Ref<ResultUI> self(this);
    unlockLast->UpdateItemData(item, this, [self] {
        if (self) self->UnlockLastOut();
    });
}

// Brings the success panel back and, if RunOpenSucceed stopped short for a completed item, opens
// the step it left out.
void ResultUI::UnlockLastOut() {
    if (succeed) succeed->gameObject()->SetActive(true);
    if (unlockLast) unlockLast->gameObject()->SetActive(false);
    if (unlockItemLast) OpenClaimOrSpin();
}
