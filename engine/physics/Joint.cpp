/*
 * Builds a Bullet constraint between the joint's own Rigidbody and the connected one, and takes it
 * down again. The setters and the enable hook build it if both bodies are usable; FixedUpdate then
 * compares the constraint with the state of both bodies and builds or releases to match. The raw
 * Bullet body pointers are kept for release, which consults the two object references to tell
 * which of them may still be used.
 */
#include "engine/physics/Joint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <numbers>

namespace engine {

namespace {

// The world behind PhysicsWorld is always a btDiscreteDynamicsWorld.
btDiscreteDynamicsWorld& dynamicsWorld() {
    return static_cast<btDiscreteDynamicsWorld&>(PhysicsWorld::instance().bulletWorld());
}

// Bullet's removeConstraint touches both bodies. When one of them is already freed, the
// constraint has to leave the world's list without that call.
struct ConstraintList : btDiscreteDynamicsWorld {
    // m_constraints is protected in Bullet. A pointer to member named through the derived struct
    // still has the base class's type, so it applies to the real world object without a cast.
    static btAlignedObjectArray<btTypedConstraint*>& of(btDiscreteDynamicsWorld& w) {
        return w.*(&ConstraintList::m_constraints);
    }
};

// Bodies are created once per Rigidbody and keep their address, so the lookup is done only when
// a joint is built.
btRigidBody* bulletBodyOf(const Rigidbody& rb) {
    const auto& objects = PhysicsWorld::instance().bulletWorld().getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        btRigidBody* body = btRigidBody::upcast(objects[i]);
        // The user pointer ties a Bullet body to its Rigidbody. If no object in the world matches,
        // build gives up and a later FixedUpdate can try again.
        if (body && body->getUserPointer() == static_cast<const void*>(&rb)) return body;
    }
    return nullptr;
}

float radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

}  // namespace

Joint::Joint() = default;

Joint::~Joint() { release(); }

void Joint::SetConeTwist(Rigidbody* connected, const Vector3& axis, float swing1, float swing2, float twist) {
    // The old constraint goes first, while connected_ still names the body it is attached to;
    // release chooses its path by that reference.
    release();
    kind_ = JointKind::ConeTwist;
    connected_ = connected;
    axis_ = axis;
    swing1_ = swing1;
    swing2_ = swing2;
    twist_ = twist;
    if (isActiveAndEnabled()) build();
}

void Joint::SetHinge(Rigidbody* connected, const Vector3& axis, float low, float high) {
    release();
    kind_ = JointKind::Hinge;
    connected_ = connected;
    axis_ = axis;
    low_ = low;
    high_ = high;
    if (isActiveAndEnabled()) build();
}

void Joint::OnEnable() { build(); }

void Joint::FixedUpdate() {
    Rigidbody* a = own_.get();
    Rigidbody* b = connected_.get();
    bool usable = a && b && a->isActiveAndEnabled() && b->isActiveAndEnabled();
    if (constraint_ && !usable)
        release();
    else if (!constraint_ && usable)
        build();
}

void Joint::OnDisable() { release(); }
void Joint::OnDestroy() { release(); }

void Joint::build() {
    // Keeps a second call from replacing a constraint that the world still points to.
    if (constraint_) return;
    if (!own_) own_ = GetComponent<Rigidbody>();
    Rigidbody* a = own_.get();
    Rigidbody* b = connected_.get();
    if (!a || !b || a == b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) return;
    btRigidBody* ra = bulletBodyOf(*a);
    btRigidBody* rb = bulletBodyOf(*b);
    if (!ra || !rb) return;

    const Transform* ta = a->transform();
    const Transform* tb = b->transform();
    Vector3 dir = Vec3::Normalized(axis_);
    if (dir == Vec3::Zero()) dir = {1, 0, 0};
    // Bullet twists a cone about the frame's x axis and turns a hinge about its z axis.
    Quaternion basis =
        Quat::FromToRotation(kind_ == JointKind::Hinge ? Vector3{0, 0, 1} : Vector3{1, 0, 0}, dir);
    btTransform frameA = bt::pose({0, 0, 0}, basis);
    btTransform worldA = bt::pose(ta->position(), ta->rotation()) * frameA;
    // Carries frame A into world space and then into the other body's space, so both frames
    // coincide at the current poses. With no rotation, own body at x = 2 and the other at x = 5,
    // frame B sits at x = -3.
    btTransform frameB = bt::pose(tb->position(), tb->rotation()).inverse() * worldA;

    if (kind_ == JointKind::Hinge) {
        auto hinge = std::make_unique<btHingeConstraint>(*ra, *rb, frameA, frameB);
        hinge->setLimit(radians(low_), radians(high_));
        constraint_ = std::move(hinge);
    } else {
        auto cone = std::make_unique<btConeTwistConstraint>(*ra, *rb, frameA, frameB);
        cone->setLimit(radians(swing1_), radians(swing2_), radians(twist_));
        constraint_ = std::move(cone);
    }
    btOwn_ = ra;
    btConnected_ = rb;
    // The world stores a plain pointer and constraint_ keeps ownership, so the constraint must
    // leave the world before it is freed.
    dynamicsWorld().addConstraint(constraint_.get(), true);  // linked bodies never collide
}

void Joint::release() {
    if (!constraint_) return;
    btDiscreteDynamicsWorld& world = dynamicsWorld();
    if (own_ && connected_) {
        world.removeConstraint(constraint_.get());
    } else {
        ConstraintList::of(world).remove(constraint_.get());
        // A surviving body still lists the constraint and has to drop it, or it would be left with
        // a dangling pointer.
        if (own_) btOwn_->removeConstraintRef(constraint_.get());
        if (connected_) btConnected_->removeConstraintRef(constraint_.get());
    }
    constraint_.reset();
    btOwn_ = btConnected_ = nullptr;
}

}  // namespace engine
