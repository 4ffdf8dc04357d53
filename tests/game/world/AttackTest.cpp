/*
 * Follows an attack from the animation event on the model to the health of the stage's targets.
 * The fixture makes a GameManager with a current Stage, and AddBox and AddCastle enter targets in
 * that stage's lists, where a blow finds them. Some tests call the event handlers directly to
 * check a single blow; others let an enemy walk or climb to its place and attack on its own. A
 * flyer's event is checked separately, since it launches a copy of a projectile.
 */
#include "WorldFixture.h"

#include "game/data/StageManager.h"
#include "game/world/ActorAnimationEvent.h"
#include "game/world/DropObject.h"
#include "game/world/Enemy.h"
#include "game/world/FlyEnemy.h"
#include "game/world/GizmoPosition.h"
#include "game/world/HPBox.h"
#include "game/world/Task.h"

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using worldtest::Child;
using worldtest::WorldFixture;

namespace {

class AttackTest : public WorldFixture {
protected:
    // The stage must be the manager's current one before a test adds targets, because attackers
    // are given no target of their own.
    void SetUp() override {
        WorldFixture::SetUp();
        gm = MakeGameManager();
        stage = GameObject::Create("Stage1")->AddComponent<Stage>();
        gm->currentStage = stage;
    }
    void TearDown() override {
        // Static stage data is cleared here so that it does not carry over into the next test.
        StageManager::ResetForTests();
        WorldFixture::TearDown();
    }

    // The order of the calls is the order of the pile: the first box added is the bottom one and
    // takes the blows first.
    HPBox* AddBox(Vector3 at, int health) {
        auto* g = GameObject::Create("HPBox");
        g->transform()->setPosition(at);
        g->AddComponent<BoxCollider>()->setSize({2, 2, 2});
        auto* box = g->AddComponent<HPBox>();
        box->health = health;
        stage->hpBoxs.push_back(box);
        return box;
    }
    CastleHitObject* AddCastle(Vector3 at, int health) {
        auto* g = GameObject::Create("Castle");
        g->transform()->setPosition(at);
        auto* castle = g->AddComponent<CastleHitObject>();
        castle->health = health;
        stage->castleHitObjects.push_back(castle);
        return castle;
    }
    // An enemy whose model turns the attack clip's event into damage.
    Enemy* Attacker(int damage) {
        Enemy* e = MakeActor<Enemy>("Zombie");
        e->attackDamage = damage;
        e->attackDelay = 0.5f;
        auto* model = e->transform()->Find("model")->gameObject();
        // The owner link leads from the event on the model to the actor on the root, whose
        // attackDamage is then dealt.
        model->AddComponent<ActorAnimationEvent>()->owner = e;
        return e;
    }
    static ActorAnimationEvent* Events(Enemy* e) {
        return e->transform()->Find("model")->gameObject()->GetComponent<ActorAnimationEvent>();
    }

    GameManager* gm = nullptr;
    Stage* stage = nullptr;
};

TEST_F(AttackTest, EachBlowDamagesTheBottomBoxAndTheNearestCastleTarget) {
    HPBox* first = AddBox({0, 0, 5}, 4);
    HPBox* second = AddBox({0, 0, 8}, 4);
    // The far target is added first, so choosing by list order instead of by distance would hit
    // the wrong one.
    CastleHitObject* far = AddCastle({50, 0, 0}, 10);
    CastleHitObject* near = AddCastle({2, 0, 0}, 10);
    Enemy* e = Attacker(3);
    frame();
    Events(e)->OnActorAttack();
    // One blow of 3 hits both kinds of target: the bottom box goes from 4 to 1 and the castle
    // target 2 units away from 10 to 7.
    EXPECT_EQ(first->health, 1);
    EXPECT_EQ(second->health, 4);
    EXPECT_EQ(near->health, 7);
    EXPECT_EQ(far->health, 10);
    // This takes the box from 1 to -2. The frame that follows lets it fall, and the next blow then
    // takes the second box from 4 to 1.
    Events(e)->OnActorAttack();
    frame();
    EXPECT_FALSE(first->gameObject()->activeSelf()) << "the box falls";
    Events(e)->OnActorAttack();  // the next active box takes the blow
    EXPECT_EQ(second->health, 1);
}

TEST_F(AttackTest, AThrowersBlowsDoNoDamage) {
    HPBox* box = AddBox({0, 0, 5}, 4);
    Enemy* e = Attacker(3);
    // The presence of this component on the actor is enough to keep its attack event from dealing
    // damage.
    e->gameObject()->AddComponent<TaskType002>();
    frame();
    Events(e)->OnActorAttack();
    EXPECT_EQ(box->health, 4);

    auto* orphan = GameObject::Create("Orphan")->AddComponent<ActorAnimationEvent>();
    orphan->OnActorAttack();  // no owner: nothing
    EXPECT_EQ(box->health, 4);
}

TEST_F(AttackTest, AnEnemyWalksToTheBottomBoxAndItsAttackClipDealsTheDamage) {
    // With 100 health the box outlasts all the blows of this test, so the target does not change.
    HPBox* box = AddBox({0, 0, 8}, 100);
    Enemy* e = Attacker(2);
    e->speed = 4;
    frame();
    Actor::OnMoveAttack(e);
    frames(15, 0.1);  // 1.5 s at 4 units per second: inside the box's size plus the radius
    Vector3 p = e->transform()->position();
    // The stop distance is the box's size of 2 plus the radius of 1, with half a unit of slack.
    // The walk has time for 6 units and needs about 5.
    EXPECT_LT(Vec3::Distance(p, {0, 0, 8}), 3.0f + 0.5f);
    int before = box->health;
    frames(30, 0.1);  // the attack clip fires its event half way through each blow
    EXPECT_LT(box->health, before);
    // Each blow takes 2, so the loss must be even however many blows fit into the time.
    EXPECT_EQ((before - box->health) % 2, 0) << "each event deals the attack damage";
}

TEST_F(AttackTest, AFlyersEventLaunchesItsProjectileFromTheLaunchPoint) {
    auto* fireball = GameObject::Create("Fireball");
    fireball->AddComponent<SphereCollider>();
    // Switched off, the template is skipped by the plain search below and found only by the one
    // that includes inactive objects.
    fireball->SetActive(false);

    auto* route = GameObject::Create("Route");
    for (int i = 0; i < 4; ++i) Child(route, "p")->transform()->setPosition({0, 20, float(i)});
    FlyEnemy* fly = MakeActor<FlyEnemy>("Dragon");
    fly->routes = {route->transform()};
    fly->projectilePrefab = fireball;
    auto* launch = Child(fly->gameObject(), "Mouth");
    launch->AddComponent<GizmoPosition>();
    launch->transform()->setPosition({0, 5, 0});
    launch->transform()->setEulerAngles({0, 90, 0});
    auto* events = fly->transform()->Find("model")->gameObject()->AddComponent<ActorAnimationEvent>();
    events->owner = fly;

    Enemy* walker = MakeActor<Enemy>("Walker");
    walker->projectilePrefab = fireball;
    auto* walkerEvents =
        walker->transform()->Find("model")->gameObject()->AddComponent<ActorAnimationEvent>();
    walkerEvents->owner = walker;
    frame();

    walkerEvents->OnFlyProjectileAttack();  // not a flyer: nothing
    EXPECT_TRUE(FindObjectsOfType<SphereCollider>().empty());
    // Read after the frame, so a move of the flyer during it is taken into account. With a yaw of
    // 90 the forward direction is +x, one unit to the side of the mouth.
    const Vector3 ahead = launch->transform()->position() + launch->transform()->forward();
    events->OnFlyProjectileAttack();
    auto copies = FindObjectsOfType<SphereCollider>(true);
    ASSERT_EQ(copies.size(), 2u);  // the template and one copy
    // The search promises no order, so the copy is recognised as the one that is not the template.
    SphereCollider* copy = copies[0]->gameObject() == fireball ? copies[1] : copies[0];
    EXPECT_LT(Vec3::Distance(copy->transform()->position(), ahead), 1e-4f)
        << "one unit ahead of the launch point";
    EXPECT_NEAR(std::abs(glm::dot(copy->transform()->rotation(), launch->transform()->rotation())), 1.0f,
                1e-4f);
}

TEST_F(AttackTest, AClimberThatReachesTheGoalStandsUpAndAttacks) {
    AddBox({0, 0, -10}, 100);
    auto* goal = GameObject::Create("Goal");
    goal->transform()->setPosition({0, 6, 0});
    // The trigger is 1 high around y = 6, so it reaches from 5.5 to 6.5, and the climber meets its
    // lower face first.
    auto* trigger = goal->AddComponent<BoxCollider>();
    trigger->setSize({4, 1, 4});
    trigger->setIsTrigger(true);
    goal->AddComponent<GoalObj>();

    Enemy* e = MakeActor<Enemy>("Climber");
    auto* part = Child(e->gameObject(), "Hips");
    part->setTag("ActorPart");
    part->transform()->setLocalPosition({0, 1, 0});
    part->AddComponent<CapsuleCollider>();
    // A trigger reports contacts only when a body is involved. It is kinematic so that gravity
    // does not pull the part off the climber.
    part->AddComponent<Rigidbody>()->setIsKinematic(true);
    e->climbing = true;
    e->climbingStandAttack = true;
    e->speed = 2;
    // Four seconds at 2 units per second would be 8 units, well past the goal, so a height below 6
    // shows that the climb was cut short.
    frames(40, 0.1);
    EXPECT_TRUE(goal->activeSelf());
    EXPECT_FALSE(e->climbing) << "the goal ends the climb";
    float y = e->transform()->position().y;
    EXPECT_LT(y, 6.0f);
    frames(10, 0.1);
    // A further second must not change the height: the enemy attacks from where it stopped.
    EXPECT_FLOAT_EQ(e->transform()->position().y, y);
    EXPECT_TRUE(e->animator->GetCurrentAnimatorStateInfo(0).IsName("Attack") ||
                e->animator->GetNextAnimatorStateInfo(0).IsName("Attack"));
}

}  // namespace
