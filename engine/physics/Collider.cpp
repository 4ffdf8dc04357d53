/*
 * Keeps a collider's registration with the physics world in step with its enable, disable and
 * destroy hooks, and passes on shape and trigger changes while it is registered. The geometric
 * queries don't rely on that registration. Each builds a temporary Bullet shape at the Transform's
 * current pose, uses it and drops it, so they also work on a disabled collider, at the price of a
 * shape build per call.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
    // A collider freed without its hooks (a template, a world reset) must not stay registered.
    if (registered_) PhysicsWorld::instance().removeCollider(*this);
}

void Collider::setIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    if (registered_) PhysicsWorld::instance().colliderChanged(*this);
}

void Collider::setCenter(const Vector3& c) {
    center_ = c;
    shapeChanged();
}

void Collider::shapeChanged() {
    if (registered_) PhysicsWorld::instance().colliderChanged(*this);
}

void Collider::OnEnable() { PhysicsWorld::instance().addCollider(*this); }
void Collider::OnDisable() { PhysicsWorld::instance().removeCollider(*this); }
void Collider::OnDestroy() { PhysicsWorld::instance().removeCollider(*this); }

void Collider::worldPose(Vector3& position, Quaternion& rotation, Vector3& scale) const {
    transform()->WorldPose(center_, position, rotation, scale);
}

Rigidbody* Collider::attachedRigidbody() const {
    // While registered, the body recorded by the world is used; otherwise the parents are
    // searched, so an unregistered collider can still name its body.
    if (registered_) return attached_;
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

Bounds Collider::bounds() const {
    Vector3 pos, scale;
    Quaternion rot;
    worldPose(pos, rot, scale);
    std::unique_ptr<btCollisionShape> shape = createShape(scale);
    if (!shape) return Bounds(transform()->position(), Vec3::Zero());
    btVector3 lo, hi;
    shape->getAabb(bt::pose(pos, rot), lo, hi);
    return Bounds::FromMinMax(bt::vec(lo), bt::vec(hi));
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    // The negated comparison turns away a NaN distance as well. On every false return, hit is left
    // untouched.
    if (!(maxDistance > 0) || Vec3::SqrMagnitude(ray.direction()) == 0) return false;
    float length = std::min(maxDistance, Physics::kMaxQueryDistance);
    Vector3 pos, scale;
    Quaternion rot;
    worldPose(pos, rot, scale);
    std::unique_ptr<btCollisionShape> shape = createShape(scale);
    if (!shape) return false;

    btVector3 from = bt::vec(ray.origin());
    btVector3 to = bt::vec(ray.GetPoint(length));
    btCollisionObject probe;
    probe.setCollisionShape(shape.get());
    probe.setWorldTransform(bt::pose(pos, rot));
    btCollisionWorld::ClosestRayResultCallback result(from, to);
    btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
    // Tests the temporary object directly instead of going through a world, so nothing else can
    // block the ray.
    btCollisionWorld::rayTestSingle(fromT, toT, &probe, shape.get(), probe.getWorldTransform(), result);
    if (!result.hasHit()) return false;
    hit.point = bt::vec(result.m_hitPointWorld);
    hit.normal = Vec3::Normalized(bt::vec(result.m_hitNormalWorld));
    // The fraction runs from 0 to 1 over the clamped length: 0.25 on a length of 20 gives 5.
    hit.distance = result.m_closestHitFraction * length;
    hit.collider = const_cast<Collider*>(this);
    hit.transform = transform();
    hit.rigidbody = attachedRigidbody();
    return true;
}

}  // namespace engine
