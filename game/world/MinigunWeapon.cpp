/*
 * Spins the barrel up or down each frame, turns it by the resulting speed, then creates or retires
 * the beam from that same speed. SetTargeting sets nothing but a flag, so the beam follows it with
 * the delay of the spin. LaserObject keeps a second beam from being made while one exists.
 */
#include "game/world/MinigunWeapon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/BeamEffect.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "game/data/WeaponData.h"
#include "game/world/WeaponManager.h"

using namespace engine;

void MinigunWeapon::Update() {
    const float dt = Time::deltaTime();
    if (targeting && rotspeed < rotminmax.y)
        rotspeed += rotaccel * dt;
    else if (!targeting && rotspeed > rotminmax.x)
        rotspeed -= rotdeaccel * dt;
    // A step can overshoot, since the tests look at the speed before the change: 890 + 1200 *
    // 0.016 gives 909.2, brought back to 900.
    rotspeed = Mathf::Clamp(rotspeed, rotminmax.x, rotminmax.y);

    if (rotspeed > 0 && barrelObject) {
        Transform* b = barrelObject->transform();
        Vector3 e = b->localEulerAngles();
        e.z += rotspeed * dt;
        b->setLocalRotation(Quat::Euler(e));
    }

    // A dying beam is gone once its delayed destroy has run; until then no new one is made.
    if (!LaserObject) laserDying_ = false;
    // With the default limits the threshold is 450, passed about 0.375 s after spinning up from
    // rest.
    if (IsShootable()) {
        if (LaserObject || !muzzleObject) return;
        WeaponManager* wm = WeaponManager::Instance();
        const WeaponData* w = wm ? wm->WeaponData() : nullptr;
        GameObject* templ = w ? WeaponManager::Template(w->bulletProjectile, w->name()) : nullptr;
        Camera* cam = Camera::main();
        if (!templ || !cam) return;
        GameObject* beam = Instantiate(templ, muzzleObject->transform()->position(),
                                       cam->transform()->rotation(), transform());
        LaserObject = beam;
        std::vector<BeamEffect*> effects = beam->GetComponentsInChildren<BeamEffect>(true);
        LaserScript = effects.size() > 0 ? effects[0] : nullptr;
        LaserScript2 = effects.size() > 1 ? effects[1] : nullptr;
    } else if (LaserObject) {
        if (LaserScript) LaserScript->FadeOut();
        if (LaserScript2) LaserScript2->FadeOut();
        // This branch can run on many frames while the beam fades; the flag schedules the delayed
        // destroy once.
        if (!laserDying_) {
            Destroy(LaserObject.get(), 1.0f);
            laserDying_ = true;
        }
    }
}
