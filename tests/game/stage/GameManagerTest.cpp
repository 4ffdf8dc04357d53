// The stage controller: its end rules, the spawner, the time limit, berserk and the advance to
// the next stage, played on a stage built in code.

#include "StageFixture.h"

#include "engine/render/CameraTweens.h"
#include "engine/tween/TweenSystem.h"

#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Platform.h"
#include "game/presentation/SimpleTargetIndicator.h"
#include "game/world/DropObject.h"
#include "game/world/MovePath.h"

#include <unistd.h>

#include <filesystem>

namespace stagetest {
namespace {

// The fixture saves scene stage 2, which is the Stage_B row. AddController only builds the
// objects; the selection and the hiding happen in the first frame, so the checks must come after
// it.
TEST_F(StageTest, InitialisationSelectsTheSavedStageAndHidesLateActors) {
    Enemy* early = AddCharacter("Early", {0, 0, 20}, 10, /*immediately=*/true);
    Enemy* late = AddCharacter("Late", {2, 0, 20}, 10, /*immediately=*/false, 1.0f);
    NPC* vip = AddCharacter<NPC>("Vip", {-2, 0, 20}, 10);
    GameManager* gm = AddController();
    frame();

    EXPECT_EQ(gm->currentStage.get(), StageNamed("Stage_B"));
    EXPECT_FALSE(StageNamed("Stage_A")->gameObject()->activeSelf());
    EXPECT_TRUE(StageNamed("Stage_B")->gameObject()->activeSelf());
    ASSERT_EQ(gm->actors.size(), 3u);
    // The NPC was created last, so finding it in front shows that the list is ordered by kind and
    // not by creation.
    EXPECT_EQ(gm->actors.front().get(), vip) << "NPCs stand first";
    EXPECT_EQ(gm->enemys.size(), 2u);
    EXPECT_TRUE(early->gameObject()->activeSelf());
    EXPECT_FALSE(late->gameObject()->activeSelf());
    EXPECT_EQ(gm->UI.get(), hud);
    EXPECT_TRUE(hud->introShown);
    EXPECT_FALSE(gm->isFirstTouch);
}

TEST_F(StageTest, ActorsSpawnOnTheirDelaysCountedFromTheFirstTouch) {
    Enemy* soon = AddCharacter("Soon", {0, 0, 20}, 10, false, 0.5f);
    Enemy* later = AddCharacter("Later", {2, 0, 20}, 10, false, 1.0f);
    GameManager* gm = AddController();
    frames(120);  // two seconds of intro spawn nothing
    EXPECT_FALSE(soon->gameObject()->activeSelf());
    EXPECT_FALSE(later->gameObject()->activeSelf());

    TouchToPlay();
    ASSERT_TRUE(gm->isFirstTouch);
    EXPECT_FALSE(hud->introShown);
    struct Step {
        int frames;
        bool soon, later;
    };
    // The steps add up. At 60 frames a second, 20 frames are about 0.33 s, 35 are 0.58 s and 65
    // are 1.08 s, which puts the checks on both sides of the 0.5 s and 1.0 s delays. The two
    // frames inside TouchToPlay add too little to cross either limit.
    for (const Step& s : {Step{20, false, false}, Step{15, true, false}, Step{30, true, true}}) {
        frames(s.frames);
        EXPECT_EQ(soon->gameObject()->activeSelf(), s.soon) << "at t=" << soon->currentSpawnTime;
        EXPECT_EQ(later->gameObject()->activeSelf(), s.later) << "at t=" << later->currentSpawnTime;
    }
}

TEST_F(StageTest, TutorialMarkersStartOnlyOnTheVeryFirstStage) {
    struct Case {
        int rank, scene, markers;
    };
    // Both numbers must be 1 for the markers to start, one for each of the two enemies. The other
    // cases raise one number at a time.
    for (const Case c : {Case{1, 1, 2}, Case{2, 1, 0}, Case{1, 2, 0}}) {
        // Each case needs a fresh world, so the fixture is torn down and rebuilt by hand. The
        // saved numbers are then changed before the controller's first frame reads them.
        TearDown();
        SetUp();
        LocalFile::Instance()->StageSaveData.rankStage = c.rank;
        LocalFile::Instance()->StageSaveData.sceneStage = c.scene;
        AddCharacter("A", {0, 0, 20}, 10);
        AddCharacter("B", {2, 0, 20}, 10);
        GameManager* gm = AddController();
        auto* markers = hud->gameObject()->AddComponent<SimpleTargetIndicator>();
        hud->simpleTargetIndicator = markers;
        frame();
        TouchToPlay();
        EXPECT_TRUE(gm->isFirstTouch);
        EXPECT_EQ(markers->targetsStarted, c.markers) << "rank " << c.rank << " scene " << c.scene;
    }
}

TEST_F(StageTest, TheStageIsWonWhenTheLastEnemyDies) {
    Enemy* a = AddCharacter("A", {0, 0, 20}, 10);
    Enemy* b = AddCharacter("B", {3, 0, 20}, 10);
    AddCharacter<NPC>("Vip", {-3, 0, 20}, 10);
    GameManager* gm = AddController();
    frame();
    TouchToPlay();

    // Damage 50 against health 10 kills with one body shot. The living NPC does not hold up the
    // win, since only enemies have to die.
    ShootBody(gm, a, 50);
    EXPECT_FALSE(a->IsLive());
    EXPECT_FALSE(gm->IsGameFinished) << "one enemy is still alive";
    EXPECT_TRUE(gm->IsLastTarget(b));

    ShootBody(gm, b, 50);
    EXPECT_TRUE(gm->IsGameFinished);
    EXPECT_TRUE(gm->isPaused);
    // 150 frames are 2.5 s, enough to outlast the wait before the result is shown.
    frames(150);  // the finish waits 2 s after the (absent) dance
    EXPECT_EQ(hud->resultShown, 1);
}

// A zoom still running when the stage ends must not keep narrowing the view of the finish.
TEST_F(StageTest, TheFinishStopsARunningFieldOfViewTween) {
    TweenSystem::install();
    Enemy* e = AddCharacter("E", {0, 0, 20}, 10);
    GameManager* gm = AddController();
    frame();
    TouchToPlay();
    Camera* cam = Camera::main();
    // The zoom heads from 60 towards 10 over 30 s, so it is still far from done when the kill ends
    // the stage.
    cam->fieldOfView = 60;
    (void)DOFieldOfView(cam, 10, 30.0f);
    ShootBody(gm, e, 50);
    ASSERT_TRUE(gm->IsGameFinished);
    frames(150);
    const float atFinish = cam->fieldOfView;
    EXPECT_GT(atFinish, 40);
    // Two more seconds would move a running tween visibly, so an unchanged value is what proves
    // that it was stopped.
    frames(120);
    EXPECT_EQ(cam->fieldOfView, atFinish);
}

TEST_F(StageTest, AHeadShotDoublesTheDamage) {
    Enemy* a = AddCharacter("A", {0, 0, 20}, 30);
    GameManager* gm = AddController();
    frame();
    TouchToPlay();
    // The head sphere spans heights 0.9 to 1.3, while the capsule, 1.6 high around the origin,
    // ends at 0.8. A ray at 1.1 can therefore meet only the head, and health goes from 30 to 10.
    Shoot(gm, {0, 1.1f, 10}, {0, 0, 1}, 10);  // through the head sphere first
    EXPECT_EQ(a->health, 10) << "the head sphere doubles 10 to 20; the ray passes above the body";
}

// The VIP's death is applied before the enemy's, so the first case checks that a later clean-up of
// enemies cannot rescue a failed stage.
struct EndCase {
    const char* name;
    bool vipDiesFirst;  // by an explosion that ignores the NPC flag only for dead NPCs
    bool enemiesDie;
    bool success;
};

TEST_F(StageTest, AnyDeadVipFailsTheStageEvenWhenEveryEnemyDies) {
    const EndCase cases[] = {
        {"vip first", true, true, false},
        {"vip alone", true, false, false},
        {"enemies only", false, true, true},
    };
    for (const EndCase& c : cases) {
        TearDown();
        SetUp();
        Enemy* e = AddCharacter("E", {0, 0, 20}, 10);
        NPC* vip = AddCharacter<NPC>("Vip", {-20, 0, 20}, 10);
        GameManager* gm = AddController();
        frame();
        TouchToPlay();
        // The blast has radius 1 and the enemy stands 20 away, so only the VIP is hurt.
        if (c.vipDiesFirst) gm->ExplosionDamage(nullptr, vip->transform()->position(), 1.0f, 100, false);
        if (c.enemiesDie) ShootBody(gm, e, 50);
        frames(150);
        EXPECT_TRUE(gm->IsGameFinished) << c.name;
        // resultShown rises only for a win, so 0 together with IsGameFinished means the stage
        // ended in failure.
        EXPECT_EQ(hud->resultShown, c.success ? 1 : 0) << c.name;
    }
}

TEST_F(StageTest, AStageWithoutEnemiesIsWonOnTheFirstCheck) {
    GameManager* gm = AddController();
    frame();
    // No kill happens here to trigger the check, so the test calls it directly. With no enemies
    // left to find alive, the rule counts as met.
    gm->CheckGameEndRule(GameManager::GameEndRuleType::CheckAllEnemy);
    EXPECT_TRUE(gm->IsGameFinished);
    frames(150);
    EXPECT_EQ(hud->resultShown, 1);
}

TEST_F(StageTest, TheTimeLimitEndsThePlayEvenWhilePaused) {
    struct Case {
        float playTime;
        bool finished;
    };
    // Zero and negative times mean no limit. A limit of 1 s runs out within the 70 frames below,
    // which last about 1.17 s.
    for (const Case c : {Case{1.0f, true}, Case{0.0f, false}, Case{-1.0f, false}}) {
        TearDown();
        SetUp();
        AddCharacter("E", {0, 0, 20}, 10);
        // The limit is set before the controller's first frame, so the stage already has it when
        // play begins.
        StageNamed("Stage_B")->playTime = c.playTime;
        GameManager* gm = AddController();
        frame();
        TouchToPlay();
        gm->SetPaused(true);
        frames(70);
        EXPECT_EQ(gm->IsGameFinished, c.finished) << "playTime " << c.playTime;
        if (c.finished) {
            frames(5);
            EXPECT_EQ(hud->resultShown, 0);
        }
    }
}

TEST_F(StageTest, TheFirstStageEndWins) {
    Enemy* e = AddCharacter("E", {0, 0, 20}, 10);
    GameManager* gm = AddController();
    frame();
    TouchToPlay();
    // This end is a failure. Once it is recorded, the kill that follows would meet the win rule
    // but must not replace it.
    gm->CheckGameEndRule(GameManager::GameEndRuleType::EnemyGole);
    ShootBody(gm, e, 50);
    frames(150);
    EXPECT_EQ(hud->resultShown, 0) << "the later kill does not turn the failure into a win";
}

TEST_F(StageTest, TheSecondEmptyShotMakesFreeEnemiesTwiceAsFast) {
    Enemy* free = AddCharacter("Free", {0, 0, 20}, 10);
    Enemy* onPath = AddCharacter("OnPath", {3, 0, 20}, 10);
    // Having a MovePath is what sets this enemy apart from the free one. Both start at 1.5, so any
    // difference in speed comes from the path alone.
    onPath->gameObject()->AddComponent<MovePath>();
    free->speed = onPath->speed = 1.5f;
    GameManager* gm = AddController();
    frame();
    TouchToPlay();

    // The speed doubles once, at the second miss: 1.5 becomes 3.0. A third miss leaves it at 3.0
    // and does not make it 6.0.
    const float expected[] = {1.5f, 3.0f, 3.0f};  // after the first, second and third miss
    for (float speed : expected) {
        Shoot(gm, {0, 50, 0}, {0, 1, 0}, 10);  // up into the empty sky
        EXPECT_FLOAT_EQ(free->speed, speed);
        EXPECT_FLOAT_EQ(onPath->speed, 1.5f);
    }
    EXPECT_TRUE(gm->IsBerserkMode());
}

TEST_F(StageTest, NextStageWrapsTheSceneStageAfterTheLastRow) {
    // The advance writes the stage save at once, so it needs a data folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("stage-test-" + std::to_string(::getpid()));
    // The call returns a value only on failure. The process id in the folder name keeps test runs
    // at the same time from sharing a save.
    ASSERT_FALSE(Platform::usePersistentDataPath(dir).has_value());
    struct Case {
        int scene, rank;
        int nextScene, nextRank;
    };
    // The table has three rows, so scene 3 goes back to 1. The rank has no such wrap and keeps
    // growing: 5 becomes 6 although there are only three stages.
    for (const Case c : {Case{1, 1, 2, 2}, Case{2, 5, 3, 6}, Case{3, 3, 1, 4}}) {
        TearDown();
        SetUp();
        LocalFile::Instance()->StageSaveDataSave();  // a saved game exists
        LocalFile::Instance()->StageSaveData.sceneStage = c.scene;
        LocalFile::Instance()->StageSaveData.rankStage = c.rank;
        GameManager* gm = AddController();
        frame();
        gm->NextStage();
        StageManager* sm = StageManager::Instance();
        // The running StageManager and the save data must both advance, or the next load would
        // pick a different stage from the one just chosen.
        EXPECT_EQ(sm->sceneStage, c.nextScene) << c.scene;
        EXPECT_EQ(sm->rankStage, c.nextRank) << c.scene;
        EXPECT_EQ(LocalFile::Instance()->StageSaveData.sceneStage, c.nextScene);
        EXPECT_EQ(LocalFile::Instance()->StageSaveData.rankStage, c.nextRank);
        EXPECT_EQ(gm->sceneSyncer->GetComponent<SceneSyncer>()->lastRequested, "Sandbox");
        EXPECT_EQ(LocalFile::Instance()->currentStageCount, 1);
    }
    std::filesystem::remove_all(dir);
}

// Counts the blasts that reach it.
class BlastCounter : public StaticObject {
public:
    int blasts = 0;
    // A null hit is how a blast is told from a shot, so calls that carry hit data are not counted.
    void OnTriggerHit(const HitData* hit) override {
        if (!hit) ++blasts;
    }
};

TEST_F(StageTest, ExplosionsReachActorsByTheirRadiusAndObjectsStrictlyInside) {
    Enemy* near = AddCharacter("Near", {0, 0, 20}, 10);  // capsule radius 0.4
    Enemy* far = AddCharacter("Far", {3.5f, 0, 20}, 10);
    auto addCounter = [](const char* name, Vector3 p) {
        GameObject* g = GameObject::Create(name);
        g->setTag("StaticObject");
        g->transform()->setPosition(p);
        return g->AddComponent<BlastCounter>();
    };
    // Objects are measured from their position, without the body radius that actors get. Inside is
    // 1.9 from the centre and is reached; OnEdge is exactly 2.0 away and is not.
    BlastCounter* inside = addCounter("Inside", {3.0f, 0, 21.9f});
    BlastCounter* onEdge = addCounter("OnEdge", {3.0f, 0, 18.0f});
    BlastCounter* self = addCounter("Self", {3.0f, 0, 20.0f});
    GameManager* gm = AddController();
    frame();
    ASSERT_EQ(gm->staticObjs.size(), 3u);

    // 0.5 from Far (within 2 + 0.4), 3 from Near (beyond it).
    gm->ExplosionDamage(self, {3.0f, 0, 20}, 2.0f, 100, false);
    EXPECT_TRUE(near->IsLive());
    EXPECT_FALSE(far->IsLive());
    EXPECT_EQ(inside->blasts, 1);
    EXPECT_EQ(onEdge->blasts, 0) << "exactly at the radius is outside";
    EXPECT_EQ(self->blasts, 0) << "the exploding object is skipped";
}

// An enemy still waiting to spawn is not in the world: a blast over its spot leaves it to appear later.
TEST_F(StageTest, ABlastSparesAnActorThatHasNotSpawnedYet) {
    Enemy* waiting = AddCharacter("Waiting", {0, 0, 20}, 10, false, 1.0f);
    Enemy* present = AddCharacter("Present", {0.5f, 0, 20}, 10);
    GameManager* gm = AddController();
    frame();
    TouchToPlay();
    ASSERT_FALSE(waiting->gameObject()->activeInHierarchy());
    // The blast is centred on the waiting enemy itself. Present, 0.5 away, dies, which shows that
    // the blast had its effect and that Waiting was left out on purpose.
    gm->ExplosionDamage(nullptr, {0, 0, 20}, 2.0f, 100, false);
    EXPECT_FALSE(present->IsLive());
    EXPECT_TRUE(waiting->IsLive());
    EXPECT_FALSE(gm->IsGameFinished) << "the waiting enemy is still to be beaten";
    // 90 frames are 1.5 s, past the 1 s spawn delay.
    frames(90);
    EXPECT_TRUE(waiting->gameObject()->activeInHierarchy()) << "it spawns as planned";
    EXPECT_TRUE(waiting->IsLive());
}

TEST_F(StageTest, GetNearNpcTakesTheNearestLiveOne) {
    Enemy* e = AddCharacter("E", {0, 0, 0}, 10);
    NPC* a = AddCharacter<NPC>("A", {5, 0, 0}, 10);
    NPC* b = AddCharacter<NPC>("B", {2, 0, 0}, 10);
    GameManager* gm = AddController();
    frame();
    EXPECT_EQ(gm->GetNearNPC(e), b);
    // Setting health directly skips the death handling, so the search must look at the live state
    // on each call. With B gone the answer moves from distance 2 to distance 5, and then to null.
    b->health = 0;
    EXPECT_EQ(gm->GetNearNPC(e), a);
    a->health = 0;
    EXPECT_EQ(gm->GetNearNPC(e), nullptr);
}

}  // namespace
}  // namespace stagetest

namespace {

using namespace engine;
// A derived fixture gives this test its own suite name while keeping the same stage setup.
class CargoTest : public stagetest::StageTest {};

// A physics crate that crushes the last enemy ends the stage, as a shot or a blast would.
TEST_F(CargoTest, ACargoThatCrushesTheLastEnemyWinsTheStage) {
    Enemy* e = AddCharacter("E", {0, 0, 20}, 10);
    GameManager* gm = AddController();
    frame();
    TouchToPlay();
    GameObject* crate = GameObject::Create("Crate");
    auto* body = crate->AddComponent<Rigidbody>();
    auto* cargo = crate->AddComponent<DropObject>();
    cargo->damage = 50;
    // Lets the crate's components start before the collision. The falling speed is set afterwards,
    // so this frame cannot alter it.
    frame();
    body->setVelocity({0, -5, 0});
    // The crate is at the origin, 20 from the enemy, so physics would not bring them together. The
    // collision is filled in by hand and passed straight to the handler, with one default contact
    // so that the list is not empty.
    Collision hit;
    hit.collider = e->GetComponent<CapsuleCollider>();
    hit.gameObject = e->gameObject();
    hit.contacts.push_back({});
    cargo->OnCollisionEnter(hit);
    EXPECT_FALSE(e->IsLive());
    EXPECT_TRUE(gm->IsGameFinished);
}

}  // namespace
