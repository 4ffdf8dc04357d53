/*
 * Drives the stage's HUD: it pops panels in and out, runs the intro and its ending, and shows
 * ammunition, fever, damage, coins, pause and result. Initialized resets the panels, StartIntro
 * shows the first ones, and EndIntro swaps them for the play HUD through a staggered coroutine.
 * Panels, managers and the save record are looked up at use and may be absent, in which case that
 * step is skipped. Coroutines and stored callbacks hold Refs and check them again after waiting,
 * since objects can go meanwhile. The coin burst, a class of its own, reports back through a
 * callback.
 */
#include "game/presentation/GameUI.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/TouchButton.h"
#include "engine/math/Random.h"
#include "engine/platform/services/UrlOpener.h"
#include "engine/render/Camera.h"
#include "engine/render/VideoPlayer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTweens.h"
#include "game/data/LocalFile.h"
#include "game/data/MinigunData.h"
#include "game/data/StageManager.h"
#include "game/presentation/ComfortOptions.h"
#include "game/presentation/DirectManager.h"
#include "game/presentation/GameSound.h"
#include "game/presentation/SimpleTargetIndicator.h"
#include "game/presentation/UIPrefabPooler.h"
#include "game/screens/InventoryUI.h"
#include "game/screens/ResultUI.h"
#include "game/screens/Portrait.h"
#include "game/screens/StageInfoEX.h"
#include "game/screens/StageStep.h"
#include "game/services/FirebaseService.h"
#include "game/stage/GameManager.h"
#include "game/world/Enemy.h"
#include "game/world/WeaponManager.h"

#include <algorithm>
#include <charconv>
#include <string>

using namespace engine;

namespace {

// Length of a pop in seconds. RunCloseRectTransform waits this long before hiding, so the tween
// and the wait must use the same value.
constexpr float kPop = 0.25f;

// Does nothing when the object already has the wanted state, so repeated calls cost little.
void SetActive(GameObject* g, bool on) {
    if (g && g->activeSelf() != on) g->SetActive(on);
}
template <class C>
void SetActive(const Ref<C>& c, bool on) {
    if (c) SetActive(c->gameObject(), on);
}
void SetActive(const Ref<GameObject>& g, bool on) { SetActive(g.get(), on); }

GameObject* ObjectOf(const Ref<GameObject>& g) { return g.get(); }
template <class C>
GameObject* ObjectOf(const Ref<C>& c) {
    return c ? c->gameObject() : nullptr;
}

void ZeroScale(GameObject* g) {
    if (g) g->transform()->setLocalScale({0, 0, 0});
}

// Takes a pointer to member, so callers can name a sound without first checking that GameSound
// exists.
void PlayOnce(Ref<AudioSource> GameSound::*which) {
    if (GameSound* s = GameSound::Instance.get()) GameSound::PlayOnce((s->*which).get());
}

LocalFile* File() { return LocalFile::Instance(); }

}  // namespace

// --- pops -----------------------------------------------------------------------------------

void GameUI::OpenRectTransform(GameObject* panel) {
    if (!panel) return;
    Transform* t = panel->transform();
    // A shrink still running would go on pulling the scale to zero against the new pop, so it is
    // ended first.
    Tween::Kill(t);
    // Zeroed before activation, so the panel does not flash up at full size.
    t->setLocalScale({0, 0, 0});
    if (!panel->activeSelf()) panel->SetActive(true);
    (void)DOScale(t, 1.0f, kPop).SetEase(Ease::InOutBack);
}

void GameUI::CloseRectTransform(GameObject* panel) {
    if (!panel || !panel->activeSelf()) return;
    StartCoroutine(RunCloseRectTransform({Ref<GameObject>(panel)}));
}

// Shrinks the panels together, waits once and then hides them. The list is taken by value because
// the coroutine outlives the caller's temporary, and each entry is checked again after the wait.
Routine GameUI::RunCloseRectTransform(std::vector<Ref<GameObject>> panels) {
    for (const Ref<GameObject>& p : panels)
        if (p && p->activeSelf()) {
            Tween::Kill(p->transform());
            (void)DOScale(p->transform(), 0.0f, kPop).SetEase(Ease::InOutBack);
        }
    co_await Seconds(kPop);
    for (const Ref<GameObject>& p : panels)
        if (p) p->SetActive(false);
}

// --- lifecycle ------------------------------------------------------------------------------

void GameUI::Awake() {
    if (ComfortOptions::LargeText()) {
        // Adding 0.5 before the cast rounds to the nearest size: with a factor of 1.3, size 25
        // gives 32.5 and becomes 33. Sizes are multiplied in place, so a second pass would enlarge
        // them again.
        const float k = ComfortOptions::kLargeTextScale;
        for (ui::Text* t : gameObject()->GetComponentsInChildren<ui::Text>(true))
            t->fontSize = static_cast<int>(static_cast<float>(t->fontSize) * k + 0.5f);
        for (UIPrefabPooler* p : gameObject()->GetComponentsInChildren<UIPrefabPooler>(true))
            p->textScale = k;
    }
    // The resting place that the fever shake is measured from.
    if (feverTimeStopwatch) feverTimeStopwatchOriginalPos = feverTimeStopwatch->transform()->localPosition();
}

void GameUI::Update() {
    if (Input::GetKeyDown("escape")) OnClickPaused();
    if (introShown) {
        bool tapped = Input::GetKeyDown("space");
        // Without its touch area (a bare scene) any tap starts the play.
        if (!touchToplay || !touchToplay->GetComponentInChildren<TouchButton>(true))
            for (const Touch& t : Input::touches())
                if (t.phase == TouchPhase::Began) tapped = true;
        if (tapped) OnTouchToplay();
    }
    UpdateFever();
}

// Puts the HUD in its state before the intro and clears the per-stage counters. Run it before
// StartIntro, which opens again some of what is hidden here.
void GameUI::Initialized() {
    for (GameObject* g :
         {ObjectOf(stageStep), ObjectOf(stageInfoEX), ObjectOf(portrait), ObjectOf(aimButton),
          ObjectOf(bulletFrame), ObjectOf(minigunButton), ObjectOf(dragToMove), ObjectOf(inventoryUI),
          ObjectOf(inventoryButton), ObjectOf(inventoryNew), ObjectOf(vipPopup), ObjectOf(feverTimeText),
          ObjectOf(feverTimeStopwatch), ObjectOf(inputUI)})
        SetActive(g, false);
    inputOpen = false;
    // StartIntro pops these from zero. The touch area is only shrunk and not deactivated here.
    for (GameObject* g : {ObjectOf(touchToplay), ObjectOf(stageStep), ObjectOf(inventoryButton)})
        ZeroScale(g);
    if (goldText) goldText->setText(std::to_string(File() ? File()->GameOptionData.gold : 0));
    if (feverTimeStopwatch) feverTimeStopwatchOriginalPos = feverTimeStopwatch->transform()->localPosition();
    // Lets every actor count for a head shot again.
    headShotActors.clear();
    moveToDragCount = 0;
}

void GameUI::SetInventoryNew() {
    GameObject* badge = inventoryNew.get();
    if (!badge) return;
    LocalFile* file = File();
    // Either a non-empty unlock list or the newItem flag is enough to show the badge.
    const bool fresh =
        file &&
        ((file->UnlockItemSaveData.unlockSaveKey && !file->UnlockItemSaveData.unlockSaveKey->empty()) ||
         file->newItem);
    if (fresh) {
        badge->SetActive(true);
        (void)DOScale(badge->transform(), 1.1f, 0.5f).SetLoops(-1, LoopType::Yoyo);
    } else {
        badge->SetActive(false);
    }
}

// Gives null both for a missing panel and for a panel without the component, so callers need one
// check for either case.
template <class T>
T* ScreenOf(const Ref<GameObject>& g) {
    return g ? g->GetComponent<T>() : nullptr;
}

void GameUI::StartIntro() {
    introShown = true;
    if (StageManager* sm = StageManager::Instance())
        if (StageStep* step = ScreenOf<StageStep>(stageStep))
            step->Setup(sm->rankStage, sm->sceneStage, true);
    OpenRectTransform(touchToplay.get());
    OpenRectTransform(stageStep.get());
    StageManager* sm = StageManager::Instance();
    // The inventory is not offered on a roulette stage or on one that brings its own weapon.
    // Without a stage manager the stage counts as an ordinary one.
    if (!sm || (!sm->IsRouletteStage() && !sm->HaveStageWeapon())) {
        OpenRectTransform(inventoryButton.get());
        SetInventoryNew();
    }
    if (touchToplay)
        if (auto* button = touchToplay->GetComponentInChildren<TouchButton>(true)) {
            // The listener may fire after the HUD is destroyed, so it holds a Ref and tests it
            // instead of capturing the bare pointer.
            Ref<GameUI> self = this;
            touchListener_ = button->onDown.AddListener([self](const TouchButtonEvent& e) {
                // A tap on a button above the touch area (the inventory's) is that button's.
                const ui::RaycastResult top = ui::UiSystem::instance().RaycastTop(e.position);
                if (top.isValid() &&
                    ui::ExecuteEvents::GetEventHandler<ui::IPointerClickHandler>(top.gameObject))
                    return;
                if (self) self->OnTouchToplay();
            });
        }
    if (WeaponManager* wm = WeaponManager::Instance(); wm && wm->HaveBonusWeapon())
        SetMinigunButtonActive(true);
}

// Only reports the touch and closes the cross ad. The intro flag stays up until EndIntro is
// called.
void GameUI::OnTouchToplay() {
    if (GameManager* gm = GameManager::Instance.get()) gm->OnFirstTouch();
    CloseCrossAd();
}

void GameUI::OpenInput() {
    inputOpen = true;
    SetActive(inputUI, true);
}

void GameUI::CloseInput() {
    inputOpen = false;
    SetActive(inputUI, false);
}

void GameUI::EndIntro(bool aimactive) {
    // Only once, while the touch area is up (a bare HUD keeps the flag alone).
    if (!introShown) return;
    // Lowered before the coroutine starts, so a second call returns above and the closing sequence
    // cannot run twice.
    introShown = false;
    if (aimactive) OpenRectTransform(aimButton.get());
    PlayOnce(&GameSound::playButton);
    StartCoroutine(RunEndIntro());
}

// Swaps the intro panels for the play HUD one at a time, 0.05 s apart, so that they ripple instead
// of jumping together. The eleven waits take about 0.55 s; the off-screen indicators follow after
// that.
Routine GameUI::RunEndIntro() {
    // The enemy count is filled in while the panel is still closed. Without managers it shows
    // stage 1 and no enemies.
    if (StageInfoEX* info = ScreenOf<StageInfoEX>(stageInfoEX)) {
        const GameManager* gm = GameManager::Instance.get();
        const StageManager* sm = StageManager::Instance();
        info->Setup(sm ? sm->rankStage : 1, gm ? static_cast<int>(gm->enemys.size()) : 0);
    }
    const float step = 0.05f;
    co_await Seconds(step);
    SetMinigunButtonActive(false);
    co_await Seconds(step);
    CloseRectTransform(inventoryButton.get());
    co_await Seconds(step);
    CloseRectTransform(touchToplay.get());
    co_await Seconds(step);
    CloseRectTransform(stageStep.get());
    co_await Seconds(step);
    OpenRectTransform(stageInfoEX.get());
    co_await Seconds(step);
    OpenRectTransform(portrait.get());
    if (Portrait* strip = ScreenOf<Portrait>(portrait))
        if (const GameManager* gm = GameManager::Instance.get()) strip->Setup(gm->enemys);
    co_await Seconds(step);
    OpenRectTransform(bulletFrame.get());
    co_await Seconds(step);
    OpenRectTransform(vipPopup.get());
    co_await Seconds(step);
    if (touchToplay && touchListener_)
        if (auto* button = touchToplay->GetComponentInChildren<TouchButton>(true))
            button->onDown.RemoveListener(touchListener_);
    // Zero means that no listener is registered.
    touchListener_ = 0;
    co_await Seconds(step);
    CloseCrossAd();
    co_await Seconds(step);
    // With a minigun in hand no off-screen indicators are added.
    if (dynamic_cast<const MinigunData*>(GameManager::CurrentWeapon())) co_return;
    GameManager* gm = GameManager::Instance.get();
    if (!gm || !offScreenIndicatorManager) co_return;
    // A copy, because the stage's own list may change while this loop waits between enemies.
    // Adding one enemy a frame spreads the work.
    const std::vector<Ref<Enemy>> enemies = gm->enemys;
    for (const Ref<Enemy>& e : enemies) {
        if (e && offScreenIndicatorManager) offScreenIndicatorManager->Add(e->gameObject());
        co_await NextFrame();
    }
}

void GameUI::StartDirectMode() {
    CloseInput();
    // A direct can begin while the intro is still up; false keeps the aim button from opening. If
    // the intro is already over, this does nothing.
    EndIntro(false);
    CloseResult();
    SetActive(vipPopup, false);
    SetActive(feverTimeText, false);
    SetActive(feverTimeStopwatch, false);
}

void GameUI::OpenResult(bool success) {
    // resultShown becomes 0 or 1 on the first call, so the first outcome stands and a later,
    // opposite one is ignored.
    if (resultShown >= 0 || (resultUI && resultUI->activeSelf())) return;
    resultShown = success ? 1 : 0;
    if (GameManager* gm = GameManager::Instance.get()) gm->EnableRanbowFilter(false);
    // One coroutine takes all six, so they shrink and vanish at the same moment while the result
    // opens.
    StartCoroutine(RunCloseRectTransform({ObjectOf(vipPopup), ObjectOf(stageInfoEX), ObjectOf(portrait),
                                          ObjectOf(bulletFrame), ObjectOf(feverTimeText),
                                          ObjectOf(feverTimeStopwatch)}));
    OpenRectTransform(resultUI.get());
    if (ResultUI* result = ScreenOf<ResultUI>(resultUI)) result->Open(success);
}

void GameUI::CloseResult() {
    if (!resultUI || !resultUI->activeSelf()) return;
    // A result screen closes itself; a plain panel without that component is popped shut here.
    if (ResultUI* result = ScreenOf<ResultUI>(resultUI))
        result->Close();
    else
        CloseRectTransform(resultUI.get());
}

void GameUI::AddHPAmount(float f) {
    if (hpUI) hpUI->setFillAmount(f);
}

void GameUI::AddStageClearAmount(Enemy* enemy) {
    if (StageInfoEX* info = ScreenOf<StageInfoEX>(stageInfoEX)) info->Add();
    if (Portrait* strip = ScreenOf<Portrait>(portrait)) strip->UpdateValue(enemy);
    PlayOnce(&GameSound::progressBar);
}

// --- head shots and fever -------------------------------------------------------------------

void GameUI::OnHeadShot(Actor* actor) {
    // While the banner is up, further head shots are neither counted nor recorded, so the same
    // actor can still count later.
    if (headShotRT && headShotRT->gameObject()->activeSelf()) return;
    // Each actor counts once until Initialized clears the list.
    for (const Ref<Actor>& a : headShotActors)
        if (a.get() == actor) return;
    headShotActors.emplace_back(actor);
    if (LocalFile* file = File()) file->GameOptionData.headShotCount += 1;
    PlayOnce(&GameSound::headShot);
    // Counted even when the HUD has no banner to show.
    ++headShotBanners;
    if (headShotRT) StartCoroutine(RunHeadShot());
}

// Grows for 0.25 s, stays for 1 s and shrinks for 0.25 s. The object is active for all of these
// 1.5 s, which is also how long OnHeadShot turns other head shots away.
Routine GameUI::RunHeadShot() {
    Ref<ui::RectTransform> rt = headShotRT;
    rt->gameObject()->SetActive(true);
    rt->transform()->setLocalScale({0, 0, 0});
    (void)DOScale(rt->transform(), 1.0f, kPop).SetEase(Ease::InOutExpo);
    co_await Seconds(kPop);
    co_await Seconds(1.0f);
    if (!rt) co_return;
    (void)DOScale(rt->transform(), 0.0f, kPop).SetEase(Ease::InOutExpo);
    co_await Seconds(kPop);
    if (rt) rt->gameObject()->SetActive(false);
}

void GameUI::UpdateFeverText(int headShotCount) {
    feverText = headShotCount;
    GameManager* gm = GameManager::Instance.get();
    // A count of zero or less turns fever off and keeps the division below from dividing by zero.
    if (!gm || gm->feverTimeCount <= 0) return;
    // With feverTimeCount at 3, two head shots give 0.67 and return here; the third gives 1 and
    // starts fever.
    if (static_cast<float>(headShotCount) / static_cast<float>(gm->feverTimeCount) < 1.0f) return;
    OpenRectTransform(feverTimeText.get());
    OpenRectTransform(ObjectOf(feverTimeStopwatch));
    gm->EnableRanbowFilter(true);
    // Added and not assigned, so a start during a running fever lengthens it: 4 s left become 14.
    gm->FeverTime += 10.0f;
    if (GameSound* s = GameSound::Instance.get()) s->PlaySoundFeverStart();
}

void GameUI::UpdateFever() {
    GameManager* gm = GameManager::Instance.get();
    if (!gm || gm->FeverTime <= 0) return;
    gm->FeverTime -= Time::deltaTime();
    if (gm->FeverTime < 0) {
        // Back at exactly zero, the check at the top returns from the next frame on, so this
        // shutdown runs once per fever.
        gm->FeverTime = 0;
        SetActive(feverTimeText, false);
        SetActive(feverTimeStopwatch, false);
        gm->EnableRanbowFilter(false);
        gm->EnableUserAura(false);
        return;
    }
    // The share of the last ten seconds already used: 10 s left gives 0, 2.5 s gives 0.75.
    // Anything above ten seconds stays at 0, so the stopwatch holds still and empty.
    const float p = gm->FeverTime > 10.0f ? 0.0f : 1.0f - gm->FeverTime / 10.0f;
    // The shake is added to the stored resting place and not to the current position, so the
    // stopwatch does not wander off. Its reach grows with p, up to 15 units at 0.75.
    if (feverTimeStopwatch)
        feverTimeStopwatch->transform()->setLocalPosition(feverTimeStopwatchOriginalPos +
                                                          Random::insideUnitSphere() * (20.0f * p));
    if (feverTimeStopwatchFill) feverTimeStopwatchFill->setFillAmount(p);
}

// --- bullets, bonus weapon, hints ------------------------------------------------------------

void GameUI::SetBullet(int b) {
    // A negative count means unlimited: the number is hidden and the infinity sign shown instead.
    // Zero is still shown as a number.
    if (bulletText) {
        if (b >= 0) bulletText->setText(std::to_string(b));
        SetActive(bulletText, b >= 0);
    }
    SetActive(bulletInfinity, b < 0);
}

void GameUI::SetMinigunButtonActive(bool active) {
    GameObject* button = ObjectOf(minigunButton);
    if (!button) return;
    if (!active) {
        CloseRectTransform(button);
        return;
    }
    OpenRectTransform(button);
    // Ten stages fill the button: a count of 4 gives 0.4. From 10 on the ad image goes, as
    // OnClickUseMinigun then grants the weapon without an ad.
    const float ratio = File() ? static_cast<float>(File()->currentStageCount) / 10.0f : 0.0f;
    (void)ui::DOFillAmount(minigunButton.get(), ratio, 0.5f);
    if (ratio >= 1.0f) SetActive(minigunADImage, false);
}

void GameUI::OnClickUseMinigun() {
    PlayOnce(&GameSound::buttonSuccess);
    if (minigunButton && minigunButton->fillAmount() >= 1.0f) {
        OnRewardHandle(AdTypeService::RewardReaction::RewardReaction_Rewarded);
        return;
    }
    // The ad's answer can arrive after the HUD is gone, so the callback checks a Ref.
    Ref<GameUI> self = this;
    AdTypeService::Instance().ShowRewardedAd(
        [self](AdTypeService::RewardReaction r) {
            if (self) self->OnRewardHandle(r);
        },
        "cannon_use");
    FirebaseService::Instance().AnalyticsBonusWeaponCounter();
}

void GameUI::OnRewardHandle(AdTypeService::RewardReaction reaction) {
    // Any other answer leaves the weapon, the buttons and the stage count as they were.
    if (reaction != AdTypeService::RewardReaction::RewardReaction_Rewarded) return;
    if (WeaponManager* wm = WeaponManager::Instance()) wm->ChangeBonusWeapon();
    SetActive(minigunButton, false);
    SetActive(inventoryButton, false);
    // Spends the progress, so the button starts empty the next time it is shown.
    if (LocalFile* file = File()) file->currentStageCount = 0;
}

void GameUI::OpenCrossAd() {
    if (!crossAd) return;
    auto* video = crossAd->GetComponentInChildren<VideoPlayer>(true);
    // Without a clip to play the panel stays closed.
    if (!video || !video->hasClip()) return;
    SetActive(crossAd, true);
    if (auto* button = crossAd->GetComponent<ui::Button>()) {
        // Replaces the listener of an earlier opening, so one click does not open the store page
        // twice.
        if (crossAdListener_) button->onClick.RemoveListener(crossAdListener_);
        Ref<GameUI> self = this;
        crossAdListener_ = button->onClick.AddListener([self] {
            if (self) self->OnCrossAdClick();
        });
    }
}

void GameUI::OnCrossAdClick() { (void)UrlOpener::OpenStorePage("com.tovel.fenzolith"); }

void GameUI::CloseCrossAd() {
    if (!crossAd) return;
    if (auto* button = crossAd->GetComponent<ui::Button>()) button->onClick.RemoveAllListeners();
    // The listener is already gone with the others, so the handle is dropped too and OpenCrossAd
    // will not try to remove it.
    crossAdListener_ = 0;
    SetActive(crossAd, false);
}

void GameUI::SetMoveToDrag(bool on) {
    // Calls are counted whether they show or hide the hint. The first two are obeyed, enough for
    // one showing and one hiding; from the third on the hint stays hidden until Initialized resets
    // the count.
    if (moveToDragCount > 1) {
        SetActive(dragToMove, false);
        return;
    }
    SetActive(dragToMove, on);
    ++moveToDragCount;
}

void GameUI::OnSniperModeChanged(bool b) {
    // Entering sniper mode clears the target indicators; leaving it brings none back here.
    if (b && simpleTargetIndicator) simpleTargetIndicator->RemoveAll();
}

// Toggles the pause, so the same call opens and closes the panel; Update also makes it on escape.
void GameUI::OnClickPaused() {
    GameManager* gm = GameManager::Instance.get();
    // Once the stage has ended its pause flag belongs to the finish sequence.
    if (!gm || gm->IsGameFinished) return;
    const bool wasPaused = gm->isPaused;
    gm->isPaused = !wasPaused;
    // The characters' AI gets the opposite of the new pause state: it stops when the pause begins
    // and resumes when it ends.
    gm->SetActiveAI(wasPaused);
    PlayOnce(&GameSound::buttonSuccess);
    if (!gm->isPaused) {
        SetActive(pause, false);
    } else {
        PlayOnce(&GameSound::popupOpen);
        SetActive(pause, true);
        if (simpleTargetIndicator) simpleTargetIndicator->RemoveAll();
    }
}

// --- inventory ------------------------------------------------------------------------------

void GameUI::OnClickInventory() {
    // Opening the inventory uses up the new-item mark. The badge can still return through the
    // unlock list in SetInventoryNew.
    if (LocalFile* file = File()) file->newItem = false;
    if (InventoryUI* inventory = ScreenOf<InventoryUI>(inventoryUI))
        inventory->Open();  // its opening asks the stage controller for the camera
    else if (GameManager* gm = GameManager::Instance.get())
        gm->OpenInventory();
}

void GameUI::OpenInventory() {
    // The intro's panels make room; CloseInventory pops them back and refreshes the badge.
    CloseRectTransform(stageStep.get());
    CloseRectTransform(inventoryButton.get());
    if (!ScreenOf<InventoryUI>(inventoryUI)) SetActive(inventoryUI, true);
}

void GameUI::CloseInventory() {
    // The inventory panel closes itself (it shrinks away first).
    if (!ScreenOf<InventoryUI>(inventoryUI)) SetActive(inventoryUI, false);
    OpenRectTransform(stageStep.get());
    OpenRectTransform(inventoryButton.get());
    SetInventoryNew();
}

// --- coins ----------------------------------------------------------------------------------

void GameUI::GetCoins(int gold) {
    GameObject* burst = getCoinsPooler ? getCoinsPooler->GetPooledObject() : nullptr;
    if (!burst) return;
    // The leading colons name the coin class, which this member function of the same name would
    // otherwise hide.
    auto* coins = burst->GetComponent<::GetCoins>();
    if (!coins) {
        // A copy without the component cannot play, so it is switched off again and no coins are
        // added.
        burst->SetActive(false);
        return;
    }
    const Vector3 end = goldText ? goldText->transform()->position() : Vector3{0, 0, 0};
    Ref<GameUI> self = this;
    // The gold is credited when the burst finishes, so the total rises as the coins arrive.
    coins->Force(end, gold, [self](int g) {
        if (self) self->AddCoins(g);
    });
}

// Sets and saves the total at once, without the counting animation of AddCoins.
void GameUI::SetCoins(int gold) {
    if (LocalFile* file = File()) {
        file->GameOptionData.gold = gold;
        file->GameOptionSave();
    }
    if (goldText) goldText->setText(std::to_string(gold));
}

void GameUI::AddCoins(int gold) { StartCoroutine(RunAddCoins(gold)); }

Routine GameUI::RunAddCoins(int gold) {
    if (gold == 0) co_return;
    if (LocalFile* file = File()) {
        // The record is updated and saved before the label starts counting, so the gold is kept if
        // the animation is cut short.
        file->GameOptionData.gold += gold;
        file->GameOptionSave();
    }
    int left = gold;
    while (left != 0) {
        if (goldText) {
            int shown = 0;
            const std::string& s = goldText->text();
            // Counts on from the text on screen, so two overlapping runs both add their share.
            // Text that is not a number leaves shown at 0. At 0.1 s a step, 30 coins take about 3
            // s.
            std::from_chars(s.data(), s.data() + s.size(), shown);
            goldText->setText(std::to_string(shown + 1));
        }
        left += left > 0 ? -1 : 1;
        co_await Seconds(0.1f);
    }
}

void GetCoins::Awake() {
    oriCoinsPos.clear();
    // A missing coin still gets an entry, which keeps the positions in step with the coin list.
    for (const Ref<ui::RectTransform>& c : coins)
        oriCoinsPos.push_back(c ? c->transform()->localPosition() : Vector3{});
}

void GetCoins::Force(Vector3 endpos, int gold, std::function<void(int)> callback) {
    for (size_t i = 0; i < coins.size() && i < oriCoinsPos.size(); ++i) {
        ui::RectTransform* c = coins[i].get();
        if (!c) continue;
        // A reused burst still has its coins at the end of the last flight, so leftover tweens are
        // ended and each coin is put back before it moves again.
        Tween::Kill(c->transform());
        c->transform()->setLocalPosition(oriCoinsPos[i]);
        (void)DOPunchPosition(c->transform(), oriCoinsPos[i], 0.9f, 10, 1.0f);
    }
    StartCoroutine(RunForce(endpos, gold, std::move(callback)));
}

// Lets the 0.9 s punch play out, rests for 0.3 s and sends the coins to the end point. About 2.1 s
// after the start the burst is switched off and the callback gets the gold.
Routine GetCoins::RunForce(Vector3 endpos, int gold, std::function<void(int)> callback) {
    co_await Seconds(0.9f);
    co_await Seconds(0.3f);
    if (GameSound* s = GameSound::Instance.get()) s->PlaySoundCoinEffect();
    for (const Ref<ui::RectTransform>& c : coins)
        if (c) (void)DOMove(c->transform(), endpos, 1.0f).SetEase(Ease::InOutCubic);
    co_await Seconds(0.9f);
    gameObject()->SetActive(false);
    if (callback) callback(gold);
}

// --- damage, VIP, notices -------------------------------------------------------------------

void GameUI::ShowDamage(bool headShot, int damage, Transform* t) {
    GameObject* popup = popupDamagePooler ? popupDamagePooler->GetPooledObject() : nullptr;
    if (!popup) return;
    if (auto* p = popup->GetComponent<PopupDamageUI>()) p->SetText(headShot, damage);
    Camera* cam = Camera::main();
    if (t && cam) {
        Vector3 s = cam->WorldToScreenPoint(t->position());
        // Depth is dropped so that the popup lies flat in the UI. Without a transform or a main
        // camera the popup stays where it was.
        s.z = 0;
        popup->transform()->setPosition(s);
    }
}

void GameUI::UpdateVIPPopup(Transform* t) {
    // StartDirectMode hid the marker; a late update must not bring it back during the last direct.
    if (DirectManager::IsLastDirect) return;
    GameObject* marker = vipPopup.get();
    if (!marker) return;
    if (!t) {
        SetActive(marker, false);
        return;
    }
    SetActive(marker, true);
    Vector3 p = t->position();
    // The anchor is the transform moved by its first child's local position, then raised 3 units
    // so that the marker floats above it.
    if (t->childCount() > 0) p += t->GetChild(0)->localPosition();
    p.y += 3.0f;
    if (Camera* cam = Camera::main()) {
        const Vector3 s = cam->WorldToScreenPoint(p);
        marker->transform()->setPosition({s.x, s.y, 0.0f});
    }
}

void GameUI::ShowAdIsNotReady() {
    // An earlier notice still running would hide the new one too soon, so it is stopped and the
    // time starts over.
    StopCoroutine(adNotice_);
    adNotice_ = StartCoroutine(RunAdIsNotReady());
}

Routine GameUI::RunAdIsNotReady() {
    Ref<ui::Text> notice = adIsNotReady;
    if (!notice) co_return;
    notice->gameObject()->SetActive(true);
    // A notice stopped in mid-fade leaves a running tween and a faded colour; both are reset
    // before the text is shown for 1 s and faded over 0.5 s.
    Tween::Kill(notice.get());
    notice->setColor(Color::white());
    co_await Seconds(1.0f);
    if (!notice) co_return;
    (void)ui::DOFade(notice.get(), 0.0f, 0.5f);
    co_await Seconds(0.5f);
    if (notice) notice->gameObject()->SetActive(false);
}

void GameUI::PopupReview() { SetActive(popupReview, true); }
