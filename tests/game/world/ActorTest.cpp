/*
 * Plays the life of an actor in simulated time: hits and death, pausing the AI, the hit reaction,
 * walking into an attack, the health bar, and the head and chest that follow a target or the
 * camera. A test sets an actor's fields, steps one frame so that it starts with them, calls a
 * method and then steps on with frames(count, seconds). Expected times and distances follow from
 * those steps, so changing a step length means working out the limits again. Cases that share one
 * world switch their actor off before the next begins.
 */
#include "WorldFixture.h"

#include "game/presentation/DirectManager.h"
#include "game/world/HitData.h"
#include "game/world/ActorAnimationEvent.h"
#include "game/world/BodyIKControl.h"
#include "game/world/Boss.h"
#include "game/world/Enemy.h"
#include "game/world/FlyEnemy.h"
#include "game/world/HeadIKControl.h"
#include "game/world/NPC.h"

#include "engine/math/Mathf.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;
using worldtest::Child;
using worldtest::WorldFixture;

namespace {

class ActorTest : public WorldFixture {};

// Adds one child with a body per flag and lists the bodies on the actor in the same order, so
// flags[i], bodies[i] and a->rigidbodys[i] belong together. Gravity starts on, which lets a test
// see a pause turn it off.
std::vector<Rigidbody*> AddBodies(Actor* a, const std::vector<bool>& kinematic) {
    std::vector<Rigidbody*> bodies;
    for (size_t i = 0; i < kinematic.size(); ++i) {
        auto* part = Child(a->gameObject(), "part" + std::to_string(i));
        auto* body = part->AddComponent<Rigidbody>();
        body->setIsKinematic(kinematic[i]);
        body->setUseGravity(true);
        a->rigidbodys.push_back(body);
        bodies.push_back(body);
    }
    return bodies;
}

TEST_F(ActorTest, DeathRunsEachCallbackOnceAndRemovesTheActorAfterFourSeconds) {
    Actor* a = MakeActor<Actor>("Zombie");
    auto* listener = GameObject::Create("Listener");
    auto* gone = GameObject::Create("Gone");
    int twice = 0, fromGone = 0, unbound = 0;
    a->AddDeadEvent(listener, [&] { ++twice; });
    a->AddDeadEvent(listener, [&] { ++twice; });  // added twice: runs twice
    a->AddDeadEvent(gone, [&] { ++fromGone; });
    a->AddDeadEvent(nullptr, [&] { ++unbound; });
    // The callback stays registered while its listener goes away; the frame after this gives the
    // removal time to take effect before the death.
    Destroy(gone);
    frame(0.1);

    // Three calls now try to cause a death: a hit at zero health, OnDead itself and further
    // damage. Only the first may run the callbacks.
    a->health = 0;
    a->OnTriggerHit(HitData{});
    a->OnDead(false);
    a->OnTriggerDamage(5);  // damage after death still counts, the death does not run again

    EXPECT_EQ(twice, 2);
    // A callback is tied to its listener: with the listener destroyed, or null from the start, it
    // is skipped.
    EXPECT_EQ(fromGone, 0);
    EXPECT_EQ(unbound, 0);
    EXPECT_TRUE(a->isDead);
    EXPECT_EQ(a->health, -5);
    EXPECT_TRUE(a->ImmediatelyStart) << "the spawner must never bring a dead actor back";

    frames(38, 0.1);  // 3.9 s after the death
    EXPECT_TRUE(a->gameObject()->activeSelf());
    // These two steps bring the total to 40 steps of 0.1 s, the four seconds after which the actor
    // is switched off.
    frames(2, 0.1);
    EXPECT_FALSE(a->gameObject()->activeSelf());
}

TEST_F(ActorTest, DamageKillsAtZeroAndBelow) {
    struct Case {
        int health, damage;
        bool died;
    } cases[] = {{3, 1, false}, {3, 3, true}, {3, 5, true}, {1, 0, false}};
    for (const Case& c : cases) {
        Actor* a = MakeActor<Actor>("A");
        a->health = c.health;
        frame();
        EXPECT_EQ(a->CalculateDamage(false, c.damage), c.died) << c.health << " - " << c.damage;
        EXPECT_EQ(a->IsLive(), !c.died);
        // Health was set before the first frame, so the maximum takes over that value, and damage
        // does not lower it.
        EXPECT_EQ(a->maxHealth, c.health);
    }
}

TEST_F(ActorTest, TriggerDamageKillsOrOnlyHurts) {
    Actor* a = MakeActor<Actor>("A");
    a->health = 2;
    frame();
    a->OnTriggerDamage(1);
    EXPECT_FALSE(a->isDead);
    a->OnTriggerDamage(1);
    EXPECT_TRUE(a->isDead);
}

// A pause makes every listed body kinematic and weightless and stops the animator. Resuming gives
// each body its own recorded flag back, not one value for all.
TEST_F(ActorTest, PauseAndResumeRestoreTheKinematicFlagsOfTheFirstPause) {
    const std::vector<std::vector<bool>> cases = {{true, false, true}, {false, false}, {true}};
    for (const auto& flags : cases) {
        Actor* a = MakeActor<Actor>("A");
        auto bodies = AddBodies(a, flags);
        frame();
        a->SetActiveAI(false);
        EXPECT_FALSE(a->animator->enabled());
        for (Rigidbody* b : bodies) {
            EXPECT_TRUE(b->isKinematic());
            EXPECT_FALSE(b->useGravity());
        }
        a->SetActiveAI(true);
        EXPECT_TRUE(a->animator->enabled());
        for (size_t i = 0; i < bodies.size(); ++i) {
            EXPECT_EQ(bodies[i]->isKinematic(), flags[i]) << "body " << i;
            // Gravity is on for every body because AddBodies switched it on.
            EXPECT_TRUE(bodies[i]->useGravity());
        }
        // A later change is forgotten: the record of the first pause stands.
        bodies[0]->setIsKinematic(!flags[0]);
        a->SetActiveAI(false);
        a->SetActiveAI(true);
        EXPECT_EQ(bodies[0]->isKinematic(), flags[0]);
        // The second pause must not append to the record. With three bodies it stays at 3 entries;
        // 6 would mean the flags were recorded again.
        EXPECT_EQ(a->isKinematics.size(), flags.size());
    }
}

TEST_F(ActorTest, SwitchingTheAIToItsCurrentStateChangesNothing) {
    Actor* a = MakeActor<Actor>("A");
    auto bodies = AddBodies(a, {false});
    frame();
    a->SetActiveAI(true);  // already running
    EXPECT_FALSE(bodies[0]->isKinematic());
    // The record is filled by a pause, so it is still empty when the AI has not been stopped yet.
    EXPECT_TRUE(a->isKinematics.empty());

    Actor* bare = MakeActor<Actor>("Bare", false);
    auto bareBodies = AddBodies(bare, {false});
    frame();
    bare->SetActiveAI(false);  // no animator: nothing to freeze
    EXPECT_FALSE(bareBodies[0]->isKinematic());
}

TEST_F(ActorTest, PauseStopsAnEnabledAgentAndResumeReleasesIt) {
    Actor* a = MakeActor<Actor>("A");
    auto* agent = a->gameObject()->AddComponent<NavMeshAgent>();
    frame();
    a->SetActiveAI(false);
    // A stopped agent stays enabled and keeps its component state; only the isStopped flag goes up
    // and down with the AI.
    EXPECT_TRUE(agent->isStopped());
    a->SetActiveAI(true);
    EXPECT_FALSE(agent->isStopped());
}

TEST_F(ActorTest, HitReactionTurnsTheBlendTowardsTheShot) {
    // Camera at the origin; HitDir is the signed turn from the actor's yaw to the shot's heading.
    struct Case {
        float yaw;
        Vector3 point;
        // Heading minus yaw, wrapped to a half turn either way. The point (-10, 0, 10) lies at
        // heading -45, and with yaw 90 that gives -135. The point (10, 2, 0) lies at 90, and with
        // yaw 300 the difference of -210 wraps to 150. Height plays no part.
        float hitDir;
    } cases[] = {
        {0, {0, 1, 10}, 0},     {0, {10, 0, 10}, 45},   {90, {-10, 0, 10}, -135},
        {180, {0, 0, 10}, 180}, {300, {10, 2, 0}, 150}, {-30, {0, 0, -5}, -150},
    };
    MakeCamera({0, 0, 0});
    for (const Case& c : cases) {
        Actor* a = MakeActor<Actor>("A");
        a->transform()->setEulerAngles({0, c.yaw, 0});
        auto* agent = a->gameObject()->AddComponent<NavMeshAgent>();
        frame();
        // Set beforehand so that the reaction has something to clear.
        a->animator->SetBool("isRunning", true);
        HitData hit;
        hit.point = c.point;
        // No frame passes before the next checks, so RunHit must stop the agent, clear isRunning
        // and set HitDir ahead of its first wait.
        a->StartCoroutine(a->RunHit(hit));
        EXPECT_TRUE(a->IsHit());
        EXPECT_TRUE(agent->isStopped());
        EXPECT_FALSE(a->animator->GetBool("isRunning"));
        EXPECT_NEAR(a->animator->GetFloat("HitDir"), c.hitDir, 1e-3f) << "yaw " << c.yaw;
        frame();
        EXPECT_TRUE(a->animator->GetCurrentAnimatorStateInfo(0).IsName("Hit Blend Tree"));
        frames(13, 0.1);
        EXPECT_TRUE(a->IsHit()) << "the reaction lasts 1.5 s";
        // The 13 steps ended a little after 1.3 s; three more pass the 1.5 s mark, and the agent
        // is released again.
        frames(3, 0.1);
        EXPECT_FALSE(a->IsHit());
        EXPECT_FALSE(agent->isStopped());
        a->gameObject()->SetActive(false);
    }
}

// A Boss answers no to all three questions and a FlyEnemy is no Enemy here, so IsEnemy alone does
// not pick out every kind of opponent.
TEST_F(ActorTest, KindsAnswerForTheirExactClassOnly) {
    struct Case {
        Actor* actor;
        bool npc, enemy, fly;
    } cases[] = {
        {MakeActor<Actor>("Actor"), false, false, false}, {MakeActor<NPC>("NPC"), true, false, false},
        {MakeActor<Enemy>("Enemy"), false, true, false},  {MakeActor<Boss>("Boss"), false, false, false},
        {MakeActor<FlyEnemy>("Fly"), false, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.actor->IsNPC(), c.npc) << c.actor->name();
        EXPECT_EQ(c.actor->IsEnemy(), c.enemy) << c.actor->name();
        EXPECT_EQ(c.actor->IsFlyEnemy(), c.fly) << c.actor->name();
    }
}

// Names are compared without regard to case, and the sides are accepted both as ".L" and as "_R".
// Toe and ball bones both serve as feet.
TEST_F(ActorTest, BodyLookupMatchesBoneNamesInAnyCaseAndKeepsTheLastMatch) {
    auto* g = GameObject::Create("Skeleton");
    auto* hips = Child(g, "Hips");
    auto* chest = Child(hips, "Spine.003");
    auto* firstHead = Child(chest, "HEAD");
    auto* lastHead = Child(hips, "head");
    auto* handL = Child(chest, "hand.L");
    auto* handR = Child(chest, "Hand_R");
    auto* footL = Child(hips, "toe.l");
    auto* footR = Child(hips, "ball_r");
    auto* a = g->AddComponent<Actor>();
    EXPECT_EQ(a->Chest(), chest->transform());
    EXPECT_NE(a->Head(), firstHead->transform());
    // The order of the search matters: going down each branch first meets HEAD under the chest and
    // then head under the hips, so the latter is kept. A search level by level would end on HEAD
    // instead.
    EXPECT_EQ(a->Head(), lastHead->transform());
    EXPECT_EQ(a->LeftHand(), handL->transform());
    EXPECT_EQ(a->RightHand(), handR->transform());
    EXPECT_EQ(a->LeftFoot(), footL->transform());
    EXPECT_EQ(a->RightFoot(), footR->transform());
}

TEST_F(ActorTest, MissingPartsAreTolerated) {
    auto* g = GameObject::Create("Bare");
    g->transform()->setPosition({1, 2, 3});
    auto* a = g->AddComponent<Actor>();
    a->hudOffset = {0, 1, 0};
    frame();
    EXPECT_EQ(a->Head(), nullptr);
    // The actor stands at (1, 2, 3), and the offset (0, 1, 0) is added to that.
    EXPECT_EQ(a->HUDPivot(), Vector3(1, 3, 3)) << "no head: the bar anchors at the actor";
    EXPECT_FLOAT_EQ(a->GetRadius(), 1.0f);
    EXPECT_EQ(a->GetPosition(), Vector3(1, 2, 3));
    // With neither animator nor bodies there is nothing to pause; the call must simply return.
    a->SetActiveAI(false);
    Actor::OnMoveAttack(a);  // no HP box: nothing happens
    a->OnTriggerDamage(1);
    EXPECT_TRUE(a->isDead);
}

TEST_F(ActorTest, RagdollFallsWithTheListOrWithTheFirstBodyFound) {
    // With a list, every body falls and the animator stops.
    Actor* listed = MakeActor<Actor>("Listed");
    auto bodies = AddBodies(listed, {true, true});
    frame();
    // One point is enough to kill here, because these actors keep their starting health.
    listed->OnTriggerDamage(1);
    for (Rigidbody* b : bodies) EXPECT_FALSE(b->isKinematic());
    EXPECT_FALSE(listed->animator->enabled());

    // Without one, the first body among the children falls and the animator keeps running.
    Actor* loose = MakeActor<Actor>("Loose");
    auto* part = Child(loose->gameObject(), "part");
    auto* body = part->AddComponent<Rigidbody>();
    body->setIsKinematic(true);
    // Gravity is off beforehand, so the check after the death shows that the ragdoll turned it on.
    body->setUseGravity(false);
    frame();
    loose->OnTriggerDamage(1);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_TRUE(body->useGravity());
    EXPECT_TRUE(loose->animator->enabled());
}

TEST_F(ActorTest, WalkEndsInTheAttackLoopWithinTheStopDistance) {
    Actor* a = MakeActor<Actor>("Walker");
    a->speed = 2;
    frame();
    a->Move({0, 0, 10}, 1.5f);
    // The walk needs 8.5 / 2 = 4.25 s, so 4.5 s leaves a quarter of a second to spare.
    frames(45, 0.1);  // 4.5 s at 2 units per second covers the 8.5 units
    Vector3 p = a->transform()->position();
    // Height is left out on both sides, so only the distance on the ground counts.
    EXPECT_LT(Vec3::Distance({p.x, 0, p.z}, {0, 0, 10}), 1.5f);
    // One step covers 0.2 units, so an actor that stops at the first position within 1.5 is still
    // about 1.3 away, well above this limit.
    EXPECT_GT(Vec3::Distance({p.x, 0, p.z}, {0, 0, 10}), 1.0f) << "it stops once inside the distance";
    frame();
    // The change to Attack may still be blending. Then Attack is the next state and not yet the
    // current one, so both are accepted.
    EXPECT_TRUE(a->animator->GetCurrentAnimatorStateInfo(0).IsName("Attack") ||
                a->animator->GetNextAnimatorStateInfo(0).IsName("Attack"));
}

TEST_F(ActorTest, AnActorKilledWhileWalkingNeverAttacks) {
    Actor* a = MakeActor<Actor>("Walker");
    frame();
    a->Move({0, 0, 10}, 1.0f);
    frames(5, 0.1);
    Vector3 before = a->transform()->position();
    a->OnTriggerDamage(1);
    frames(5, 0.1);
    // Exact equality is meant: after the death not even one more step may be taken. The state
    // checks that follow rule out an attack already being blended in.
    EXPECT_EQ(a->transform()->position(), before);
    EXPECT_FALSE(a->animator->GetCurrentAnimatorStateInfo(0).IsName("Attack"));
    EXPECT_FALSE(a->animator->GetNextAnimatorStateInfo(0).IsName("Attack"));
}

}  // namespace

namespace {

TEST_F(ActorTest, AShownBarSlidesToTheHealthFractionAndALethalHitRemovesIt) {
    Camera* cam = MakeCamera({0, 0, 0});
    Actor* a = MakeActor<Actor>("A");
    a->health = 4;
    a->transform()->setPosition({0, 0, 10});
    a->hudOffset = {0, 2, 0};
    auto* bar = GameObject::Create("HPBar");
    auto* slider = bar->AddComponent<ui::Slider>();
    slider->setValue(1);
    frame();
    // The bar is handed over after the first frame, as though it had been shown already; the
    // slider stands at 1, from where it slides down.
    a->hpBarInst = bar;

    EXPECT_FALSE(a->CalculateDamage(false, 1));
    // Three steps make 0.3 s, just longer than the 0.25 s slide from 1 to 3 / 4.
    frames(3, 0.1);
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f) << "3 of 4 left, reached within 0.25 s";
    EXPECT_EQ(bar->transform()->position(), cam->WorldToScreenPoint({0, 2, 10}))
        << "the bar follows the actor";

    // The remaining 3 points go at once. Health reaches 0, and the actor must drop its reference
    // as well as give the bar back.
    EXPECT_TRUE(a->CalculateDamage(false, 3));
    EXPECT_FALSE(a->hpBarInst);
    EXPECT_FALSE(bar->activeSelf()) << "back to the pool";
}

TEST_F(ActorTest, HeadLookGainsWeightUpToOneAndNeverLosesIt) {
    auto* model = GameObject::Create("model");
    auto* animator = model->AddComponent<Animator>();
    animator->logWarnings = false;
    auto* look = model->AddComponent<HeadIKControl>();
    look->ikActive = true;
    look->lookObj = GameObject::Create("Target")->transform();
    frame(0.1);
    float last = look->lookWeight;
    for (int i = 0; i < 8; ++i) {
        frame(0.1);
        // Called by hand, so the weight can be compared after each step. At 0.2 per step it would
        // reach 1.6 after eight steps without the cap.
        look->OnAnimatorIK(0);
        EXPECT_GE(look->lookWeight, last);
        last = look->lookWeight;
    }
    EXPECT_FLOAT_EQ(look->lookWeight, 1.0f) << "2 per second for 0.8 s, capped at 1";

    // Half weight is neither end of the range, so a change in either direction would show.
    look->ikActive = false;
    look->lookWeight = 0.5f;
    look->OnAnimatorIK(0);
    EXPECT_FLOAT_EQ(look->lookWeight, 0.5f) << "inactive: left alone";
}

}  // namespace

namespace {

TEST_F(ActorTest, TheChestTurnsWithTheCameraOrOnlyByYawWhenFacingBack) {
    struct Case {
        bool forward;
        // Facing forward, the camera's pitch is kept and the yaws are added: 30 + 20 = 50. Facing
        // back, the pitch is dropped and the avatar's own yaw is taken off: 30 - 20 = 10.
        Vector3 self, camera, chest;
    } cases[] = {
        {true, {0, 0, 0}, {10, 30, 0}, {10, 30, 0}},
        {true, {0, 20, 0}, {5, 30, 0}, {5, 50, 0}},
        {false, {0, 20, 0}, {5, 30, 0}, {0, 10, 0}},
    };
    Camera* cam = MakeCamera({0, 0, 0});
    for (const Case& c : cases) {
        cam->transform()->setEulerAngles(c.camera);
        auto* avatar = GameObject::Create("Avatar");
        avatar->transform()->setEulerAngles(c.self);
        auto* chest = Child(Child(Child(avatar, "hips"), "spine_01"), "spine_02");
        auto* animator = avatar->AddComponent<Animator>();
        animator->logWarnings = false;
        animator->setController(
            RuntimeAnimatorController::Parse(worldtest::kController, "ActorTest", "ActorTest"));
        auto* body = avatar->AddComponent<BodyIKControl>();
        body->ikActive = true;
        body->forward = c.forward;
        frames(2);
        EXPECT_EQ(body->chest.get(), chest->transform());
        Quaternion want = Quat::Euler(c.chest);
        // A quaternion and its negative describe the same rotation, so the absolute dot product is
        // compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(chest->transform()->localRotation(), want)), 1.0f, 1e-4f)
            << "forward " << c.forward << " self yaw " << c.self.y;
        avatar->SetActive(false);
    }
}

}  // namespace

namespace {

// Either flag alone must hold the walk, and clearing it must let the same Move go on without a new
// call.
TEST_F(ActorTest, TheWalkHoldsStillWhilePausedOrDuringTheDecisiveShot) {
    enum Hold { Paused, LastDirect };
    GameManager* gm = MakeGameManager();
    GameObject::Create("DirectManager")->AddComponent<DirectManager>();
    for (Hold hold : {Paused, LastDirect}) {
        Actor* a = MakeActor<Actor>("Walker");
        a->speed = 1;
        frame();
        a->Move({0, 0, 100}, 1.0f);
        frames(3, 0.1);
        // Each pass raises exactly one of the two flags, so neither can hide a failure of the
        // other.
        gm->isPaused = hold == Paused;
        DirectManager::IsLastDirect = hold == LastDirect;
        Vector3 held = a->transform()->position();
        frames(5, 0.1);
        EXPECT_EQ(a->transform()->position(), held) << "hold " << hold;
        gm->isPaused = false;
        // The flag is static and belongs to no actor, so leaving it set would hold the walkers
        // that come after.
        DirectManager::IsLastDirect = false;
        frames(5, 0.1);
        // Half a second at 1 unit per second gives about 0.5 units, so 0.3 leaves room for a late
        // first step.
        EXPECT_GT(a->transform()->position().z, held.z + 0.3f) << "it walks on";
        a->gameObject()->SetActive(false);
    }
}

}  // namespace
