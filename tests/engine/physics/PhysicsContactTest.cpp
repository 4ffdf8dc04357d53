#include "PhysicsFixture.h"

#include "engine/physics/ContactListener.h"
#include "engine/scene/Reflect.h"

#include <cmath>

namespace engine::test {
namespace {

// Records every callback it gets.
class Recorder : public Behaviour, public ContactListener {
public:
    void OnCollisionEnter(const Collision& c) override {
        enters.push_back(c);
        if (rb) velocityInCallback = rb->velocity();
        if (destroySelf)
            DestroyImmediate(gameObject());
        else if (destroyOther)
            DestroyImmediate(c.gameObject);
    }
    void OnCollisionExit(const Collision& c) override { exits.push_back(c); }
    void OnTriggerEnter(Collider& other) override { triggerEnters.push_back(&other); }
    void OnTriggerExit(Collider& other) override { triggerExits.push_back(&other); }

    std::vector<Collision> enters, exits;
    std::vector<Collider*> triggerEnters, triggerExits;
    Rigidbody* rb = nullptr;
    Vector3 velocityInCallback{0, 0, 0};
    bool destroySelf = false;
    bool destroyOther = false;
};

class ContactTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        ground = Box("ground", {0, -0.5f, 0}, {10, 1, 10});
        groundLog = ground->gameObject()->AddComponent<Recorder>();
    }
    // A dynamic ball of radius 0.5 whose bottom starts `drop` above the ground.
    Rigidbody* Ball(float drop) {
        SphereCollider* s = Sphere("ball", {0, 0.5f + drop, 0}, 0.5f);
        return s->gameObject()->AddComponent<Rigidbody>();
    }
    BoxCollider* ground = nullptr;
    Recorder* groundLog = nullptr;
};

TEST_F(ContactTest, FallingBodyEntersOnceWithContactPointAndImpactSpeed) {
    Rigidbody* ball = Ball(2.0f);
    auto* log = ball->gameObject()->AddComponent<Recorder>();
    log->rb = ball;
    Steps(100);  // 2 s: lands after ~0.64 s and comes to rest

    ASSERT_EQ(log->enters.size(), 1u);
    const Collision& c = log->enters[0];
    EXPECT_EQ(c.collider, ground);
    EXPECT_EQ(c.gameObject, ground->gameObject());
    EXPECT_EQ(c.rigidbody, nullptr);
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.05f);
    EXPECT_NEAR(c.contacts[0].point.x, 0.0f, 0.05f);
    EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 1e-3f);  // from the ground towards the ball
    // Falling 2 m gives about sqrt(2 g h) = 6.26 m/s; the ground "rises" at that speed.
    EXPECT_NEAR(c.relativeVelocity.y, std::sqrt(2 * 9.81f * 2.0f), 0.35f);
    // The body's own velocity in the callback is after the step resolved the impact.
    EXPECT_GT(log->velocityInCallback.y, -1.0f);
    EXPECT_TRUE(log->exits.empty());

    // The scenery side hears about it too, seeing the ball.
    ASSERT_EQ(groundLog->enters.size(), 1u);
    EXPECT_EQ(groundLog->enters[0].rigidbody, ball);
    EXPECT_NEAR(groundLog->enters[0].contacts[0].normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(groundLog->enters[0].relativeVelocity.y, -std::sqrt(2 * 9.81f * 2.0f), 0.35f);

    // Lifting it away ends the contact once.
    ball->transform()->setPosition({0, 5, 0});
    ball->setVelocity({0, 0, 0});
    Steps(2);
    EXPECT_EQ(log->exits.size(), 1u);
    EXPECT_EQ(groundLog->exits.size(), 1u);
}

TEST_F(ContactTest, KinematicBodyAgainstSceneryRaisesNoCollision) {
    Rigidbody* ball = Ball(0.0f);
    ball->setIsKinematic(true);
    ball->transform()->setPosition({0, 0.3f, 0});  // sunk into the ground
    Steps(5);
    EXPECT_TRUE(groundLog->enters.empty());
}

TEST_F(ContactTest, ReceiverDestroyingAnObjectInTheCallbackIsSafe) {
    // Pairs deliver in creation order: the ground (older) hears first, then the ball.
    struct Case {
        const char* name;
        bool groundDestroysBall;
        size_t groundEnters;
    };
    const Case cases[] = {{"ball destroys itself", false, 1}, {"ground destroys the ball", true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        groundLog->enters.clear();
        Rigidbody* ball = Ball(0.5f);
        auto* log = ball->gameObject()->AddComponent<Recorder>();
        log->destroySelf = !c.groundDestroysBall;
        groundLog->destroyOther = c.groundDestroysBall;
        Ref<GameObject> ballObject = ball->gameObject();
        Steps(50);
        EXPECT_FALSE(ballObject);
        EXPECT_EQ(groundLog->enters.size(), c.groundEnters);
        groundLog->destroyOther = false;
        Steps(5);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
        EXPECT_EQ(hit.collider, ground);
    }
}

TEST_F(PhysicsTest, ColliderMovedByItsTransformEntersATriggerOnce) {
    BoxCollider* goal = Box("goal", {0, 0, 0}, {1, 2, 1});
    goal->setIsTrigger(true);
    auto* goalLog = goal->gameObject()->AddComponent<Recorder>();
    // A body part of a climber: a plain collider moved through its Transform, no body.
    SphereCollider* hand = Sphere("hand", {-3, 0, 0}, 0.25f);
    auto* handLog = hand->gameObject()->AddComponent<Recorder>();
    Box("wall", {0, -2, 0}, {1, 1, 1});  // scenery that never moves: no trigger with it

    for (int i = 0; i <= 24; ++i) {
        hand->transform()->setPosition({-3.0f + 0.25f * i, 0, 0});
        Steps(1);
        int expected = (i >= 9) ? 1 : 0;  // the sphere touches the box from x = -0.75 on
        ASSERT_EQ(static_cast<int>(goalLog->triggerEnters.size()), expected) << "step " << i;
    }
    ASSERT_EQ(goalLog->triggerEnters.size(), 1u);
    EXPECT_EQ(goalLog->triggerEnters[0], hand);
    ASSERT_EQ(handLog->triggerEnters.size(), 1u);
    EXPECT_EQ(handLog->triggerEnters[0], goal);
    EXPECT_EQ(goalLog->triggerExits.size(), 1u);  // left at x = 3
    EXPECT_TRUE(goalLog->enters.empty());
}

TEST_F(PhysicsTest, TriggerOnAKinematicBodyEntersAndReportsToTheBodyObject) {
    GameObject* cargo = Make("cargo", {0, 3, 0});
    auto* body = cargo->AddComponent<Rigidbody>();
    body->setIsKinematic(true);
    auto* cargoLog = cargo->AddComponent<Recorder>();
    BoxCollider* sensor = Box("sensor", {0, 3, 0}, {1, 1, 1}, cargo);
    sensor->setIsTrigger(true);
    EXPECT_EQ(sensor->attachedRigidbody(), body);
    BoxCollider* floor = Box("floor", {0, 0, 0}, {4, 1, 4});

    for (int i = 0; i < 10; ++i) {
        cargo->transform()->setPosition({0, 3.0f - 0.25f * i, 0});
        Steps(1);
    }
    ASSERT_EQ(cargoLog->triggerEnters.size(), 1u);
    EXPECT_EQ(cargoLog->triggerEnters[0], floor);
}

// Hears trigger entries by named message only, as a reflection-registered handler does.
class EnterMessageProbe : public Behaviour {
public:
    void OnTriggerEnter(Collider* other) { entered.push_back(other); }
    std::vector<Collider*> entered;
};

TEST_F(PhysicsTest, TriggerPairsAreTestedOnlyWhileAReceiverOnEitherSideListens) {
    Reflect<EnterMessageProbe, Behaviour>("TestEnterMessageProbe")
        .message("OnTriggerEnter", &EnterMessageProbe::OnTriggerEnter);
    BoxCollider* goal = Box("goal", {0, 0, 0}, {2, 2, 2});
    goal->setIsTrigger(true);
    SphereCollider* hand = Sphere("hand", {5, 0, 0}, 0.25f);
    hand->transform()->setPosition({0.5f, 0, 0});  // moved into the goal, nobody listening
    Steps(3);

    // A listener that arrives during the overlap hears it start at the next step, and the end.
    auto* goalLog = goal->gameObject()->AddComponent<Recorder>();
    Steps(1);
    ASSERT_EQ(goalLog->triggerEnters.size(), 1u);
    EXPECT_EQ(goalLog->triggerEnters[0], hand);
    hand->transform()->setPosition({5, 0, 0});
    Steps(1);
    ASSERT_EQ(goalLog->triggerExits.size(), 1u);

    // Gone again: the next overlap reaches nobody, and a receiver hearing by message alone counts.
    DestroyImmediate(goalLog);
    hand->transform()->setPosition({0.5f, 0, 0});
    Steps(2);
    auto* probe = hand->gameObject()->AddComponent<EnterMessageProbe>();
    Steps(1);
    EXPECT_EQ(probe->entered, (std::vector<Collider*>{goal}));
}

TEST_F(PhysicsTest, AListenerOnOneBonesObjectHearsTheTriggersItsCharacterEnters) {
    // A kinematic character whose bones are one compound; only the hand's object listens.
    GameObject* body = Make("body", {-4, 0, 0});
    body->AddComponent<Rigidbody>()->setIsKinematic(true);
    GameObject* arm = Make("arm", {-4, 0, 0}, body);
    arm->AddComponent<Rigidbody>()->setIsKinematic(true);
    SphereCollider* chest = Sphere("chest", {-4, 0, 0}, 0.3f, body);
    SphereCollider* hand = Sphere("hand", {-3.5f, 0, 0}, 0.2f, arm);
    auto* handLog = hand->gameObject()->AddComponent<Recorder>();
    BoxCollider* goal = Box("goal", {0, 0, 0}, {1, 1, 1});
    goal->setIsTrigger(true);

    for (int i = 1; i <= 8; ++i) {
        body->transform()->setPosition({-4.0f + 0.5f * i, 0, 0});
        Steps(1);
    }
    // The hand reached the goal at x = -0.5 and the chest after it; only the hand is heard of.
    ASSERT_EQ(handLog->triggerEnters.size(), 1u);
    EXPECT_EQ(handLog->triggerEnters[0], goal);
    EXPECT_EQ(chest->attachedRigidbody(), body->GetComponent<Rigidbody>());
}

}  // namespace
}  // namespace engine::test
