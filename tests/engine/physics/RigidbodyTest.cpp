/*
 * Runs rigid bodies through the physics engine in steps of 0.02 s and compares their motion with
 * figures worked out by hand. A case builds its objects with the fixture's Make and Sphere, adds a
 * Rigidbody, sets its state, and moves time on with Steps. An impulse shows in the velocity at
 * once, while gravity, a plain force and a Transform move of a kinematic body are checked after
 * stepping. The released-bone and kinematic cases also depend on the order in which bodies are
 * switched.
 */
#include "PhysicsFixture.h"

#include <cmath>

namespace engine::test {
namespace {

// Without gravity and angular drag, the velocity changes through the pushes a test applies itself,
// and a spin keeps its speed.
Rigidbody* FreeBody(GameObject* g) {
    auto* rb = g->AddComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setAngularDrag(0);
    return rb;
}

TEST_F(PhysicsTest, DynamicBodyFallsUnderGravityAndTransformFollows) {
    SphereCollider* s = Sphere("ball", {0, 10, 0}, 0.5f);
    auto* rb = s->gameObject()->AddComponent<Rigidbody>();
    Steps(50);  // 1 s
    // Fifty steps add 9.81 * 0.02 each, 9.81 in all. The drop is 9.81 * 0.0004 * 1275 = 5.003, not
    // the 4.905 of the continuous formula, and a tolerance of 0.01 tells the two apart.
    EXPECT_NEAR(rb->velocity().y, -9.81f, 0.01f);
    // Semi-implicit Euler: y drops by g dt^2 n(n+1)/2.
    EXPECT_NEAR(s->transform()->position().y, 10.0f - 9.81f * 0.0004f * 50 * 51 / 2, 0.01f);
}

struct ExplosionCase {
    const char* name;
    // The blast sits at the origin, so the length of bodyAt is the distance d: {0, 0, -2.5} gives
    // 50 * (1 - 2.5 / 5) = 25. Past the radius the speed stays 0, where the bare formula would
    // give -10 for d = 6.
    Vector3 bodyAt;
    float expectedSpeed;  // force 100, radius 5, mass 2, impulse: 50 * (1 - d / 5)
};

TEST_F(PhysicsTest, ExplosionPushesAwayWithLinearFalloff) {
    const ExplosionCase cases[] = {
        {"near", {1, 0, 0}, 40.0f},
        {"half", {0, 0, -2.5f}, 25.0f},
        {"diagonal", {3, 0, 4}, 0.0f},  // exactly at the radius
        {"beyond", {0, 6, 0}, 0.0f},
    };
    for (const ExplosionCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* g = Make(c.name, c.bodyAt);
        Sphere("part", c.bodyAt, 0.2f, g);
        Rigidbody* rb = FreeBody(g);
        rb->setMass(2);
        rb->AddExplosionForce(100, {0, 0, 0}, 5, 0, ForceMode::Impulse);
        Vector3 v = rb->velocity();
        EXPECT_NEAR(Vec3::Magnitude(v), c.expectedSpeed, 1e-3f);
        // At or past the radius the velocity is zero and has no direction to compare. Otherwise a
        // dot product of 1 means the push points straight away from the centre.
        if (c.expectedSpeed > 0) {
            Vector3 away = Vec3::Normalized(c.bodyAt);
            EXPECT_NEAR(Vec3::Dot(Vec3::Normalized(v), away), 1.0f, 1e-4f);
        }
    }
}

TEST_F(PhysicsTest, ExplosionInForceModeActsOverOneStep) {
    GameObject* g = Make("body", {2, 0, 0});
    Rigidbody* rb = FreeBody(g);
    // At distance 2 of 4 the 800 is halved to 400, and 400 * 0.02 / 1 = 8. The default mode waits
    // for the step, so the velocity still reads 0 before it.
    rb->AddExplosionForce(800, {0, 0, 0}, 4);  // force 400 over 0.02 s on 1 kg
    EXPECT_EQ(rb->velocity(), Vector3(0, 0, 0));
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, 8.0f, 1e-3f);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, 8.0f, 1e-3f);  // the force was for one step only
}

struct FreezeCase {
    const char* name;
    uint32_t constraints;
    Vector3 velocity, angularVelocity;
    // This is the velocity before the extra push of 5 per axis. Entries for a frozen position axis
    // are not compared, because the position is checked there instead.
    Vector3 expectVelocity, expectAngular;
};

TEST_F(PhysicsTest, ConstraintsFreezeAxes) {
    const FreezeCase cases[] = {
        {"position y", kFreezePositionY, {1, 2, 3}, {0, 0, 0}, {1, 0, 3}, {0, 0, 0}},
        {"position xz", kFreezePositionX | kFreezePositionZ, {1, 2, 3}, {0, 0, 0}, {0, 2, 0}, {0, 0, 0}},
        {"rotation", kFreezeRotation, {1, 0, 0}, {1, 2, 3}, {1, 0, 0}, {0, 0, 0}},
        {"rotation y only", kFreezeRotationY, {0, 0, 0}, {1, 2, 3}, {0, 0, 0}, {1, 0, 3}},
        {"all", kFreezeAll, {1, 2, 3}, {1, 2, 3}, {0, 0, 0}, {0, 0, 0}},
        {"none", kConstraintsNone, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}},
    };
    float x = 0;
    for (const FreezeCase& c : cases) {
        SCOPED_TRACE(c.name);
        x += 100;  // far apart, so the cases never touch
        GameObject* g = Make(c.name, {x, 0, 0});
        Sphere("part", {x, 0, 0}, 0.5f, g);
        Rigidbody* rb = FreeBody(g);
        rb->setConstraints(c.constraints);
        rb->setVelocity(c.velocity);
        rb->setAngularVelocity(c.angularVelocity);
        rb->AddForce({5, 5, 5}, ForceMode::VelocityChange);
        Vector3 start = g->transform()->position();
        Steps(10);
        Vector3 moved = g->transform()->position() - start;
        for (int axis = 0; axis < 3; ++axis) {
            // The shift relies on the X, Y and Z position flags being neighbouring bits in that
            // order. With kFreezePositionY it finds a set bit at axis 1 alone.
            bool frozen = c.constraints & (kFreezePositionX << axis);
            if (frozen)
                EXPECT_EQ(moved[axis], 0.0f) << "axis " << axis;
            else
                EXPECT_NEAR(rb->velocity()[axis], c.expectVelocity[axis] + 5, 1e-3f) << "axis " << axis;
            EXPECT_NEAR(rb->angularVelocity()[axis], c.expectAngular[axis], 1e-3f) << "axis " << axis;
        }
    }
}

TEST_F(PhysicsTest, KinematicToggleStopsAndReleasesTheBody) {
    SphereCollider* s = Sphere("limb", {0, 10, 0}, 0.5f);
    auto* rb = s->gameObject()->AddComponent<Rigidbody>();
    rb->setIsKinematic(true);
    Steps(10);
    EXPECT_EQ(s->transform()->position().y, 10.0f);
    rb->AddForce({0, 100, 0}, ForceMode::Impulse);  // ignored while kinematic
    EXPECT_EQ(rb->velocity(), Vector3(0, 0, 0));

    // Moving a kinematic body by its Transform is followed, not fought.
    s->transform()->setPosition({0, 8, 0});
    Steps(1);
    EXPECT_EQ(s->transform()->position().y, 8.0f);

    rb->setIsKinematic(false);  // released, e.g. as a ragdoll on death
    Steps(10);
    // Ten steps from rest drop 9.81 * 0.0004 * 55 = 0.216, to about 7.78, with a speed of 1.96.
    EXPECT_LT(s->transform()->position().y, 7.9f);
    EXPECT_LT(rb->velocity().y, -1.0f);

    rb->setIsKinematic(true);
    float y = s->transform()->position().y;
    Steps(10);
    EXPECT_EQ(s->transform()->position().y, y);
}

// Bones with kinematic bodies nested under each other, as a character's ragdoll is authored.
TEST_F(PhysicsTest, NestedKinematicBonesAnswerAsThemselvesAndFallApartOnRelease) {
    SphereCollider* hips = Sphere("hips", {0, 10, 0}, 0.3f);
    // Positions are in world space even with a parent, so the chest is at y 11 and not at 21.
    SphereCollider* chest = Sphere("chest", {1, 11, 0}, 0.3f, hips->gameObject());
    SphereCollider* head = Sphere("head", {1, 12, 0}, 0.2f, chest->gameObject());
    Rigidbody* bodies[3];
    SphereCollider* bones[3] = {hips, chest, head};
    for (int i = 0; i < 3; ++i) {
        bodies[i] = bones[i]->gameObject()->AddComponent<Rigidbody>();
        bodies[i]->setIsKinematic(true);
    }
    auto hitsAt = [](float x, float y) { return Physics::RaycastAll({x, y, -5}, {0, 0, 1}, 10.0f); };
    auto expectHit = [&](float x, float y, int bone) {
        auto hits = hitsAt(x, y);
        // A failed ASSERT leaves the lambda, not the test, which is enough to keep hits[0] from
        // being read on an empty list.
        ASSERT_EQ(hits.size(), 1u) << "at " << x << ", " << y;
        EXPECT_EQ(hits[0].collider, bones[bone]) << "at " << x << ", " << y;
        EXPECT_EQ(hits[0].rigidbody, bodies[bone]) << "at " << x << ", " << y;
    };
    expectHit(0, 10, 0);
    expectHit(1, 11, 1);
    expectHit(1, 12, 2);

    // Animated: a bone moved through its Transform is found where it went.
    head->transform()->setLocalPosition({0, 1.5f, 0});
    Steps(1);
    expectHit(1, 12.5f, 2);
    // The head now spans y 12.3 to 12.7 and the chest ends at 11.3, so a hit here would mean a
    // shape left at the old place.
    EXPECT_TRUE(hitsAt(1, 12).empty());

    // The chest released alone falls with the head still kinematic on it; the hips stay.
    bodies[1]->setIsKinematic(false);
    // Half a second of fall is 1.275 units, which takes the chest to about 9.72 and the head, 1.5
    // above it, to 11.22. The chest clears the hips, as the centres stay 1 apart in x and the
    // radii add up to 0.6.
    Steps(25);
    EXPECT_EQ(hips->transform()->position().y, 10.0f);
    EXPECT_LT(chest->transform()->position().y, 10.0f);
    EXPECT_LT(head->transform()->position().y, 11.5f);
    EXPECT_LT(bodies[1]->velocity().y, -3.0f);
    expectHit(0, 10, 0);
    expectHit(1, head->transform()->position().y, 2);

    // Back to kinematic, it holds where it is.
    bodies[1]->setIsKinematic(true);
    float y = chest->transform()->position().y;
    Steps(10);
    EXPECT_EQ(chest->transform()->position().y, y);
    // Its body removed, the head's body stands on its own.
    DestroyImmediate(bodies[1]);
    bodies[2]->setIsKinematic(false);
    Steps(10);
    EXPECT_LT(bodies[2]->velocity().y, -0.5f);
    EXPECT_EQ(chest->transform()->position().y, y);
}

TEST_F(PhysicsTest, KinematicBodyMovedByTransformPushesDynamicBody) {
    SphereCollider* pusher = Sphere("pusher", {-2, 0, 0}, 0.5f);
    pusher->gameObject()->AddComponent<Rigidbody>()->setIsKinematic(true);
    SphereCollider* ball = Sphere("ball", {0, 0, 0}, 0.5f);
    auto* rb = ball->gameObject()->AddComponent<Rigidbody>();
    rb->setUseGravity(false);
    for (int i = 1; i <= 30; ++i) {
        // The spheres touch once their centres are 1 apart, at i = 10. The pusher ends at x = 1,
        // so a ball past 0.5 has been pushed along.
        pusher->transform()->setPosition({-2.0f + 0.1f * i, 0, 0});
        Steps(1);
    }
    EXPECT_GT(ball->transform()->position().x, 0.5f);
}

// A refused value leaves the setting as it was, here the default. One negative side is enough to
// refuse the whole box size.
TEST_F(PhysicsTest, InvalidSettingsAreRejected) {
    auto* rb = Make("body", {0, 0, 0})->AddComponent<Rigidbody>();
    rb->setMass(-1);
    EXPECT_EQ(rb->mass(), 1.0f);
    rb->setConstraints(1u << 20);
    EXPECT_EQ(rb->constraints(), kConstraintsNone);
    auto* box = Make("box", {0, 0, 0})->AddComponent<BoxCollider>();
    box->setSize({1, -1, 1});
    EXPECT_EQ(box->size(), Vector3(1, 1, 1));
}

}  // namespace
}  // namespace engine::test
