/*
 * Backs a rigid body component with a Bullet btRigidBody that lives as long as the component,
 * while PhysicsWorld decides when that body takes part in the simulation. Setters reject bad input
 * with a logged error and keep the old value; settings such as mass, gravity use and constraints
 * are stored here and then reported through changed(). Velocities are not cached: they are read
 * from and written to the Bullet body directly. Forces, torques and velocity writes do nothing on
 * a kinematic body, which is moved through its Transform instead.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace engine {

namespace {

bool finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// The body starts with no motion state and no collision shape, so velocity calls have a valid
// target even before OnEnable registers it.
Rigidbody::Rigidbody() {
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, nullptr);
    body_ = std::make_unique<btRigidBody>(info);
}

Rigidbody::~Rigidbody() {
    // Last chance to unregister: the world holds raw pointers, so a body still registered here
    // would leave a dangling one behind.
    if (registered_) PhysicsWorld::instance().removeBody(*this);
}

void Rigidbody::changed() { PhysicsWorld::instance().bodyChanged(*this); }

void Rigidbody::OnEnable() { PhysicsWorld::instance().addBody(*this); }
void Rigidbody::OnDisable() { PhysicsWorld::instance().removeBody(*this); }
void Rigidbody::OnDestroy() { PhysicsWorld::instance().removeBody(*this); }

void Rigidbody::setMass(float mass) {
    // Written as !(mass > 0) so that NaN is refused too; infinity needs the separate test.
    if (!(mass > 0) || !std::isfinite(mass)) {
        Log::ErrorF("Rigidbody on '{}': mass {} must be a finite value > 0", name(), mass);
        return;
    }
    mass_ = mass;
    changed();
}

void Rigidbody::setDrag(float drag) {
    if (!(drag >= 0) || !std::isfinite(drag)) {
        Log::ErrorF("Rigidbody on '{}': drag {} must be a finite value >= 0", name(), drag);
        return;
    }
    drag_ = drag;
}

void Rigidbody::setAngularDrag(float drag) {
    if (!(drag >= 0) || !std::isfinite(drag)) {
        Log::ErrorF("Rigidbody on '{}': angular drag {} must be a finite value >= 0", name(), drag);
        return;
    }
    angularDrag_ = drag;
}

void Rigidbody::setUseGravity(bool use) {
    if (use == useGravity_) return;
    useGravity_ = use;
    changed();
}

void Rigidbody::setIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    changed();
}

void Rigidbody::setConstraints(uint32_t constraints) {
    if (constraints & ~static_cast<uint32_t>(kFreezeAll)) {
        Log::ErrorF("Rigidbody on '{}': constraints {:#x} has unknown bits", name(), constraints);
        return;
    }
    constraints_ = constraints;
    changed();
}

Vector3 Rigidbody::velocity() const { return bt::vec(body_->getLinearVelocity()); }
Vector3 Rigidbody::angularVelocity() const { return bt::vec(body_->getAngularVelocity()); }

void Rigidbody::setVelocity(const Vector3& v) {
    if (!finite(v)) {
        Log::ErrorF("Rigidbody on '{}': velocity is not finite", name());
        return;
    }
    if (isKinematic_) return;
    // The factor works per axis: (3, 4, 5) with a factor of (1, 0, 1) becomes (3, 0, 5).
    body_->setLinearVelocity(bt::vec(v) * body_->getLinearFactor());
    // Bullet does not move a sleeping body, so without waking it the new velocity would have no
    // effect.
    body_->activate(true);
}

void Rigidbody::setAngularVelocity(const Vector3& w) {
    if (!finite(w)) {
        Log::ErrorF("Rigidbody on '{}': angular velocity is not finite", name());
        return;
    }
    if (isKinematic_) return;
    body_->setAngularVelocity(bt::vec(w) * body_->getAngularFactor());
    body_->activate(true);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!finite(force)) {
        Log::ErrorF("Rigidbody on '{}': AddForce with a non-finite force", name());
        return;
    }
    if (isKinematic_) return;
    btVector3 f = bt::vec(force);
    switch (mode) {
        case ForceMode::Force: body_->applyCentralForce(f); break;
        // Bullet divides by mass when integrating, so the mass cancels out: 3 on a 2 kg body
        // applies force 6 and accelerates it by 3.
        case ForceMode::Acceleration: body_->applyCentralForce(f * mass_); break;
        case ForceMode::Impulse: body_->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange:
            // Changes the velocity at once, with no mass involved. setLinearVelocity does not
            // apply the linear factor, so it is applied here.
            body_->setLinearVelocity(body_->getLinearVelocity() + f * body_->getLinearFactor());
            break;
    }
    body_->activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!finite(torque)) {
        Log::ErrorF("Rigidbody on '{}': AddTorque with a non-finite torque", name());
        return;
    }
    if (isKinematic_) return;
    btVector3 t = bt::vec(torque);
    // Acceleration and VelocityChange ignore the inertia, as their names say.
    switch (mode) {
        case ForceMode::Force: body_->applyTorque(t); break;
        case ForceMode::Impulse: body_->applyTorqueImpulse(t); break;
        case ForceMode::Acceleration:
            body_->applyTorque(body_->getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::VelocityChange:
            body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
            break;
    }
    body_->activate(true);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!std::isfinite(force) || !finite(position) || !(radius >= 0) || !std::isfinite(upwardsModifier)) {
        Log::ErrorF("Rigidbody on '{}': AddExplosionForce with force {}, radius {}: invalid input", name(),
                    force, radius);
        return;
    }
    // The lowered centre only tilts the push upwards; falloff uses the real position. With the
    // body at (3, 0, 0), the explosion at the origin, radius 6, modifier 4 and force 100, falloff
    // is 0.5, the direction (0.6, 0.8, 0) and the result (30, 40, 0).
    Vector3 centre = position - Vector3(0, upwardsModifier, 0);
    Vector3 away = transform()->position() - centre;
    float distance = Vec3::Magnitude(transform()->position() - position);
    float falloff = 1.0f;
    // Radius 0 means unlimited range at full force.
    if (radius > 0) {
        if (distance >= radius) return;
        falloff = 1.0f - distance / radius;
    }
    Vector3 dir = Vec3::Normalized(away);
    if (Vec3::SqrMagnitude(dir) == 0) dir = Vec3::Up();  // at the centre: straight up
    AddForce(dir * (force * falloff), mode);
}

// Only the Transform is written; Bullet gets the pose at the sync before the next step or query.
void Rigidbody::MovePosition(const Vector3& position) { transform()->setPosition(position); }

void Rigidbody::MoveRotation(const Quaternion& rotation) { transform()->setRotation(rotation); }

bool Rigidbody::IsSleeping() const {
    int s = body_->getActivationState();
    // A body that merely wants to deactivate still counts as awake.
    return s == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() { body_->activate(true); }

void Rigidbody::Sleep() {
    if (isKinematic_) return;
    // Velocities are cleared first so that a later wake-up does not resume the old motion.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
}

}  // namespace engine
