/*
 * Checks the arithmetic of transforms against poses worked out by hand: composing through a
 * parent, keeping the world or local pose on reparenting, look rotations, turning about a point
 * and reading Euler angles back. Each test builds one or two objects and compares vectors through
 * Near, which allows a small error per component and prints both vectors when they differ.
 */
#include "support/WorldTest.h"

#include <glm/gtc/epsilon.hpp>

namespace engine::test {
namespace {

using TransformTest = WorldTest;

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    if (glm::all(glm::epsilonEqual(a, b, eps))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
    Transform* parent = GameObject::Create("p")->transform();
    parent->setPosition({10, 0, 0});
    parent->setEulerAngles({0, 90, 0});  // +z turns to +x
    parent->setLocalScale({2, 2, 2});
    Transform* child = GameObject::Create("c")->transform();
    child->SetParent(parent, false);
    child->setLocalPosition({0, 0, 1});
    // Scale, then rotate, then move: (0, 0, 1) doubles to (0, 0, 2), turns to (2, 0, 0) and is
    // added to x = 10, giving 12.
    EXPECT_TRUE(Near(child->position(), {12, 0, 0}));
    EXPECT_TRUE(Near(child->forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(child->lossyScale(), {2, 2, 2}));
    EXPECT_TRUE(Near(parent->InverseTransformPoint(child->position()), {0, 0, 1}));
    EXPECT_TRUE(Near(parent->TransformDirection({0, 0, 1}), {1, 0, 0}));
    EXPECT_TRUE(Near(parent->InverseTransformDirection({1, 0, 0}), {0, 0, 1}));
    // Unlike TransformDirection, which keeps the length at 1, this applies the parent's scale of 2
    // as well.
    EXPECT_TRUE(Near(parent->TransformVector({0, 0, 1}), {2, 0, 0}));
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalOne) {
    Transform* parent = GameObject::Create("rig")->transform();
    parent->setPosition({0, 5, 0});
    parent->setEulerAngles({0, 45, 0});
    Transform* cam = GameObject::Create("cam")->transform();
    cam->setPosition({1, 2, 3});
    cam->SetParent(parent);
    EXPECT_TRUE(Near(cam->position(), {1, 2, 3}));
    cam->SetParent(nullptr);
    EXPECT_TRUE(Near(cam->position(), {1, 2, 3}));
    EXPECT_EQ(cam->parent(), nullptr);
    cam->SetParent(parent, false);
    // At the root the local pose equalled the world pose, so (1, 2, 3) is now read relative to the
    // raised and turned parent, and the world position changes.
    EXPECT_TRUE(Near(cam->localPosition(), {1, 2, 3}));
    EXPECT_FALSE(Near(cam->position(), {1, 2, 3}));
    parent->SetParent(cam);  // a cycle is refused
    EXPECT_EQ(parent->parent(), nullptr);
}

TEST_F(TransformTest, SettingForwardIsALookRotationWithWorldUp) {
    Transform* t = GameObject::Create("t")->transform();
    t->setForward({1, 0, 1});
    EXPECT_TRUE(Near(t->forward(), Vec3::Normalized({1, 0, 1})));
    EXPECT_TRUE(Near(t->up(), {0, 1, 0}));
    t->LookAt(Vector3{0, 0, -5});
    EXPECT_TRUE(Near(t->forward(), {0, 0, -1}));
}

TEST_F(TransformTest, RotateAroundTheWorldOriginAndInPlace) {
    Transform* t = GameObject::Create("t")->transform();
    t->setPosition({0, 0, 10});
    t->RotateAround({0, 0, 0}, {0, 1, 0}, 90);
    EXPECT_TRUE(Near(t->position(), {10, 0, 0}));
    EXPECT_TRUE(Near(t->forward(), {1, 0, 0}));
    // Turns the object where it stands and cancels the quarter turn, so its axes match the world's
    // again and the next move of 2 along z shows up as world z = 2.
    t->Rotate({0, 1, 0}, -90);
    EXPECT_TRUE(Near(t->forward(), {0, 0, 1}));
    t->Translate({0, 0, 2});
    EXPECT_TRUE(Near(t->position(), {10, 0, 2}));
}

TEST_F(TransformTest, EulerAnglesReadBackInRange) {
    Transform* t = GameObject::Create("t")->transform();
    t->setLocalEulerAngles({-10, -90, 0});
    // Negative angles come back a full turn higher: -10 + 360 = 350 and -90 + 360 = 270.
    EXPECT_TRUE(Near(t->localEulerAngles(), {350, 270, 0}, 1e-3f));
}

}  // namespace
}  // namespace engine::test
