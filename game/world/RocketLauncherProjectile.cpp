/*
 * Steers a rocket toward a transform or a fixed point and turns a contact into a blast effect, a
 * camera shake and area damage. DoAction arms the steering and Start finds the rigid body;
 * FixedUpdate does nothing until both have happened. BulletBeam works apart from this and destroys
 * its object once the particles have stopped.
 */
#include "game/world/RocketLauncherProjectile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Instantiate.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenTypes.h"
#include "game/data/RocketLauncherData.h"
#include "game/data/TovelFunc.h"
#include "game/world/StageLinks.h"
#include "game/world/WeaponManager.h"

#include <glm/geometric.hpp>

#include <typeinfo>

using namespace engine;

void ProjectileBase::DoAction(Transform* t) {
    target = t;
    update = true;
}

void ProjectileBase::DoAction(Vector3 pos) {
    targetPos = pos;
    update = true;
}

void RocketLauncherProjectile::Start() { rb = GetComponent<Rigidbody>(); }

void RocketLauncherProjectile::FixedUpdate() {
    if (!update || !rb) return;
    rb->setVelocity(transform()->forward() * velocity);
    // Copying the position each step lets the rocket follow a moving target; if the reference
    // becomes empty, the last copied point remains the aim.
    if (target) targetPos = target->position();
    const Vector3 d = targetPos - transform()->position();
    // Too short a vector cannot be normalised into a usable direction, so the rotation is left
    // alone.
    if (glm::length(d) < 1e-5f) return;
    rb->MoveRotation(
        Quat::RotateTowards(transform()->rotation(), Quat::LookRotation(glm::normalize(d)), turn));
}

void RocketLauncherProjectile::OnCollisionEnter(const Collision& c) {
    const Vector3 at = c.contacts.empty() ? transform()->position() : c.contacts.front().point;
    if (explosion) Instantiate(explosion.get(), at, Quat::Identity());
    Camera* cam = Camera::main();
    // A shake still playing is left to finish, so blasts close together do not stack shakes.
    if (cam && !(TovelFunc::cameraTweener.IsActive() && TovelFunc::cameraTweener.IsPlaying()))
        TovelFunc::cameraTweener = DOShakePosition(cam->transform(), 0.5f, 1.0f, 10000, 3, false, true)
                                       .SetUpdate(UpdateType::Late, true);
    WeaponManager* wm = WeaponManager::Instance();
    const WeaponData* w = wm ? wm->WeaponData() : nullptr;
    // Damage and radius come from the weapon current at impact, not at launch. The exact type
    // match makes the static_cast valid; with other weapon data no damage is dealt.
    if (w && typeid(*w) == typeid(RocketLauncherData)) {
        const auto* rocket = static_cast<const RocketLauncherData*>(w);
        StageLinks::ExplosionDamage(nullptr, at, rocket->damageRadius, rocket->damage, false);
    }
    Destroy(this);
}

void BulletBeam::Update() {
    auto* ps = dynamic_cast<ParticleSystem*>(bulletBeam.get());
    if (ps && ps->isStopped()) Destroy(gameObject());
}
