/*
 * Drives the game's enemy tasks, waypoint walkers, spot lookup and flight curve in a simulated
 * world and checks what they do to positions, animator states and flags. Each test builds its
 * objects, sets the component's fields, and then advances time itself, mostly in 0.05 s frames, so
 * every wait is a known frame count. The enemy task tests call OnStart by hand after one settling
 * frame, while the walkers run from the frames alone. Death is simulated by setting health to 0
 * between frames, and pausing through the manager's isPaused.
 */
#include "ObjectFixture.h"

#include "game/world/FlyPathRoute.h"
#include "game/world/MovePath.h"
#include "game/world/SpotManager.h"
#include "game/world/Task.h"

#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/scene/Instantiate.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace engine;
using objecttest::Heading;
using objecttest::ObjectFixture;
using worldtest::Child;

namespace {

class TaskTest : public ObjectFixture {};

// --- the climber ----------------------------------------------------------------------------

TEST_F(TaskTest, AClimberScreamsStartsTheLadderThenClimbsFacingUp) {
    for (bool clips : {true, false}) {
        SCOPED_TRACE(clips ? "with clips" : "without clips");
        // Both passes share one test body, so the world is emptied here to keep the first pass's
        // climber out of the second.
        World::instance().reset();
        Enemy* zombie = MakeEnemy("Climber", {0, 0, 0}, clips);
        auto* task = zombie->gameObject()->AddComponent<TaskType001>();
        Animator* animator = zombie->GetComponentInChildren<Animator>();
        frame(0.05);

        // climbing also ends the wait loop below, so a value left true would skip the whole
        // sequence unnoticed.
        zombie->climbing = true;  // the task clears it first
        task->OnStart();
        EXPECT_FALSE(zombie->climbing);
        EXPECT_FLOAT_EQ(task->zombieScreamTime, clips ? objecttest::kScream : 0.0f);
        EXPECT_FLOAT_EQ(task->startClimbingLadderTime, clips ? objecttest::kLadder : 0.0f);

        const float total = clips ? objecttest::kScream + objecttest::kLadder : 0.0f;
        float t = 0;
        bool sawScream = false, sawLadder = false;
        // The 5 s limit keeps a task that never climbs from hanging the run; the assertion after
        // the loop then reports it.
        while (!zombie->climbing && t < 5.0f) {
            frame(0.05);
            t += 0.05f;
            // The flag is rewritten on every screaming frame, so a scream that shows up after the
            // ladder has started turns it back to false. That makes one flag prove both presence
            // and order.
            if (clips && Heading(animator) == "Scream") sawScream = !sawLadder;
            // The ladder counts as seen only while root motion drives the body; after the climb
            // begins the same switch must be off again.
            if (clips && Heading(animator) == "StartClimbingLadder" && animator->applyRootMotion)
                sawLadder = true;
        }
        ASSERT_TRUE(zombie->climbing);
        EXPECT_GE(t, total - 1e-3f) << "each wait lasts its clip";
        // The slack is three 0.05 s frames plus a little rounding. Without clips total is 0, so
        // climbing has to begin within those three frames.
        EXPECT_LE(t, total + 0.16f);
        if (clips) {
            EXPECT_TRUE(sawScream);
            EXPECT_TRUE(sawLadder);
            EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "RunningClimbing");
        }
        EXPECT_FALSE(animator->applyRootMotion);
        const Vector3 forward = zombie->transform()->forward();
        EXPECT_NEAR(forward.y, 1.0f, 1e-4f) << "tipped to face up the wall";
        EXPECT_NEAR(zombie->transform()->position().z, 0.75f, 1e-4f);
    }
}

// --- the thrower ----------------------------------------------------------------------------

int CountCopies(const std::string& prefix) {
    // Matching by prefix lets a copy count even if its name carries a suffix. The detached
    // prototype is not counted: after one throw the result is 1, the thrown copy alone.
    int n = 0;
    ForEachSceneObject(true, [&](GameObject& g) {
        if (g.name().rfind(prefix, 0) == 0) ++n;
        return true;
    });
    return n;
}

TEST_F(TaskTest, AThrowerThrowsInTurnAndKilledMidThrowKeepsTheCopyInHand) {
    Enemy* thrower = MakeEnemy("Thrower", {0, 0, 0});
    auto* hand = Child(thrower->gameObject(), "hand");
    thrower->leftHand = hand->transform();
    // rock must stay in scope for the whole test, because the task is handed only the pointer
    // taken from it.
    auto rock = GameObject::CreateDetached("Rock");
    auto* task = thrower->gameObject()->AddComponent<TaskType002>();
    task->throwPrefab = rock.get();
    task->throwDelayTime = 0.5f;
    frame(0.05);

    task->OnStart();
    EXPECT_FLOAT_EQ(task->throwAniTime, objecttest::kThrow);
    // No frame runs between OnStart and this check, so the first copy has to be in the hand as
    // soon as the call returns.
    ASSERT_EQ(hand->transform()->childCount(), 1);
    EXPECT_EQ(hand->transform()->GetChild(0)->localScale(), Vector3(0.01f, 0.01f, 0.01f));
    frames(13, 0.05);  // half the clip: let go
    EXPECT_EQ(hand->transform()->childCount(), 0);
    EXPECT_EQ(CountCopies("Rock"), 1);
    // 13 frames are 0.65 s and these bring the total to 1.75 s, which has to cover the whole clip
    // plus the 0.5 s pause. The two copies are then one thrown and one newly in the hand.
    frames(22, 0.05);  // the other half and the pause: the next throw
    ASSERT_EQ(CountCopies("Rock"), 2);
    ASSERT_EQ(hand->transform()->childCount(), 1);

    thrower->health = 0;
    // 3 s is longer than a full throw and pause, so a loop still running would have added a copy
    // by now.
    frames(60, 0.05);
    EXPECT_EQ(hand->transform()->childCount(), 1) << "the copy stays in the hand";
    EXPECT_EQ(CountCopies("Rock"), 2) << "no more throws";
}

// --- duck and pop up ------------------------------------------------------------------------

TEST_F(TaskTest, ADuckerKilledWhileCrouchedEndsAtTheNextLoopStart) {
    Enemy* ducker = MakeEnemy("Ducker", {0, 0, 0});
    auto* task = ducker->gameObject()->AddComponent<TaskType003>();
    task->delayTime = 1.0f;
    Animator* animator = ducker->GetComponentInChildren<Animator>();
    frame(0.05);

    task->OnStart();
    frames(2, 0.05);
    EXPECT_EQ(Heading(animator), "StandingToCrouched");
    frames(14, 0.05);  // crouched, waiting
    EXPECT_EQ(Heading(animator), "StandingToCrouched");
    // Death comes about 0.8 s in, within the crouch. It does not cut the wait short: the ducker
    // still stands up, and only the start of another loop is refused.
    ducker->health = 0;
    frames(16, 0.05);  // the crouch wait ends: it stands up
    EXPECT_EQ(Heading(animator), "CrouchToStanding");
    frames(40, 0.05);
    EXPECT_EQ(Heading(animator), "CrouchToStanding") << "no new loop once dead";
}

// --- the parachutist ------------------------------------------------------------------------

TEST_F(TaskTest, AParachutistGlidesAtConstantSpeedsUntilItDies) {
    Enemy* diver = MakeEnemy("Diver", {0, 50, 0}, false);
    auto* canopy = Child(diver->gameObject(), "canopy");
    auto* task = diver->gameObject()->AddComponent<TaskType004>();
    task->speed = 2.0f;
    task->horizontalAngle = 10.0f;  // a roll sway leaves the forward axis level
    task->horizontalSpeed = 1.0f;
    task->parachute = canopy;
    frame(0.05);

    task->OnStart();
    frames(4, 0.05);
    const Vector3 before = diver->transform()->position();
    frames(20, 0.05);
    const Vector3 after = diver->transform()->position();
    // 20 frames are 1 s, so a steady fall covers 9.8. Accelerating from rest, the stretch from 0.2
    // s to 1.2 s would cover only about 6.9.
    EXPECT_NEAR(before.y - after.y, 9.8f, 1e-3f) << "gravity is a speed, not an acceleration";
    EXPECT_NEAR(Vec3::Magnitude(Vector3{after.x - before.x, 0, after.z - before.z}), 2.0f, 0.05f);
    // DeltaAngle gives a signed angle, so a roll read as 355 compares as -5 with the sine, which
    // also goes negative.
    const float roll = Mathf::DeltaAngle(0.0f, diver->transform()->localEulerAngles().z);
    // The sway changes by at most 10 * 0.05 = 0.5 degrees a frame, so the tolerance allows for
    // being one frame apart.
    EXPECT_NEAR(roll, 10.0f * Mathf::Sin(Time::time()), 0.6f);

    diver->health = 0;
    frame(0.05);
    EXPECT_FALSE(canopy->activeSelf());
    const Vector3 dead = diver->transform()->position();
    frames(10, 0.05);
    EXPECT_EQ(diver->transform()->position(), dead);
}

// --- waypoint walking -----------------------------------------------------------------------

struct WalkCase {
    const char* name;
    bool animation;  // MovePathAnimation in place of MovePath
    bool loop;
    // A closing -1 is the index of a walker that has stopped, and it switches on the arrival
    // checks in the test.
    std::vector<int> order;     // the waypoint indices walked to, in turn
    bool startOnFirst = false;  // placed exactly on its first waypoint
};
// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class WalkTest : public TaskTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(WalkTest, WalksItsWaypointsInTurnKeepingItsHeight) {
    const WalkCase& c = GetParam();
    Enemy* walker = MakeEnemy("VIP", c.startOnFirst ? Vector3{0, 0, 10} : Vector3{0, 0, 0});
    walker->speed = 5.0f;
    Animator* animator = walker->GetComponentInChildren<Animator>();
    std::vector<Ref<Transform>> points;
    // The middle waypoint is 3 up while the walker must stay at height 0, so following the points
    // in full 3D would fail the height check.
    for (Vector3 p : {Vector3{0, 0, 10}, Vector3{10, 3, 10}, Vector3{10, 0, 0}}) {
        auto* w = GameObject::Create("Waypoint");
        w->transform()->setPosition(p);
        points.emplace_back(w->transform());
    }
    WaypointWalker* path = nullptr;
    if (c.animation) {
        auto* p = walker->gameObject()->AddComponent<MovePathAnimation>();
        p->animationName = "Arrived";
        path = p;
    } else {
        auto* p = walker->gameObject()->AddComponent<MovePath>();
        p->loop = c.loop;
        path = p;
    }
    path->t = points;
    path->stopDistance = 0.5f;
    path->rotationSpeed = 3600.0f;

    std::vector<int> order{0};
    // 15 s at speed 5 is 75 units. The longest case needs about 44: three legs of 10 and the
    // diagonal of about 14 back to the first waypoint.
    for (int i = 0; i < 300; ++i) {
        frame(0.05);
        // Only changes are recorded, so the many frames spent on one leg give a single entry.
        if (path->index != order.back()) order.push_back(path->index);
        ASSERT_FLOAT_EQ(walker->transform()->position().y, 0.0f);
    }
    // A looping walker goes on past the listed indices, so the surplus is cut. A record that is
    // too short stays short and fails the comparison.
    order.resize(std::min(order.size(), c.order.size()));
    EXPECT_EQ(order, c.order);
    if (c.order.back() == -1) {
        EXPECT_TRUE(path->isStop);
        // The walker halts within its stop distance of 0.5, not on the point itself; the rest is
        // slack.
        EXPECT_LT(Vec3::Distance(walker->transform()->position(), Vector3(10, 0, 0)), 0.6f);
    }
    if (c.animation) {
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Arrived");
    }
}

// The last argument turns each case's name into part of the test name, so names must be unique and
// hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Paths, WalkTest,
                         ::testing::Values(WalkCase{"Looping", false, true, {0, 1, 2, 0, 1}},
                                           WalkCase{"Once", false, false, {0, 1, 2, -1}},
                                           WalkCase{"OnceWithFinalState", true, false, {0, 1, 2, -1}},
                                           WalkCase{
                                               "FromItsFirstWaypoint", false, true, {0, 1, 2, 0, 1}, true}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(TaskTest, AWalkerHoldsStillWhilePlayIsPaused) {
    GameManager* gm = MakeManager();
    Enemy* walker = MakeEnemy("VIP", {0, 0, 0}, false);
    walker->speed = 5.0f;
    auto* w = GameObject::Create("Waypoint");
    w->transform()->setPosition({0, 0, 10});
    auto* path = walker->gameObject()->AddComponent<MovePath>();
    path->t = {w->transform()};
    gm->isPaused = true;
    frames(10, 0.05);
    EXPECT_EQ(walker->transform()->position(), Vector3(0, 0, 0));
    gm->isPaused = false;
    frames(10, 0.05);
    // Half a second at speed 5 is 2.5 units, so the walk resumes at full speed once the pause
    // ends.
    EXPECT_GT(walker->transform()->position().z, 2.0f);
}

TEST_F(TaskTest, AMissingCharacterOrWaypointIsReportedAndNothingMoves) {
    LogCapture log;
    auto* plain = GameObject::Create("Crate");
    plain->AddComponent<TaskType001>()->OnStart();
    EXPECT_TRUE(log.contains("TaskType001 on Crate")) << "a task needs its Enemy";

    Enemy* walker = MakeEnemy("VIP", {0, 0, 0}, false);
    walker->speed = 5.0f;
    auto* path = walker->gameObject()->AddComponent<MovePath>();
    // The list holds one empty entry, which differs from an empty list: the walker has a waypoint
    // 0 to report.
    path->t = {nullptr};
    frames(5, 0.05);
    EXPECT_TRUE(log.contains("MovePath on VIP: waypoint 0 is missing"));
    EXPECT_TRUE(path->isStop);
    EXPECT_EQ(walker->transform()->position(), Vector3(0, 0, 0));
}

// --- spots and routes -----------------------------------------------------------------------

TEST_F(TaskTest, SpotQueriesDrawFromAllButTheLastAndPreferTheEarlierOnTies) {
    auto spot = [](const char* tag, float x) {
        auto* g = GameObject::Create(tag);
        g->setTag(tag);
        g->transform()->setPosition({x, 0, 0});
    };
    // Creation order matters here: it decides which patrol spot is the last, at 5, and which of
    // the two at equal distance from the origin is the earlier.
    spot("PatrolPoint", -1);
    spot("PatrolPoint", 1);
    spot("PatrolPoint", 5);
    spot("HidePoint", 7);
    auto* spots = GameObject::Create("Spots")->AddComponent<SpotManager>();
    EXPECT_EQ(SpotManager::Instance.get(), spots);
    spots->Initialized();
    ASSERT_EQ(spots->Spots.size(), 4u);
    Random::InitState(7);

    std::set<float> drawn;
    for (int i = 0; i < 200; ++i) drawn.insert(spots->GetRandomPoint(SpotManager::SpotType::PatrolPoint).x);
    EXPECT_EQ(drawn, (std::set<float>{-1, 1})) << "the last spot is never drawn";
    // A lone spot is also the last of its type, yet it is still returned.
    EXPECT_EQ(spots->GetRandomPoint(SpotManager::SpotType::HidePoint), Vector3(7, 0, 0));

    const Vector3 zero{0, 0, 0};
    EXPECT_EQ(spots->GetRandomPoint(SpotManager::SpotType::ExitPoint), zero) << "no spots of that type";
    EXPECT_EQ(spots->GetNearPoint(SpotManager::SpotType::Max, zero), zero) << "not a type";
    EXPECT_EQ(spots->GetNearPoint(SpotManager::SpotType::PatrolPoint, zero), Vector3(-1, 0, 0));
    // The distances are 5, 3 and 1, so the nearest query does reach the last spot, which the
    // random draw leaves out.
    EXPECT_EQ(spots->GetNearPoint(SpotManager::SpotType::PatrolPoint, {4, 0, 0}), Vector3(5, 0, 0));
    // The point to avoid lies on no spot, so -1 is ruled out by closeness. With 5 never drawn, 1
    // is the one candidate left on each of the 20 draws.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(spots->GetRandomPointDeduplication(SpotManager::SpotType::PatrolPoint, {-1.5f, 0, 0}),
                  Vector3(1, 0, 0));
    EXPECT_EQ(spots->GetRandomPointDeduplication(SpotManager::SpotType::HidePoint, {7, 0, 0}), zero)
        << "the only spot is the one to avoid";
}

TEST_F(TaskTest, ARoutePointFollowsTheCubicCurveOfItsFourControlPoints) {
    auto* route = GameObject::Create("Route")->AddComponent<FlyPathRoute>();
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{0, 8, 0}, Vector3{8, 8, 0}, Vector3{8, 0, 0}}) {
        auto* g = Child(route->gameObject(), "point");
        g->transform()->setPosition(p);
        route->controlPoints.emplace_back(g->transform());
    }
    Vector3 p;
    ASSERT_TRUE(route->PointAt(0.0f, p));
    EXPECT_EQ(p, Vector3(0, 0, 0));
    ASSERT_TRUE(route->PointAt(0.5f, p));
    // At the middle the weights are 1, 3, 3 and 1 over 8: x is (3 * 8 + 8) / 8 = 4 and y is (3 * 8
    // + 3 * 8) / 8 = 6. The curve passes below the two upper control points.
    EXPECT_EQ(p, Vector3(4, 6, 0));
    ASSERT_TRUE(route->PointAt(1.0f, p));
    EXPECT_EQ(p, Vector3(8, 0, 0));
    route->controlPoints.pop_back();
    EXPECT_FALSE(route->PointAt(0.5f, p)) << "a route needs four points";
}

}  // namespace
