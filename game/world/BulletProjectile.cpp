/*
 * Creates the tracer of a shot and, for the rocket launcher, flies it to the aim point and deals
 * the blast there. CreateLauncherProjectile adds a LauncherProjectile to the tracer from
 * CreateBulletProjectile; its Update moves in a straight line and on arrival calls
 * OnParticleCollision. The weapon is read again from WeaponManager at impact.
 */
#include "game/world/BulletProjectile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "game/data/RocketLauncherData.h"
#include "game/world/Drone.h"
#include "game/world/StageLinks.h"
#include "game/world/WeaponManager.h"

#include <glm/geometric.hpp>

#include <typeinfo>

using namespace engine;

Vector3 BulletProjectile::MuzzlePos() {
    Camera* cam = Camera::main();
    return (cam ? cam->transform()->position() : Vector3{0, 0, 0}) - Vector3{0, 5, 0};
}

GameObject* BulletProjectile::CreateBulletProjectile(Vector3 hit) {
    WeaponManager* wm = WeaponManager::Instance();
    const WeaponData* w = wm ? wm->WeaponData() : nullptr;
    if (!w) return nullptr;
    GameObject* templ = nullptr;
    if (StageLinks::FeverTime() > 0) templ = WeaponManager::Template(w->feverProjectile, w->name());
    // Also the fallback during fever, when the weapon has no fever tracer.
    if (!templ) templ = WeaponManager::Template(w->bulletProjectile, w->name());
    if (!templ) return nullptr;
    const Vector3 from = MuzzlePos();
    const Vector3 d = hit - from;
    // A zero vector cannot be normalized, so a hit at the muzzle gets the identity rotation.
    const Quaternion rot = glm::length(d) > 1e-5f ? Quat::LookRotation(glm::normalize(d)) : Quat::Identity();
    return Instantiate(templ, from, rot);
}

void LauncherProjectile::CreateLauncherProjectile(Vector3 hit) {
    GameObject* tracer = BulletProjectile::CreateBulletProjectile(hit);
    if (!tracer) return;
    tracer->AddComponent<LauncherProjectile>()->hitPos = hit;
}

// Removal comes after 7 seconds, arrived or not; at the default speed of 60 that is 420 units of
// flight.
void LauncherProjectile::Start() { Destroy(gameObject(), 7.0f); }

void LauncherProjectile::Update() {
    if (arrived_) return;
    Transform* t = transform();
    const Vector3 to = hitPos - t->position();
    const float left = glm::length(to);
    const float step = speed * Time::deltaTime();
    if (left > step) {
        // With 30 units left and a step of 1, the tracer covers a thirtieth of the way. The
        // fraction stays below one, so it cannot overshoot.
        t->setPosition(t->position() + to * (step / left));
        return;
    }
    t->setPosition(hitPos);
    arrived_ = true;
    // The particles meet what lies at the aim point: the nearest collider there, if any.
    GameObject* other = nullptr;
    RaycastHit rh;
    const Vector3 dir = left > 1e-5f ? to / left : t->forward();
    // The ray starts half a unit short and runs one unit, so it crosses a surface lying at the aim
    // point.
    if (Physics::Raycast(hitPos - dir * 0.5f, dir, rh, 1.0f) && rh.collider)
        other = rh.collider->gameObject();
    OnParticleCollision(other);
}

void LauncherProjectile::OnParticleCollision(GameObject* other) {
    WeaponManager* wm = WeaponManager::Instance();
    const WeaponData* w = wm ? wm->WeaponData() : nullptr;
    // The exact type match is what makes the cast below valid. A hitPos of zero counts as not set.
    if (!w || typeid(*w) != typeid(RocketLauncherData) || hitPos == Vector3{0, 0, 0}) return;
    const auto* rocket = static_cast<const RocketLauncherData*>(w);
    ++collisions;
    // The blast needs no collider, so it comes before the test of other.
    StageLinks::ExplosionDamage(nullptr, hitPos, rocket->damageRadius, rocket->damage, false);
    if (!other) return;
    // Looks at the hit object and its children first, then at the direct parent, no higher.
    Drone* drone = other->GetComponentInChildren<Drone>();
    if (!drone && other->transform()->parent())
        drone = other->transform()->parent()->gameObject()->GetComponent<Drone>();
    if (drone) drone->CalculateDamage(rocket->damage);
    DroneEx* droneEx = other->GetComponentInChildren<DroneEx>();
    if (!droneEx && other->transform()->parent())
        droneEx = other->transform()->parent()->gameObject()->GetComponent<DroneEx>();
    if (droneEx) droneEx->CalculateDamage(rocket->damage);
}
