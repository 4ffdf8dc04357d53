// The HUD template's behaviours on a controller built in code: the intro, head-shot banners,
// fever, bullets, coins, the drag hint, HP bars over characters, and the edge indicators.

#include "game/stage/StageFixture.h"

#include "engine/core/Resources.h"
#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Platform.h"
#include "engine/platform/services/PlayerPrefs.h"
#include "engine/platform/services/UrlOpener.h"
#include "engine/render/ImageFilters.h"
#include "engine/render/VideoPlayer.h"
#include "engine/render/ParticleSimulation.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Prefabs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/data/LocalisationSystem.h"
#include "game/presentation/AboveBanner.h"
#include "game/presentation/ComfortOptions.h"
#include "game/presentation/SimpleTargetIndicator.h"
#include "game/presentation/TargetIndicators.h"
#include "game/presentation/UIPrefabPooler.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <glm/geometric.hpp>

namespace {

using namespace engine;

// These tests drive the shipped HUD template through simulated frames and read back its objects,
// its counters and the saved options. A test adds its characters, calls WithHud to build a manager
// with the HUD under it, calls the HUD's handlers directly, then steps frames until the timed
// effects have run. Waits are counted at 60 frames a second, so frames(60) is one second. The save
// record, the preferences, the language and several option setters are reached statically, so a
// test that changes a static switch puts it back at its end.
class HudTest : public stagetest::StageTest {
protected:
    // The asset root and the game types are in place before a test asks for the HUD template, and
    // the data path moves to an emptied folder so no test reads another's saves.
    void SetUp() override {
        StageTest::SetUp();
        RegisterGameTypes();
        ParticleSimulation::install();
        Resources::setRoot(SNIPER_ASSETS_DIR);
        Prefabs::Clear();
        // Screen positions depend on this size: the scope's centre becomes (270, 480), and the
        // banner test passes the same height, 960, to Fit.
        Screen::setSize(540, 960);
        // The process id keeps test programs that run side by side apart. Within one process the
        // name stays the same, so the folder is wiped before use.
        dir_ = std::filesystem::temp_directory_path() / ("sniper_hud_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        (void)Platform::usePersistentDataPath(dir_);
    }
    void TearDown() override {
        // The base class takes its world down first, and only then does the folder go.
        StageTest::TearDown();
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
    // The controller with the shipped HUD as its "GameUI" child.
    GameManager* WithHud() {
        // Builds a manager with the HUD below it and leaves the GameUI in hud. The child is in
        // place and named before GameManager is added, so the manager can find it when it starts.
        // The frame lets the new components start, and the forced canvas pass lays out the
        // rectangles before a test measures them. Characters that a test needs are added before
        // this call.
        GameObject* g = GameObject::Create("GameManager");
        GameObject* ui = Instantiate(Prefabs::Get("ui/hud"), g->transform());
        ui->setName("GameUI");
        hud = ui->GetComponent<GameUI>();
        GameManager* gm = g->AddComponent<GameManager>();
        frame();
        ui::Canvas::ForceUpdateCanvases();
        return gm;
    }
    // A null reference counts as not active, so an expected false also passes when the reference
    // was never set. An object whose own flag is on still counts as inactive under a hidden
    // parent; tests that care only about the object's own flag read activeSelf instead.
    static bool Active(const Ref<GameObject>& g) { return g && g->activeInHierarchy(); }
};

// Checks that the manager picked up this HUD, then follows the change from intro to play. The
// flags flip within the touch call itself, while the panels are given a second to close and open.
TEST_F(HudTest, TheIntroShowsTheTouchAreaAndTheFirstTouchOpensPlay) {
    GameManager* gm = WithHud();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(gm->UI.get(), hud);
    EXPECT_TRUE(hud->introShown);
    EXPECT_TRUE(Active(hud->touchToplay));
    EXPECT_FALSE(Active(hud->bulletFrame));
    EXPECT_FALSE(Active(hud->vipPopup));
    hud->OnTouchToplay();
    EXPECT_TRUE(gm->isFirstTouch);
    EXPECT_FALSE(hud->introShown);
    frames(60);
    EXPECT_FALSE(Active(hud->touchToplay)) << "the touch area closed";
    EXPECT_TRUE(Active(hud->bulletFrame)) << "the bullets opened";
    // A scale of exactly one shows that the frame has finished opening and was not left part way.
    EXPECT_EQ(hud->bulletFrame->transform()->localScale(), Vector3(1, 1, 1));
}

// Two separate reasons to refuse a banner are told apart here: one is already showing, or this
// character has had its own. The shot at b is refused for the first reason and must not mark b as
// celebrated, or the last call could not show its banner.
TEST_F(HudTest, AHeadShotBannerCelebratesEachCharacterOnceAndIgnoresShotsWhileItShows) {
    Enemy* a = AddCharacter("A", {0, 0, 20}, 10);
    Enemy* b = AddCharacter("B", {2, 0, 20}, 10);
    WithHud();
    LocalFile* file = LocalFile::Instance();
    // The count is compared with its starting value, so the test does not depend on what the
    // options record holds at first.
    const int before = file->GameOptionData.headShotCount;
    hud->OnHeadShot(a);
    hud->OnHeadShot(b);  // within the banner's 1.5 s
    EXPECT_EQ(hud->headShotBanners, 1);
    EXPECT_EQ(file->GameOptionData.headShotCount, before + 1);
    EXPECT_TRUE(hud->headShotRT->gameObject()->activeSelf());
    frames(60 * 2);
    EXPECT_FALSE(hud->headShotRT->gameObject()->activeSelf()) << "the banner closed after 1.75 s";
    // The banner has closed by now, so only the memory of a can refuse this call.
    hud->OnHeadShot(a);
    EXPECT_EQ(hud->headShotBanners, 1) << "a celebrated character never shows it again";
    hud->OnHeadShot(b);
    EXPECT_EQ(hud->headShotBanners, 2);
}

// The head-shot count is passed in by hand and the threshold is set to 3: a count of 2 gives
// nothing, 3 gives 10 s, and 4 adds another 10 s. No frame runs between these calls, so the sums
// are exact.
TEST_F(HudTest, FeverStartsOnTheThirdHeadShotAndStacksTenSeconds) {
    GameManager* gm = WithHud();
    gm->feverTimeCount = 3;
    hud->UpdateFeverText(2);
    EXPECT_EQ(gm->FeverTime, 0.0f);
    hud->UpdateFeverText(3);
    EXPECT_FLOAT_EQ(gm->FeverTime, 10.0f);
    EXPECT_TRUE(gm->rainbowFilter && gm->rainbowFilter->enabled());
    hud->UpdateFeverText(4);
    EXPECT_FLOAT_EQ(gm->FeverTime, 20.0f);
    // The resting position is read before time passes. One second later 19 s are left, still above
    // the last ten, so the stopwatch must stand exactly there with an empty fill.
    const Vector3 home = hud->feverTimeStopwatchOriginalPos;
    frames(60);
    EXPECT_EQ(hud->feverTimeStopwatch->transform()->localPosition(), home) << "no shake above 10 s";
    EXPECT_FLOAT_EQ(hud->feverTimeStopwatchFill->fillAmount(), 0.0f);
    // After 13 s in all, about 7 s are left. Some 3 of the last 10 s are gone, so the fill must
    // have passed 0.2.
    frames(60 * 12);
    EXPECT_GT(hud->feverTimeStopwatchFill->fillAmount(), 0.2f) << "runs out as 10 s pass";
    // This makes 21 s in all against 20 s of fever. The spare second leaves room for the text and
    // the rainbow filter to switch off.
    frames(60 * 8);
    EXPECT_EQ(gm->FeverTime, 0.0f);
    EXPECT_FALSE(Active(hud->feverTimeText));
    EXPECT_FALSE(gm->rainbowFilter->enabled());
}

TEST_F(HudTest, BulletsCoinsAndTheDragHint) {
    WithHud();
    // A count of -1 means unlimited and shows the infinity sign. Zero is an ordinary count and
    // must appear as the text 0, so the two cases may not be merged.
    hud->SetBullet(-1);
    EXPECT_TRUE(hud->bulletInfinity->gameObject()->activeSelf());
    EXPECT_FALSE(hud->bulletText->gameObject()->activeSelf());
    hud->SetBullet(0);
    EXPECT_FALSE(hud->bulletInfinity->gameObject()->activeSelf());
    EXPECT_TRUE(hud->bulletText->gameObject()->activeSelf());
    EXPECT_EQ(hud->bulletText->text(), "0");

    LocalFile* file = LocalFile::Instance();
    file->GameOptionSave();  // the options file exists from the first start-up on
    file->GameOptionData.gold = 7;
    // The label and the saved total both start at 7, and adding 0 must leave them there.
    hud->SetCoins(7);
    hud->AddCoins(0);
    frames(10);
    EXPECT_EQ(hud->goldText->text(), "7");
    // The saved total and the label part ways here: the record jumps from 7 to 12 in the call,
    // while the label counts up from 8.
    hud->AddCoins(5);
    EXPECT_EQ(file->GameOptionData.gold, 12) << "saved at once";
    EXPECT_EQ(hud->goldText->text(), "8") << "the first coin at once";
    // Six frames are 0.1 s, so 18 frames bring three more coins, 8 to 11. The one extra frame
    // keeps the check off the exact moment of a tick.
    frames(3 * 6 + 1);
    EXPECT_EQ(hud->goldText->text(), "11") << "then one every 0.1 s";
    // Another 18 frames have time for three ticks, but the label must stop at the saved total, 12,
    // and not run on to 14.
    frames(3 * 6);
    EXPECT_EQ(hud->goldText->text(), "12");

    // Three coins on top of 12 make 15. The wait covers both the flight and the counting, and a
    // coin object that was not handed back would keep InUse above 0.
    hud->GetCoins(3);
    frames(60 * 3);
    EXPECT_EQ(hud->goldText->text(), "15") << "the coin burst paid on arrival";
    EXPECT_EQ(hud->getCoinsPooler->InUse(), 0) << "and went back to its pool";

    // The first two calls may show the hint. The third must hide it and leave the counter at 2,
    // even though it also asks for true.
    for (bool on : {true, true, true}) hud->SetMoveToDrag(on);
    EXPECT_FALSE(hud->dragToMove->activeSelf()) << "the hint follows two calls only";
    EXPECT_EQ(hud->moveToDragCount, 2);
}

// The stage counter fills the ring in tenths. At 9 a click has to go through an ad, at 10 the
// weapon is granted directly and the counter starts again from 0.
TEST_F(HudTest, TheBonusWeaponIsFreeOnceTheRingIsFullAndOtherwiseAsksForAnAd) {
    WithHud();
    ASSERT_TRUE(hud->minigunButton);
    // A plain object fills this reference so that the test can see the grant hide it.
    hud->inventoryButton = GameObject::Create("InventoryButton");
    LocalFile* file = LocalFile::Instance();
    // The stored counter runs one ahead: an absent key reads as 1, which gives 0 requests, and a
    // stored 2 means one request.
    auto counted = [] { return PlayerPrefs::GetInt("qz_bonus_weapon_counter", 1) - 1; };

    file->currentStageCount = 9;
    hud->SetMinigunButtonActive(true);
    // The ring is read after two thirds of a second, so it has time to reach 9 / 10 = 0.9.
    frames(40);
    EXPECT_NEAR(hud->minigunButton->fillAmount(), 0.9f, 1e-4f);
    EXPECT_TRUE(Active(hud->minigunADImage));
    hud->OnClickUseMinigun();  // no ad network is up: the offer ends unrewarded
    EXPECT_EQ(counted(), 1) << "the ad request is counted";
    EXPECT_TRUE(Active(hud->minigunButton->gameObject())) << "nothing granted";
    EXPECT_EQ(file->currentStageCount, 9);
    EXPECT_TRUE(hud->adIsNotReady->gameObject()->activeSelf());

    file->currentStageCount = 10;
    hud->SetMinigunButtonActive(true);
    frames(40);
    EXPECT_FALSE(hud->minigunADImage->activeSelf()) << "the tenth stage makes it free";
    // The request count stays at 1 from the earlier click, which proves that this grant did not go
    // through an ad.
    hud->OnClickUseMinigun();
    EXPECT_EQ(counted(), 1) << "granted without an ad";
    EXPECT_FALSE(hud->minigunButton->gameObject()->activeSelf());
    EXPECT_FALSE(hud->inventoryButton->activeSelf());
    EXPECT_EQ(file->currentStageCount, 0);

    // Four is neither empty nor full. A grant would put the counter back to 0, as in the free case
    // above, so any reward given here would show.
    file->currentStageCount = 4;
    hud->OnRewardHandle(AdTypeService::RewardReaction::RewardReaction_Finished);
    EXPECT_EQ(file->currentStageCount, 4) << "a skipped ad changes nothing";
}

// The promotion needs both its button object and a clip. Opening it twice must still leave a
// single click listener, and the first touch must hide it and take the listener off again.
TEST_F(HudTest, TheCrossPromotionNeedsAClipAndLeadsToTheStorePageOnce) {
    WithHud();
    hud->OpenCrossAd();  // without the button: nothing
    GameObject* cross = GameObject::Create("CrossAd");
    cross->AddComponent<ui::RectTransform>();
    auto* button = cross->AddComponent<ui::Button>();
    GameObject* video = GameObject::Create("Video");
    video->transform()->SetParent(cross->transform(), false);
    auto* player = video->AddComponent<VideoPlayer>();
    // The object starts hidden, so its active flag shows whether OpenCrossAd really opened it.
    cross->SetActive(false);
    hud->crossAd = cross;

    hud->OpenCrossAd();
    EXPECT_FALSE(cross->activeSelf()) << "no clip, no promotion";
    player->clip = "promo_fenzolith";
    // In headless mode the opener records addresses for the test to count instead of starting a
    // browser. The list is cleared so that only this test's clicks are in it.
    UrlOpener::setHeadless(true);
    UrlOpener::clearRecorded();
    hud->OpenCrossAd();
    hud->OpenCrossAd();
    EXPECT_TRUE(cross->activeSelf());
    button->onClick.Invoke();
    ASSERT_EQ(UrlOpener::recorded().size(), 1u) << "opened twice, listened once";
    EXPECT_NE(UrlOpener::recorded()[0].find("com.tovel.fenzolith"), std::string::npos);

    hud->OnTouchToplay();  // the first touch puts it away
    EXPECT_FALSE(cross->activeSelf());
    // The click is fired by code, so it arrives even though the button is hidden. The count
    // staying at 1 shows that the listener itself is gone.
    button->onClick.Invoke();
    EXPECT_EQ(UrlOpener::recorded().size(), 1u);
    // The headless setting is static and would outlive this test, so the override is lifted here.
    UrlOpener::setHeadless(std::nullopt);
}

// The lift is worked out from the row's original place and not from where it stands. With banners
// of 150 and then 300 the row must end 300 higher, not 450, and a height of 0 must bring it back.
TEST_F(HudTest, TheBottomRowStaysAboveTheBannerAndComesBackWhenItGoes) {
    WithHud();
    GameObject* bottom = hud->bulletFrame->transform()->parent()->gameObject();
    auto* lift = bottom->GetComponent<AboveBanner>();
    ASSERT_NE(lift, nullptr);
    // The bullet frame stays hidden until the first touch, so it is switched on here to be
    // measured.
    hud->bulletFrame->SetActive(true);
    // Each reading forces a layout pass first, because the world rectangle would otherwise still
    // show the place before the last Fit.
    auto frameBottom = [&] {
        ui::Canvas::ForceUpdateCanvases();
        return hud->bulletFrame->GetComponent<ui::RectTransform>()->worldRect().yMin();
    };
    const float unlifted = frameBottom();
    for (float banner : {150.0f, 300.0f}) {
        lift->Fit(banner, 960);
        EXPECT_NEAR(frameBottom(), unlifted + banner, 0.5f) << "banner top at " << banner;
    }
    lift->Fit(0, 960);
    EXPECT_NEAR(frameBottom(), unlifted, 0.5f);
}

TEST_F(HudTest, TheHudSpeaksThePlayersLanguage) {
    WithHud();  // the services start the run in English
    // A path that is not found gives a readable text instead of a null access, so a renamed node
    // fails with its path in the message.
    auto shown = [&](const char* path) {
        Transform* t = hud->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<ui::Text>()->text() : std::string("(no ") + path + ")";
    };
    EXPECT_EQ(shown("TouchToPlay/Label"), "TOUCH TO PLAY");
    // Hidden panels take their text when they first show.
    LocalisationSystem::setLanguage("Korean");
    hud->headShotRT->gameObject()->SetActive(true);
    hud->dragToMove->SetActive(true);
    frame();
    EXPECT_EQ(shown("HeadShot/Label"), "헤드샷");
    EXPECT_EQ(shown("Bottom/DragToMove"), "드래그하여 둘러보기");
    // The language is static, and later tests expect English labels, so it is put back.
    LocalisationSystem::setLanguage("English");
}

// Follows one bar from the first hit to its return to the pool. The bar is taken when damage
// arrives, sits at the projected point above the character, and is hidden and released when the
// character dies.
TEST_F(HudTest, AnHPBarFollowsItsCharacterOnScreenAndGoesBackWhenItDies) {
    Enemy* e = AddCharacter("E", {1, 0, 15}, 30);
    WithHud();
    ASSERT_TRUE(hud->hpBarPooler);
    e->CalculateDamage(false, 10);
    ASSERT_TRUE(e->hpBarInst);
    // The plain pointer keeps the bar within reach for the checks after the death, whatever
    // hpBarInst holds by then.
    GameObject* bar = e->hpBarInst.get();
    EXPECT_EQ(hud->hpBarPooler->InUse(), 1);
    for (Vector3 at : {Vector3{1, 0, 15}, Vector3{-3, 0, 12}}) {
        e->transform()->setPosition(at);
        frames(20);
        // The bar hangs from the head when the character has one and from its root otherwise. The
        // offset is added in world space before the projection to the screen.
        Transform* anchor = e->Head() ? e->Head() : e->transform();
        const Vector3 s = Camera::main()->WorldToScreenPoint(anchor->position() + e->hudOffset);
        EXPECT_NEAR(bar->transform()->position().x, s.x, 0.5f);
        EXPECT_NEAR(bar->transform()->position().y, s.y, 0.5f);
    }
    // The slider gets half a second to settle. Of 30 points 10 are gone, so it must read 20 / 30,
    // about 0.667.
    frames(30);
    EXPECT_NEAR(bar->GetComponentInChildren<ui::Slider>()->value(), 20.0f / 30.0f, 1e-3f);
    // Only 20 points are left, so a hit of 30 kills.
    e->CalculateDamage(false, 30);
    EXPECT_FALSE(bar->activeSelf());
    EXPECT_EQ(hud->hpBarPooler->InUse(), 0);
    EXPECT_EQ(hud->hpBarPooler->misses, 0);
}

// Goes through the indicator's states in order: on screen, off screen without the scope, off
// screen in the scope, inside the scope's circle, and removed. The arrow is drawn only in the
// third.
TEST_F(HudTest, AnEdgeIndicatorSitsOverItsEnemyOrSticksToTheEdgeAndPointsTheWay) {
    // Angles run counter-clockwise from the right and stay positive, so straight down is 270 and
    // not -90.
    EXPECT_FLOAT_EQ(TargetIndicator::GetAngleFromVectorFloat({0, -1, 0}), 270.0f);
    EXPECT_FLOAT_EQ(TargetIndicator::GetAngleFromVectorFloat({-1, 0, 0}), 180.0f);
    EXPECT_FLOAT_EQ(TargetIndicator::GetAngleFromVectorFloat({1, 1, 0}), 45.0f);

    Enemy* e = AddCharacter("E", {0, 0, 15}, 30);
    e->gameObject()->AddComponent<BoxCollider>()->setSize({1, 2, 1});  // its height: 2
    WithHud();
    OffScreenIndicatorManager* m = hud->offScreenIndicatorManager.get();
    ASSERT_NE(m, nullptr);
    // The manager needs this frame to make its pool of indicator copies, which Add then hands out
    // in child order.
    frame();
    ASSERT_EQ(m->transform()->childCount(), OffScreenIndicatorManager::kCopies);
    m->Add(e->gameObject());
    m->Add(e->gameObject());
    EXPECT_EQ(m->listTargets.size(), 1u);
    EXPECT_EQ(m->index, 1) << "the same enemy twice uses one indicator";
    auto* ind = m->transform()->GetChild(0)->gameObject()->GetComponent<TargetIndicator>();
    ASSERT_EQ(ind->syncObject(), e->gameObject());
    frames(2);
    EXPECT_FALSE(ind->isPreOffScreen);
    EXPECT_FALSE(ind->mainImage->enabled()) << "on screen the arrow hides";
    const Vector3 s = Camera::main()->WorldToScreenPoint(e->transform()->position());
    EXPECT_NEAR(ind->transform()->position().x, s.x, 1.0f);
    EXPECT_GT(ind->transform()->position().y, s.y) << "above the enemy";

    e->transform()->setPosition({40, 0, 15});  // far to the right
    frames(2);
    EXPECT_TRUE(ind->isPreOffScreen);
    EXPECT_NEAR(ind->transform()->position().x, ind->max.x, 1.0f) << "stuck to the right edge";
    EXPECT_FALSE(ind->mainImage->enabled()) << "outside the scope the arrow never shows";

    // The scope test is a static hook, so the tests can pretend the scope is open. It is set back
    // to null below, or later tests would run as if aiming.
    TargetIndicatorRadial::InScope = [] { return true; };
    auto* radial = dynamic_cast<TargetIndicatorRadial*>(ind);
    ASSERT_NE(radial, nullptr);
    frames(2);
    const Vector3 centre{Screen::width() * 0.5f, Screen::height() * 0.5f, 0};
    EXPECT_NEAR(glm::length(ind->transform()->position() - centre), radial->scopeRadius, 1.0f)
        << "on the scope's circle";
    EXPECT_TRUE(ind->mainImage->enabled());
    // A turn of 270 degrees points right because the arrow faces up when unturned. The wide
    // tolerance allows for the enemy not being level with the centre of the screen.
    EXPECT_NEAR(Quat::EulerAngles(ind->transform()->localRotation()).z, 270.0f, 10.0f)
        << "pointing right, outwards";
    e->transform()->setPosition({0, 0, 15});
    frames(2);
    EXPECT_FALSE(ind->isPreOffScreen);
    EXPECT_FALSE(ind->mainImage->enabled()) << "inside the circle: arrow hidden";
    EXPECT_NEAR(ind->transform()->position().x, centre.x, 1.0f) << "following the enemy exactly";
    TargetIndicatorRadial::InScope = nullptr;

    m->Remove(e->gameObject());
    // The copy is destroyed rather than reused, and it leaves the child list only once a frame has
    // run.
    frame();
    EXPECT_TRUE(m->listTargets.empty());
    EXPECT_EQ(m->transform()->childCount(), OffScreenIndicatorManager::kCopies - 1) << "its copy is gone";
}

// The enemy is registered while it is still inactive. Its indicator must draw nothing until the
// enemy appears, then show and follow without a second Add.
TEST_F(HudTest, AnEdgeIndicatorShowsOnlyOnceItsEnemyHasSpawned) {
    Enemy* e = AddCharacter("Late", {0, 0, 15}, 30, false, 1.0f);
    GameManager* gm = WithHud();
    OffScreenIndicatorManager* m = hud->offScreenIndicatorManager.get();
    ASSERT_NE(m, nullptr);
    ASSERT_FALSE(e->gameObject()->activeInHierarchy());
    m->Add(e->gameObject());
    GameObject* ind = m->transform()->GetChild(0)->gameObject();
    auto shownImages = [&] {
        int n = 0;
        // The search includes inactive children and then counts only images that are enabled under
        // active parents, which are the ones that can be seen.
        for (ui::Image* image : ind->GetComponentsInChildren<ui::Image>(true))
            if (image->enabled() && image->gameObject()->activeInHierarchy()) ++n;
        return n;
    };
    frames(2);
    EXPECT_EQ(shownImages(), 0) << "no marker for an enemy that is not there yet";
    TouchToPlay();
    // Seventy frames are about 1.17 s, just past the enemy's delay of 1 s.
    frames(70);
    ASSERT_TRUE(e->gameObject()->activeInHierarchy());
    EXPECT_GT(shownImages(), 0) << "it appears with its enemy";
    const Vector3 s = Camera::main()->WorldToScreenPoint(e->transform()->position());
    EXPECT_NEAR(ind->transform()->position().x, s.x, 1.0f) << "and follows it";
    EXPECT_TRUE(gm->isFirstTouch);
}

// The first touch of the first stage sends out one marker per enemy. They end in two ways: by
// themselves after arriving, or at once when the scope opens.
TEST_F(HudTest, TutorialMarkersFlyToTheirEnemiesAndVanishOrGoAtOnceInTheScope) {
    LocalFile::Instance()->StageSaveData.rankStage = 1;
    LocalFile::Instance()->StageSaveData.sceneStage = 1;
    AddCharacter("A", {0, 0, 15}, 30);
    AddCharacter("B", {3, 0, 15}, 30);
    AddCharacter("C", {-3, 0, 15}, 30);
    WithHud();
    SimpleTargetIndicator* markers = hud->simpleTargetIndicator.get();
    ASSERT_NE(markers, nullptr);
    hud->OnTouchToplay();
    EXPECT_EQ(markers->aimInsts.size(), 3u);
    frames(60 * 5);
    EXPECT_TRUE(markers->aimInsts.empty()) << "each vanished after reaching its enemy";

    // Starts over within the same test, with a new world and an emptied folder, so the stage
    // numbers must be set again. The framework's own teardown then pairs with this second SetUp.
    TearDown();
    SetUp();
    LocalFile::Instance()->StageSaveData.rankStage = 1;
    LocalFile::Instance()->StageSaveData.sceneStage = 1;
    AddCharacter("A", {0, 0, 15}, 30);
    WithHud();
    hud->OnTouchToplay();
    ASSERT_EQ(hud->simpleTargetIndicator->aimInsts.size(), 1u);
    // No frame runs between this call and the check, so the markers must be dropped within the
    // call itself.
    hud->OnSniperModeChanged(true);
    EXPECT_TRUE(hud->simpleTargetIndicator->aimInsts.empty()) << "entering the scope removes them";
}

// Compares two HUDs built one after the other, with the option set before each is built. The
// second half checks the outline colours with and without the safe palette.
TEST_F(HudTest, LargeTextDrawsTheHudsTextsLarger) {
    ComfortOptions::SetLargeText(false);
    WithHud();
    const int plain = hud->bulletText->fontSize;
    // The HUD's parent is its manager, so this removes the whole first set. The frame carries out
    // the destruction before a second manager is built.
    Destroy(hud->gameObject()->parent());
    frame();
    ComfortOptions::SetLargeText(true);
    WithHud();
    // Adding 0.5 before the cast rounds to the nearest whole size: 40.4 becomes 40 and 40.6
    // becomes 41.
    EXPECT_EQ(hud->bulletText->fontSize, static_cast<int>(plain * ComfortOptions::kLargeTextScale + 0.5f));
    ComfortOptions::SetLargeText(false);
    EXPECT_EQ(ComfortOptions::OutlineColour(Color::red()), Color::red()) << "designed colours by default";
    ComfortOptions::SetSafeColours(true);
    const Color r = ComfortOptions::OutlineColour(Color::red()),
                g = ComfortOptions::OutlineColour(Color::green());
    EXPECT_NE(r, Color::red());
    // Plain red against plain green would give 0 in blue and 1 in red, a sum of 1, and fail. The
    // safe pair has to differ in both channels.
    EXPECT_GT(std::abs(r.b - g.b) + std::abs(r.r - g.r), 1.0f) << "told apart by blue and red, not green";
    ComfortOptions::SetSafeColours(false);
}

}  // namespace
