// The player rig on a small stage: trigger rules and rates, the bolt cycle, the lock gauge, the
// reload, the rifle's and the minigun's tracking, the bonus weapon, the pinch band, the turn
// buttons, the aim release, the rocket's blast and the recoil's edge cases.

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenSystem.h"
#include "game/controls/GameControlFov.h"
#include "game/controls/GameControlRotate.h"
#include "game/controls/GameControlShot.h"
#include "game/controls/GameControlView.h"
#include "game/controls/GameControlZoom.h"
#include "game/controls/GameController.h"
#include "game/controls/GameRecoil.h"
#include "game/controls/InterpolationFloat.h"
#include "game/controls/RollingBoltAction.h"
#include "game/data/MinigunData.h"
#include "game/data/RifleData.h"
#include "game/data/RocketLauncherData.h"
#include "game/stage/StageFixture.h"
#include "game/world/BulletProjectile.h"
#include "game/world/MinigunWeapon.h"
#include "game/world/TargetProgress.h"
#include "game/world/WeaponManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace engine;
using stagetest::StageTest;

// The rig is built on request and not in SetUp because each test brings its own weapon. The stage
// keeps the weapon's address, so the weapon must stay alive for as long as the test runs frames
// with it.
class RigTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        TweenSystem::install();
    }
    // A stage with the rig 3 units ahead of the camera and `w` as its weapon.
    void Build(WeaponData& w) {
        gm = AddController();
        GameObject* g = GameObject::Create("Rig");
        g->transform()->setPosition({0, 1.6f, 3});
        gc = g->AddComponent<GameController>();
        // The first two values are the narrowest and widest field of view, the third is the base
        // one: the pinch test meets its limits at 40 and 60, and leaving the scope brings the
        // camera back to 50.
        gc->fovRange = {40, 60, 50};
        gc->cameraDistance = {0.5f, 6, 3};
        gc->rotateAngleVertical = {-10, 30, 0};
        shot = g->AddComponent<GameControlShot>();
        g->AddComponent<GameControlViewImpl>();
        zoom = g->AddComponent<GameControlZoom>();
        fov = g->AddComponent<GameControlFov>();
        rotate = g->AddComponent<GameControlRotate>();
        gm->gameController = gc;
        frame();
        // The weapon is a plain local object, so its OnEnable is called by hand. The stage has to
        // point at the weapon before InitializeWeaponData runs, and play starts only after both.
        w.OnEnable();
        gm->currentStage->mainWeaponData = &w;
        gc->InitializeWeaponData();
        TouchToPlay();
    }
    GameManager* gm = nullptr;
    GameController* gc = nullptr;
    GameControlShot* shot = nullptr;
    GameControlZoom* zoom = nullptr;
    GameControlFov* fov = nullptr;
    GameControlRotate* rotate = nullptr;
};

// At 60 frames a second, 600 shots a minute is one every 6 frames: the presses at frames 0, 6 and
// so on up to 54 fire, which makes 10. At 120 the shots fall on frames 0 and 30; at 60 the second
// would fall on frame 60, just after the loop ends.
TEST_F(RigTest, HoldingTheFireButtonFiresAtTheRateOfFire) {
    struct Case {
        int rateOfFire;
        int shotsInOneSecond;
    };
    for (const Case c : {Case{600, 10}, Case{120, 2}, Case{60, 1}}) {
        SCOPED_TRACE(c.rateOfFire);
        // The world is emptied and the fixture set up again so that a rate starts with no shots
        // counted and no delay left over from the rate before it.
        World::instance().reset();
        SetUp();
        RifleData rifle;
        rifle.rateOfFire = c.rateOfFire;
        Build(rifle);
        for (int i = 0; i < 60; ++i) {
            shot->OnShotButtonPressed();
            frame();
        }
        EXPECT_EQ(shot->shotCount, c.shotsInOneSecond);
        // The button is no longer pressed here, so these frames add no shots; they only let the
        // last cast catch up.
        frames(2);
        EXPECT_EQ(shot->hitTestCount, c.shotsInOneSecond) << "each shot casts one frame later";
    }
}

TEST_F(RigTest, ABoltActionFiresOnReleaseAndNotAgainUntilTheBoltHasCycled) {
    SniperData sniper;
    sniper.isBoltAction = true;
    sniper.rateOfFire = 600;
    // The three parts add up to 1.5 s, or 90 frames. The rate of fire above allows a shot every
    // 0.1 s, so a release refused at 1.4 s can only have been refused by the bolt.
    sniper.boltDelay = {0.5f, 0.5f, 0.5f};
    Build(sniper);
    for (int i = 0; i < 10; ++i) {
        shot->OnShotButtonPressed();
        frame();
    }
    EXPECT_EQ(shot->shotCount, 0) << "held, a bolt action waits for the release";
    shot->OnShotButtonUp();
    EXPECT_EQ(shot->shotCount, 1);
    EXPECT_FALSE(gc->GetRollingBoltAction()->isComplete);
    frames(84);  // 1.4 s: the bolt is still coming back
    shot->OnShotButtonUp();
    EXPECT_EQ(shot->shotCount, 1);
    EXPECT_NE(gc->GetRollingBoltAction()->rollingAngle, Vector3(0, 0, 0));
    // Together with the 84 frames before, this makes 93 frames or 1.55 s, just past the 1.5 s the
    // bolt needs.
    frames(9);
    EXPECT_TRUE(gc->GetRollingBoltAction()->isComplete);
    shot->OnShotButtonUp();
    EXPECT_EQ(shot->shotCount, 2);
}

TEST_F(RigTest, LiftingTheLastFingerLeavesTheScopeButNotWithAMinigun) {
    SniperData sniper;
    Build(sniper);
    input.fingerDown(1, {100, 100});
    frame();
    gc->OnAimButtonDown();
    EXPECT_EQ(gc->DSniperMode(), GameController::SNIPER_MODE_ZOOM);
    EXPECT_EQ(zoom->ZoomIndex(), 0);
    frames(3);
    EXPECT_EQ(gc->DSniperMode(), GameController::SNIPER_MODE_ZOOM) << "the finger is still down";
    // Pausing before the finger lifts separates the two causes: the lift alone must not close the
    // scope while paused, and the first frame after the pause must notice that no finger is left.
    gm->isPaused = true;
    input.fingerUp(1, {100, 100});
    frames(2);
    EXPECT_EQ(gc->DSniperMode(), GameController::SNIPER_MODE_ZOOM) << "paused, the scope stays";
    gm->isPaused = false;
    frame();
    EXPECT_EQ(gc->DSniperMode(), GameController::SNIPER_MODE_NONE);
    EXPECT_EQ(zoom->ZoomIndex(), -1);

    MinigunData minigun;
    gm->currentStage->mainWeaponData = &minigun;
    // No finger has touched the screen since the lift above, so this is the same situation that
    // closed the sniper's scope a moment ago.
    gc->StartMinigunMode();
    frames(3);
    EXPECT_EQ(gc->DSniperMode(), GameController::SNIPER_MODE_ZOOM) << "no finger, and still in the scope";
}

TEST_F(RigTest, ZoomStepsNarrowTheViewAndTheClickPastTheLastLeaves) {
    SniperData sniper;
    // A step is a field of view in degrees and a recoil scale: first 30 degrees at full recoil,
    // then 15 degrees at half.
    sniper.zoomFovList = {{30, 1}, {15, 0.5f}};
    sniper.zoomingDuration = 0.2f;
    Build(sniper);
    // The finger stays down for the whole test; without it the free look would leave the scope by
    // itself and the zoom steps could not be reached.
    input.fingerDown(1, {100, 100});
    frame();
    gc->OnAimButtonDown();
    // The zoom lasts 0.2 s, which is 12 frames, so 20 frames leave it finished with some room.
    frames(20);
    EXPECT_NEAR(Camera::main()->fieldOfView, 30.0f, 1e-3f);
    EXPECT_TRUE(fov->runfovComplete);
    gc->OnSniperZoomButtonClick();
    EXPECT_FALSE(fov->runfovComplete) << "target tracking waits for the zoom";
    frames(20);
    EXPECT_NEAR(Camera::main()->fieldOfView, 15.0f, 1e-3f);
    // With two steps the valid indexes are 0 and 1. This click comes at index 1, so there is no
    // further step and the scope closes.
    gc->OnSniperZoomButtonClick();
    EXPECT_EQ(gc->DSniperMode(), GameController::SNIPER_MODE_NONE);
    frames(20);
    EXPECT_NEAR(Camera::main()->fieldOfView, 50.0f, 1e-3f) << "back to the base field of view";
}

TEST_F(RigTest, APinchBeyondTheLimitActsLessAndSpringsBackWhenTheFingersLift) {
    SniperData sniper;
    Build(sniper);
    Camera* cam = Camera::main();
    // A negative delta widens the view and a positive one narrows it. Only movement away from the
    // allowed range is weakened: from 65, widening by 1 gives 65.5, but narrowing by 1 gives the
    // full step to 64. Below the minimum of 40 it is mirrored: 35 lies half-way through the band,
    // so narrowing by 1 reaches only 34.5.
    struct Case {
        float fov, delta, expected;
    };
    // fovMax 60 with a band of 10: at 65 a widening pinch acts at half strength, at 70 not at all.
    for (const Case c :
         {Case{50, -1, 51}, Case{65, -1, 65.5f}, Case{70, -1, 70}, Case{65, 1, 64}, Case{35, 1, 34.5f}}) {
        // Set directly, so that a case does not start from the result of the one before it.
        cam->fieldOfView = c.fov;
        fov->PinchIncreaseFov(c.delta);
        EXPECT_NEAR(cam->fieldOfView, c.expected, 1e-4f) << "from " << c.fov << " by " << c.delta;
    }
    cam->fieldOfView = 68;
    frame();  // no finger: the free look starts the spring-back
    EXPECT_FALSE(fov->runfovComplete);
    // 18 frames are 0.3 s, enough for the view to settle on the limit of 60 it had overshot by 8,
    // and not on the base of 50.
    frames(18);
    EXPECT_NEAR(cam->fieldOfView, 60.0f, 1e-3f);
}

TEST_F(RigTest, ATurnButtonTurnsExactlyNinetyDegreesAndIgnoresASecondPressMidTurn) {
    SniperData sniper;
    Build(sniper);
    gc->OnLeftButtonClick();
    // Half a second into a 0.9 s turn. If the speed falls evenly from 190 to 10 degrees a second,
    // as in the interpolation test at the end, the angle here is 95 - 25 = 70 degrees, where a
    // constant speed would give only 50.
    frames(30);
    gc->OnLeftButtonClick();  // mid-turn: ignored
    EXPECT_GT(gc->transform()->eulerAngles().y, 60.0f) << "the turn starts fast and slows down";
    // Now at 53 frames or 0.883 s, one frame short of the turn's end at 54.
    frames(23);
    EXPECT_LT(gc->transform()->eulerAngles().y, 90.0f);
    frames(2);  // 0.9 s in all, and a frame
    EXPECT_NEAR(gc->transform()->eulerAngles().y, 90.0f, 1e-3f);
    // A press that had been queued instead of ignored would start a second turn here, and these
    // frames give it time to show.
    frames(30);
    EXPECT_NEAR(gc->transform()->eulerAngles().y, 90.0f, 1e-3f) << "the second press turned nothing";
    gc->OnRightButtonClick();
    frames(60);
    // The difference is taken round the circle, because an angle a hair below zero may be reported
    // as nearly 360.
    EXPECT_NEAR(Mathf::DeltaAngle(0, gc->transform()->eulerAngles().y), 0.0f, 1e-3f);
}

TEST_F(RigTest, ALockGaugeReacquiredHalfWayFillsInHalfTheTimeInRealTimeUnderSlowMotion) {
    SniperData sniper;
    sniper.shotInDelay = 1.0f;
    Build(sniper);
    // A target sphere straight ahead of the camera.
    GameObject* target = GameObject::Create("Target");
    target->transform()->setPosition(Camera::main()->transform()->position() + Vector3{0, 0, 10});
    auto* sphere = target->AddComponent<SphereCollider>();
    sphere->setIsTrigger(true);
    auto* tp = GameObject::Create("Gauge")->AddComponent<TargetProgress>();
    tp->AddTargetCollider(sphere);
    tp->bulletInMagazine = 5;
    // The level is set before the state changes, so the gauge continues from half instead of from
    // empty. Half of a 1 s delay leaves 0.5 s, or 30 frames: the checks below stand at 27 and 33.
    // Counted in slowed game time, 33 frames would add only 0.275 and the lock would not fire.
    tp->lockFill_ = 0.5f;  // drained half-way
    tp->SetTargetState(TargetProgress::TARGET_EXIST);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f) << "slow motion while the lock fills";
    frames(27);  // 0.45 s of real time, 0.225 s of game time
    EXPECT_EQ(shot->shotCount, 0);
    EXPECT_LT(tp->LockFill(), 1.0f);
    frames(6);
    EXPECT_EQ(shot->shotCount, 1) << "full after 0.5 x shotInDelay of real time: the lock fires";
    // Rounds are left, so the gauge goes on to cool down; with an empty magazine it would go to
    // the reload, as the next test shows.
    EXPECT_EQ(tp->targetState, TargetProgress::TARGET_COLD);
    EXPECT_EQ(tp->bulletInMagazine, 4);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

// A target sphere straight ahead of the camera and a tracking gauge that sees it.
TargetProgress* TrackTargetAhead(int bullets) {
    // The target is placed from where the main camera stands at the moment of the call, so call
    // this after Build. It does not follow the camera afterwards.
    GameObject* target = GameObject::Create("Target");
    target->transform()->setPosition(Camera::main()->transform()->position() + Vector3{0, 0, 10});
    auto* sphere = target->AddComponent<SphereCollider>();
    sphere->setIsTrigger(true);
    auto* tp = GameObject::Create("Gauge")->AddComponent<TargetProgress>();
    tp->AddTargetCollider(sphere);
    tp->bulletInMagazine = bullets;
    return tp;
}

TEST_F(RigTest, TheLastBulletReloadsWithTheScopeDownAndRaisesItAgainAfter) {
    SniperData sniper;
    sniper.shotInDelay = 0.2f;
    sniper.reloadDelay = 1.0f;
    sniper.bulletPerMagazine = 5;
    sniper.zoomingDuration = 0.1f;
    Build(sniper);
    // A single round, so that the first lock both fires and empties the magazine.
    TargetProgress* tp = TrackTargetAhead(1);
    gc->targetProgress = tp->gameObject();
    // The finger is held from here to the end. Lifting it would also bring the scope down, and the
    // test could not tell that from the reload doing so.
    input.fingerDown(1, {100, 100});
    frame();
    gc->OnAimButtonDown();
    // The wait is limited to 120 frames, so a lock that never fires ends in a failed assertion and
    // not in an endless loop. The same pattern is used in the rifle test.
    int waited = 0;
    while (shot->shotCount == 0 && waited++ < 120) frame();
    ASSERT_EQ(shot->shotCount, 1) << "the lock fires on its own";
    EXPECT_EQ(tp->bulletInMagazine, 0);
    EXPECT_EQ(tp->targetState, TargetProgress::TARGET_RELOAD);
    EXPECT_EQ(gc->DSniperMode(), GameController::SNIPER_MODE_NONE) << "the scope comes down for the reload";
    frames(54);  // 0.9 s of the 1 s reload
    EXPECT_EQ(tp->targetState, TargetProgress::TARGET_RELOAD);
    EXPECT_EQ(gc->DSniperMode(), GameController::SNIPER_MODE_NONE);
    // 62 frames or 1.03 s after the shot, just past the 1 s reload.
    frames(8);
    EXPECT_EQ(tp->targetState, TargetProgress::TARGET_NONE);
    EXPECT_EQ(tp->bulletInMagazine, 5) << "a full magazine";
    EXPECT_EQ(gc->DSniperMode(), GameController::SNIPER_MODE_ZOOM) << "and the scope up again";
    EXPECT_EQ(zoom->ZoomIndex(), 0);
}

TEST_F(RigTest, RifleTrackingFiresAtTheRateOfFireWhileOnTargetAndReloadsWhenEmpty) {
    RifleData rifle;
    rifle.rateOfFire = 600;
    rifle.bulletPerMagazine = 3;
    rifle.reloadDelay = 0.5f;
    rifle.zoomingDuration = 0.1f;
    Build(rifle);
    TargetProgress* tp = TrackTargetAhead(3);
    gc->targetProgress = tp->gameObject();
    tp->gameObject()->SetActive(false);  // as the rig holds it until the scope goes up
    input.fingerDown(1, {100, 100});
    frames(30);
    EXPECT_EQ(shot->shotCount, 0) << "out of the scope nothing fires";
    gc->OnAimButtonDown();
    int waited = 0;
    while (shot->shotCount == 0 && waited++ < 60) frame();
    ASSERT_EQ(shot->shotCount, 1) << "on target with the zoom done, the rifle fires without a lock";
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "no slow motion in the rifle's tracking";
    // One frame short of the 6 that lie between shots at this rate; the single frame after it must
    // bring the second shot. This fixes the interval from both sides.
    frames(5);
    EXPECT_EQ(shot->shotCount, 1) << "600 a minute: one shot every 0.1 s";
    frame();
    EXPECT_EQ(shot->shotCount, 2);
    frames(6);
    EXPECT_EQ(shot->shotCount, 3);
    EXPECT_EQ(tp->targetState, TargetProgress::TARGET_RELOAD) << "the third was the last";
    // 0.4 s of the 0.5 s reload. The target is still ahead and the scope's finger still down, so
    // only the reload holds the fire back.
    frames(24);
    EXPECT_EQ(shot->shotCount, 3) << "nothing fires while reloading";
    waited = 0;
    while (shot->shotCount == 3 && waited++ < 30) frame();
    EXPECT_EQ(shot->shotCount, 4) << "it goes on after the 0.5 s reload";
    EXPECT_EQ(tp->bulletInMagazine, 2) << "from a full magazine";
}

TEST_F(RigTest, MinigunTrackingFiresOnceTheBarrelSpinsFastAndStopsAsItSlows) {
    MinigunData minigun;
    minigun.rateOfFire = 3000;
    // Far more than the few dozen rounds fired below, so no reload can interrupt the count.
    minigun.bulletPerMagazine = 300;
    minigun.shotOutTolerance = 0;
    AddCharacter("Aside", {30, 0, 0}, 100);  // one left alive: no shot is the stage's last
    Build(minigun);
    WeaponManager::Initialize();
    WeaponManager* wm = WeaponManager::Instance();
    ASSERT_NE(wm, nullptr);
    auto* barrel = GameObject::Create("MinigunFPS")->AddComponent<MinigunWeapon>();  // 0 to 900 deg/s
    wm->minigun = barrel;
    TargetProgress* tp = TrackTargetAhead(300);
    gc->targetProgress = tp->gameObject();
    frames(20);  // 0.33 s: spun up to 400 of the 450 degrees a second it fires at
    EXPECT_EQ(shot->shotCount, 0);
    EXPECT_TRUE(barrel->Targeting());
    // The barrel gained 400 degrees a second in 0.33 s, so it passes 450 after about 0.375 s,
    // between frames 22 and 23. At 26 frames it must have fired.
    frames(6);
    EXPECT_GT(shot->shotCount, 0) << "past half speed it fires by itself";
    frames(60);
    const int held = shot->shotCount;
    // A delay of 0.02 s is longer than one frame of 0.0167 s, so a shot has to wait for the second
    // frame. About 63 frames after the first shot that gives some 32 shots; the tolerance of 2
    // allows for where the first one falls.
    EXPECT_NEAR(held, 33, 2) << "0.02 s between shots at 60 frames a second: every other frame";
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "no slow motion for the minigun";
    // A copy is walked because removing a target changes colliderList itself, which would upset a
    // loop running over it.
    const std::vector<Ref<SphereCollider>> targets = tp->colliderList;
    for (const auto& c : targets) tp->RemoveTargetCollider(c.get());
    frames(30);  // the barrel slows from 900 at 600 deg/s: still above half speed
    EXPECT_FALSE(barrel->Targeting());
    EXPECT_GT(shot->shotCount, held) << "the spinning barrel fires on";
    // From 900, losing 600 a second, the barrel falls to 450 after 0.75 s or 45 frames. The first
    // 30 frames leave it at 600 and still firing; these 30 carry it past the limit, so the count
    // taken next must not change any more.
    frames(30);
    const int stopped = shot->shotCount;
    frames(30);
    EXPECT_EQ(shot->shotCount, stopped) << "below half speed it stops";
}

TEST_F(RigTest, TheBonusWeaponTakesOverTheRecoilAndTheMagazine) {
    SniperData sniper;
    sniper.bulletPerMagazine = 5;
    sniper.pitchRange = {4, 6};
    Build(sniper);
    WeaponManager::Initialize();
    TargetProgress* tp = TrackTargetAhead(5);
    gc->targetProgress = tp->gameObject();
    WeaponManager* wm = WeaponManager::Instance();
    ASSERT_NE(wm, nullptr);
    wm->ChangeBonusWeapon();  // none on this stage: nothing changes
    EXPECT_EQ(wm->CurrentSlot(), WeaponManager::WEAPON_MAIN);
    EXPECT_EQ(GameManager::CurrentWeapon(), &sniper);

    RocketLauncherData rocket;
    rocket.bulletPerMagazine = 1;
    // Chosen to differ from the sniper's 4 to 6, so the recoil check below can tell whose range is
    // in use.
    rocket.pitchRange = {8, 10};
    rocket.OnEnable();
    gm->currentStage->bonusWeaponData = &rocket;
    // Neither the sniper's full 5 nor the rocket's 1, so a magazine that was left alone or
    // refilled from the wrong weapon would show.
    tp->bulletInMagazine = 2;  // three of the sniper's shots gone
    wm->ChangeBonusWeapon();
    EXPECT_EQ(wm->CurrentSlot(), WeaponManager::WEAPON_BONUS);
    EXPECT_EQ(GameManager::CurrentWeapon(), &rocket);
    EXPECT_EQ(tp->bulletInMagazine, 1) << "the bonus weapon's own full magazine";
    EXPECT_EQ(gc->GetGameRecoil()->pitchMinMax, Vector2(8, 10)) << "and its recoil";
}

TEST_F(RigTest, TheRocketsBlastIsCentredOnTheAimPointOncePerCollision) {
    RocketLauncherData rocket;
    rocket.damage = 10;
    rocket.damageRadius = 2;
    Enemy* inside = AddCharacter("Inside", {0, 0, 21.5f}, 100);  // 1.5 from the aim point
    Enemy* outside = AddCharacter("Outside", {0, 0, 25}, 100);
    // The rocket has to be the stage's current weapon, and not just a local record, for its damage
    // and radius to apply to the blasts. One blast costs 10 health within 2 units; the outer enemy
    // stands 5 away.
    Build(rocket);
    GameObject* tracer = GameObject::Create("Tracer");
    auto* launcher = tracer->AddComponent<LauncherProjectile>();
    launcher->hitPos = {0, 0, 20};
    for (int i = 0; i < 3; ++i) launcher->OnParticleCollision(nullptr);
    EXPECT_EQ(inside->health, 70) << "three collisions, three blasts";
    EXPECT_EQ(outside->health, 100);
    launcher->hitPos = {0, 0, 0};
    launcher->OnParticleCollision(nullptr);
    EXPECT_EQ(inside->health, 70) << "no aim point, no blast";
}

TEST_F(RigTest, RecoilKicksScaleWithTheZoomStepAndAZeroKickStaysFinite) {
    GameRecoil recoil;
    SniperData w;
    // Equal ends leave nothing to chance: the kick is exactly 4 degrees, straight up, and lasts
    // 0.05 s. Upward is negative x, so a scale of 0.5 gives -2.
    w.pitchRange = {4, 4};
    w.yawRange = {0, 0};
    w.timeRange = {0.05f, 0.05f};
    recoil.Initialize(&w);
    GameObject* host = GameObject::Create("Host");
    auto* b = host->AddComponent<GameControlShot>();
    recoil.OnShot(b, 0.5f);
    frames(6);  // the kick's 0.05 s are over; nothing returns it without a camera to apply
    EXPECT_NEAR(recoil.recoilAngle.x, -2.0f, 1e-4f) << "a step scale of 0.5 halves the 4 degree kick upward";
    EXPECT_NEAR(recoil.recoilAngle.y, 0.0f, 1e-4f);

    GameRecoil still;
    // With no kick at all, a division by its size would give NaN or infinity, and such a value
    // would stay in the recoil from then on. The finite checks below guard against that.
    w.pitchRange = {0, 0};
    still.Initialize(&w);
    still.OnShot(b, 1.0f);
    frames(6);
    still.UpdateRecoil(nullptr);
    EXPECT_TRUE(std::isfinite(still.recoilCurrent));
    EXPECT_TRUE(std::isfinite(still.recoilBase.x));
    EXPECT_EQ(still.recoilAngle, Vector3(0, 0, 0));
}

// The mean speed is 90 / 0.9 = 100. Starting at 190 and slowing evenly to 10 averages 100 again,
// which is why the value still arrives on time although the requested acceleration was cut down.
TEST(InterpolationFloatTest, AnAccelerationAboveTheBoundIsHeldAtNinetyPercentAndArrivesOnTime) {
    IncreaseInterpolationFloat f;
    f.fValue = 0;
    f.SetTarget(90);
    // The lowest float asks for the strongest slowing possible, so the bound must take effect.
    f.SetDuration(0.9f, std::numeric_limits<float>::lowest());
    EXPECT_NEAR(f.fSpeed, 190.0f, 1e-3f) << "1.9 times the mean speed of 100";
    EXPECT_NEAR(f.incSpeed->fTarget, 10.0f, 1e-3f) << "slowing to 0.1 times";

    InterpolationFloat same;
    same.fValue = 3;
    same.SetTarget(3);
    same.Update();
    EXPECT_TRUE(same.IsComplete()) << "a target equal to the value completes on the next update";
}

}  // namespace
