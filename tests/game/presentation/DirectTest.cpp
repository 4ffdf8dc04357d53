// The last-shot chase, the failed-climb glide and the victory finale, on the small stage built
// in code (a controller with its HUD) with the shipped projectile and avatar.

#include "game/stage/StageFixture.h"

#include "engine/anim/Animator.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/platform/services/PlayerPrefs.h"
#include "engine/render/ImageFilters.h"
#include "engine/render/ParticleSimulation.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Prefabs.h"
#include "engine/tween/Tween.h"
#include "game/GameTypes.h"
#include "game/presentation/ComfortOptions.h"
#include "game/presentation/DirectManager.h"
#include "game/presentation/GameEffect.h"
#include "game/presentation/LastDanceManager.h"
#include "game/world/FlyPathRoute.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <cmath>

namespace {

using namespace engine;

// A character that notes when the chase triggers it and how far the projectile was then.
class Probe : public Enemy {
public:
    // The two lists run side by side, one entry for each trigger, except that a distance is added
    // only while a projectile exists. The tests therefore check the sizes before reading them.
    std::vector<float> passes;
    std::vector<float> distances;
    // Does not pass the hit on to Enemy, so being triggered changes nothing about the character
    // but these lists.
    void OnTriggerHit(const HitData&) override {
        passes.push_back(Time::time());
        if (auto* p = FindObjectOfType<ParticleCollisionInstance>())
            distances.push_back(glm::length(p->transform()->position() - transform()->position()));
    }
};

// Adds to the base stage a DirectManager with the shipped projectile. Tests place their characters
// first and call Playing() afterwards, then start the sequence and step frames until it ends.
class DirectTest : public stagetest::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        RegisterGameTypes();
        ParticleSimulation::install();
        Resources::setRoot(SNIPER_ASSETS_DIR);
        Prefabs::Clear();
        PlayerPrefs::Unload();
        // Reduced motion is a stored preference, so it is deleted before and after each test.
        // Otherwise the test that turns it on would shorten the chase in the others.
        PlayerPrefs::DeleteKey(ComfortOptions::kReduceMotion);
        direct = GameObject::Create("Direct")->AddComponent<DirectManager>();
        direct->projectilePrefab = Prefabs::Get("fx/last_bullet");
    }
    void TearDown() override {
        PlayerPrefs::DeleteKey(ComfortOptions::kReduceMotion);
        StageTest::TearDown();
        PlayerPrefs::Unload();
    }
    // The controller, initialised and past its touch to play.
    GameManager* Playing() {
        GameManager* gm = AddController();
        frame();
        TouchToPlay();
        return gm;
    }
    // Aims at the character's own position and names it as the one hit. The other fields keep
    // their defaults.
    HitData HitAt(Actor* a) {
        HitData h;
        h.point = a->transform()->position();
        h.actor = a;
        return h;
    }
    DirectManager* direct = nullptr;
};

TEST_F(DirectTest, TheChaseTriggersTheNearerCharactersAsTheProjectilePassesAndSlowsDownOnce) {
    Probe* a = AddCharacter<Probe>("Near", {0, 0, 10}, 10);
    Probe* b = AddCharacter<Probe>("Beside", {0.2f, 0, 10}, 10);
    Probe* c = AddCharacter<Probe>("Far", {0, 0, 30}, 10);
    GameManager* gm = Playing();
    Camera* cam = Camera::main();
    cam->transform()->setPosition({0, 0.5f, 0});
    int calls = 0;
    HitData received;
    EXPECT_FALSE(DirectManager::IsLastDirect);
    // The callback writes to locals of this test, which is sound because the loop below waits for
    // the chase to end before they go out of scope.
    direct->Active({a, b, c}, cam, HitAt(c), [&](const HitData& h) {
        ++calls;
        received = h;
        EXPECT_TRUE(DirectManager::IsLastDirect) << "still set while the callback runs";
    });
    EXPECT_TRUE(DirectManager::IsLastDirect);
    EXPECT_TRUE(gm->isPaused) << "direct mode pauses play";
    EXPECT_EQ(cam->transform()->parent(), nullptr) << "the camera leaves its rig";
    EXPECT_FLOAT_EQ(cam->nearClipPlane, 0.01f);
    frames(3);
    EXPECT_TRUE(gm->mangaFlashFilter && gm->mangaFlashFilter->enabled());
    EXPECT_TRUE(gm->radialBlurFilter && gm->radialBlurFilter->enabled());

    // Gives up after 480 frames, so a chase that does not end fails the next check and does not
    // hang the test.
    for (int i = 0; i < 60 * 8 && DirectManager::IsLastDirect; ++i) frame();
    EXPECT_FALSE(DirectManager::IsLastDirect);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(received.point, c->transform()->position());
    ASSERT_EQ(a->passes.size(), 1u);
    ASSERT_EQ(b->passes.size(), 1u);
    EXPECT_TRUE(c->passes.empty()) << "the farthest is left to the shot's outcome";
    for (Probe* p : {a, b}) {
        ASSERT_EQ(p->distances.size(), 1u);
        EXPECT_LT(p->distances[0], 3.0f);
        EXPECT_GT(p->distances[0], 2.0f) << "triggered as it comes within 3, not later";
    }
    // The two near characters stand 0.2 apart and are passed at almost the same moment. Starting
    // the slow motion again for the second one would make this 2.
    EXPECT_EQ(direct->slowMotions, 1) << "the second pass falls in the running slow second";
    // The flight takes 1.5 s at full speed. In a slow second at a hundredth of the speed it gains
    // only 0.01 s, so the chase grows by about 0.99 s, and 0.9 leaves room for frame steps.
    EXPECT_GT(direct->chaseFrameTime, 1.5f + 0.9f) << "a second at a hundredth of the speed";
    EXPECT_FALSE(gm->mangaFlashFilter->enabled());
    EXPECT_FALSE(gm->radialBlurFilter->enabled());
    // The hit point is at z = 30, and 30 - 2.5 = 27.5.
    EXPECT_NEAR(glm::length(cam->transform()->position() - Vector3(0, 0, 27.5f)), 0.0f, 0.6f)
        << "the camera stops 2.5 short of the hit point";
}

TEST_F(DirectTest, AChaseWithOneCharacterLastsItsMoveTimeOrHalfASecondWithReducedMotion) {
    struct Case {
        bool reduce;
        float seconds;
    };
    for (const Case k : {Case{false, 1.5f}, Case{true, 0.5f}}) {
        SCOPED_TRACE(k.reduce ? "reduced motion" : "as designed");
        // Both cases run in one test, so the world is taken down and built anew for each. SetUp
        // also replaces `direct`, which would otherwise point into the old world.
        TearDown();
        SetUp();
        ComfortOptions::SetReduceMotion(k.reduce);
        Probe* only = AddCharacter<Probe>("Only", {0, 0, 20}, 10);
        Playing();
        Camera* cam = Camera::main();
        // A chase without a callback is allowed.
        direct->Active({only}, cam, HitAt(only), nullptr);
        frame();
        // The shake is a tween on the camera, so asking whether one is running shows whether the
        // shake started.
        EXPECT_EQ(Tween::IsTweening(cam->transform()), !k.reduce) << "the camera shakes only as designed";
        int frameCount = 1;
        while (DirectManager::IsLastDirect && frameCount < 600) {
            frame();
            ++frameCount;
        }
        // The only character is also the farthest, so nothing is triggered on the way and no slow
        // motion is added to the times measured below.
        EXPECT_TRUE(only->passes.empty());
        EXPECT_EQ(direct->slowMotions, 0);
        // The chase runs while f <= time: the first frame after it passes `seconds` ends it.
        EXPECT_NEAR(direct->chaseFrameTime, k.seconds, 1.5f / 60.0f);
    }
}

// With nobody to chase, the sequence must still clear its flag and call back, or a caller waiting
// for either would wait for good.
TEST_F(DirectTest, AnEmptyChaseEndsAtOnceAndStillRunsItsCallback) {
    Playing();
    int calls = 0;
    direct->Active({}, Camera::main(), HitData{}, [&](const HitData&) { ++calls; });
    frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(DirectManager::IsLastDirect);
}

TEST_F(DirectTest, AFailedClimbEndsTheStageOneFrameAfterTheGlide) {
    Enemy* climber = AddCharacter("Climber", {0, 3, 15}, 10);
    GameManager* gm = Playing();
    Camera* cam = Camera::main();
    direct->ActiveFailedDirect(cam, climber);
    EXPECT_TRUE(gm->isPaused);
    EXPECT_FALSE(DirectManager::IsLastDirect) << "a failed direct is not a last direct";
    // 3.25 s of 1/60 s frames: the glide's last step runs when f first passes 3.25 (frame 196),
    // the rule one frame later.
    frames(196);
    EXPECT_FALSE(gm->IsGameFinished);
    // After 198 frames the rule has had its one frame, and one more to spare.
    frames(2);
    EXPECT_TRUE(gm->IsGameFinished);
    // A climber without a head is measured from its own position.
    const Vector3 head = climber->Head() ? climber->Head()->position() : climber->transform()->position();
    EXPECT_LT(glm::length(cam->transform()->position() - head), 3.0f) << "close to the climber's head";
}

TEST_F(DirectTest, TheFinaleDancesOnePointSixSecondsAfterItStarts) {
    // The dance is taken from the player's saved choice, and the name set here must come back in
    // `dancePlayed` and in the animator below.
    LocalFile::Instance()->inventorySaveData.selectDance = "Salsa";
    GameObject* avatar = Instantiate(Prefabs::Get("characters/player_avatar"));
    auto* dance = GameObject::Create("Dance")->AddComponent<LastDanceManager>();
    frame();
    // The last check reads this spot's children, so the avatar must have one to begin with.
    ASSERT_NE(avatar->GetComponentInChildren<AttackWeaponSpot>(), nullptr);
    EXPECT_FALSE(dance->IsLastDance());
    dance->Active(avatar, Camera::main());
    EXPECT_TRUE(dance->IsLastDance());
    int n = 0;
    // Counts the frames until the dance starts, with a limit of 400 so that a finale that hangs
    // ends the test. 1.6 s is 96 frames, and the checks below accept up to two more.
    while (dance->IsLastDance() && n < 400) {
        frame();
        ++n;
        if (n == 80) {
            EXPECT_TRUE(dance->IsLastDance()) << "still turning at 1.33 s";
        }
    }
    const float seconds = static_cast<float>(n) / 60.0f;
    EXPECT_GE(seconds, 1.6f - 1e-3f);
    EXPECT_LE(seconds, 1.6f + 2.0f / 60.0f + 1e-3f);
    EXPECT_EQ(dance->dancePlayed, "Salsa");
    Animator* anim = avatar->GetComponentInChildren<Animator>();
    // One more frame lets the animator act on the request to play before its state is read.
    frame();
    const AnimatorStateInfo next = anim->GetNextAnimatorStateInfo(0);
    const AnimatorStateInfo now = anim->GetCurrentAnimatorStateInfo(0);
    // The dance may still be blending in, in which case it is the next state, or it may already be
    // the current one.
    EXPECT_TRUE(next.name == "Salsa" || now.name == "Salsa");
    GameObject* spot = avatar->GetComponentInChildren<AttackWeaponSpot>()->gameObject();
    EXPECT_EQ(spot->transform()->childCount(), 0) << "the weapon is dropped";
}

}  // namespace
