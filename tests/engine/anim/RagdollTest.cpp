/*
 * Checks how Ragdoll turns the test rig's bones into physics bodies: a plain skeleton gets bodies,
 * joints and colliders, parts already on the bones are kept, and switching it on and off passes
 * the skeleton from the animator to physics and back. The fixture adds a physics world to the
 * animated model of AnimTest. Adding the component builds the bodies at once, so whatever a test
 * wants adopted must be on the bones before that.
 */
#include "AnimFixture.h"

#include "engine/anim/Ragdoll.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::test {
namespace {

class RagdollTest : public AnimTest {
protected:
    void SetUp() override {
        AnimTest::SetUp();
        PhysicsWorld::install();
    }
};

TEST_F(RagdollTest, BuildsKinematicBodiesWithCapsulesAndAHeadSphere) {
    auto* ragdoll = model->AddComponent<Ragdoll>();  // Awake builds it
    ASSERT_EQ(ragdoll->rigidbodys.size(), 11u);
    int joints = 0;
    for (auto& ref : ragdoll->rigidbodys) {
        Rigidbody* body = ref.get();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->isKinematic()) << body->gameObject()->name();
        joints += body->GetComponent<Joint>() != nullptr;
        // The collider sits on a child named after the bone, not on the object that holds the
        // body.
        Transform* holder = body->transform()->Find(body->gameObject()->name() + ".collider");
        ASSERT_NE(holder, nullptr) << body->gameObject()->name();
        auto* collider = holder->gameObject()->GetComponent<Collider>();
        ASSERT_NE(collider, nullptr);
        bool head = body->gameObject()->name() == "head";
        EXPECT_EQ(collider->isSphere(), head) << body->gameObject()->name();
        EXPECT_EQ(collider->isCapsule(), !head) << body->gameObject()->name();
    }
    EXPECT_EQ(joints, 10);  // all but the hips
}

TEST_F(RagdollTest, UsesAuthoredPartsAndBuildsOnce) {
    // Uses the name the ragdoll gives its own collider holders, so it is taken as the head's
    // collider and no second one is added.
    GameObject* holder = GameObject::Create("head.collider");
    holder->transform()->SetParent(bone("head"), false);
    holder->AddComponent<SphereCollider>()->setRadius(0.3f);
    auto* headBody = bone("head")->gameObject()->AddComponent<Rigidbody>();
    headBody->setMass(3.0f);
    auto* ragdoll = model->AddComponent<Ragdoll>();
    ASSERT_EQ(ragdoll->rigidbodys.size(), 11u);
    // A second build must succeed and add nothing: the body count stays at 11 and a bone keeps a
    // single joint.
    ASSERT_TRUE(ragdoll->Build());
    ASSERT_EQ(ragdoll->rigidbodys.size(), 11u);
    EXPECT_EQ(ragdoll->rigidbodys[0].get(), bone("hips")->gameObject()->GetComponent<Rigidbody>());
    EXPECT_EQ(bone("head")->childCount(), 1);
    EXPECT_FLOAT_EQ(holder->GetComponent<SphereCollider>()->radius(), 0.3f);
    EXPECT_FLOAT_EQ(headBody->mass(), 3.0f);
    EXPECT_EQ(bone("head")->gameObject()->GetComponents<Joint>().size(), 1u);
    EXPECT_EQ(bone("calf_l")->gameObject()->GetComponents<Joint>().size(), 1u);
    EXPECT_EQ(bone("calf_l")->childCount(), 2);  // foot_l and its generated collider
}

TEST_F(RagdollTest, FallsWhenActiveAndRestoresFlagsAfter) {
    auto* ragdoll = model->AddComponent<Ragdoll>();
    ASSERT_FALSE(ragdoll->rigidbodys.empty());
    Rigidbody* hipsBody = bone("hips")->gameObject()->GetComponent<Rigidbody>();
    ASSERT_NE(hipsBody, nullptr);
    // Set after the build to values the active ragdoll has to override, so that a true restore can
    // be told from a reset to defaults.
    hipsBody->setConstraints(kFreezeRotationY);
    hipsBody->setUseGravity(false);
    float startY = bone("hips")->position().y;

    ragdoll->SetActive(true);
    // An animator left running would write its pose over the bones that physics now moves.
    EXPECT_FALSE(animator->enabled());
    for (auto& ref : ragdoll->rigidbodys) {
        EXPECT_FALSE(ref->isKinematic());
        EXPECT_TRUE(ref->useGravity());
    }
    // Comes to 0.6 s of falling with no floor in the way, ample for the 0.2 drop checked next.
    frames(30, 0.02);  // fixed steps: the joints build, the bodies fall
    EXPECT_LT(bone("hips")->position().y, startY - 0.2f);
    auto* knee = bone("calf_l")->gameObject()->GetComponent<Joint>();
    ASSERT_NE(knee, nullptr);
    EXPECT_TRUE(knee->isBuilt());
    EXPECT_LT(Vec3::Distance(bone("calf_l")->position(), bone("thigh_l")->position()),
              0.5f);  // held together

    ragdoll->SetActive(false);
    EXPECT_TRUE(animator->enabled());
    // Each body goes back to its own flags: the hips to no gravity and a frozen Y rotation, the
    // calf to the gravity it had.
    EXPECT_TRUE(hipsBody->isKinematic());
    EXPECT_FALSE(hipsBody->useGravity());
    EXPECT_EQ(hipsBody->constraints(), static_cast<uint32_t>(kFreezeRotationY));
    Rigidbody* calf = bone("calf_l")->gameObject()->GetComponent<Rigidbody>();
    ASSERT_NE(calf, nullptr);
    EXPECT_TRUE(calf->isKinematic());
    EXPECT_TRUE(calf->useGravity());
}

TEST_F(RagdollTest, NoHipsNoBodies) {
    LogCapture log;
    // An object without bones gets a logged message and an empty list, not an exception.
    auto* ragdoll = GameObject::Create("blob")->AddComponent<Ragdoll>();
    EXPECT_TRUE(ragdoll->rigidbodys.empty());
    EXPECT_TRUE(log.contains("hips"));
}

}  // namespace
}  // namespace engine::test
