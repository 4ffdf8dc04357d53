/*
 * Turns each shot into a camera offset that kicks out and then decays. A routine on the host
 * drives recoilAngle toward a random end angle, while UpdateRecoil shrinks that same angle and
 * adds it to the camera. Both work through recoilBase and recoilCurrent, so the return continues
 * from whatever angle the kick reached.
 */
#include "game/controls/GameRecoil.h"

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "game/data/WeaponData.h"

#include <glm/geometric.hpp>

#include <algorithm>

using namespace engine;

void GameRecoil::Initialize(const WeaponData* w) {
    if (!w) return;
    yawDirection = w->yawDirection;
    yawMinMax = w->yawRange;
    pitchMinMax = w->pitchRange;
    timeMinMax = w->timeRange;
    returnMinMax = w->returnSpeed;
    returnCurve = w->returnCurve;
}

// Stops a kick still in progress; the new one starts from the current recoilAngle, so rapid fire
// does not snap back to zero.
void GameRecoil::OnShot(Component* host, float scale) {
    if (!host) return;
    if (kick_) host->StopCoroutine(kick_);
    kick_ = host->StartCoroutine(ShotRecoilApply(scale));
}

Routine GameRecoil::ShotRecoilApply(float scale) {
    returnSpeed = Random::Range(returnMinMax.x, returnMinMax.y);
    const Vector3 start = recoilAngle;
    const float side = Random::Range(yawDirection.x, yawDirection.y);
    const float yaw = side < 0 ? Random::Range(yawMinMax.x, 0.0f) : Random::Range(0.0f, yawMinMax.y);
    const float pitch = Random::Range(pitchMinMax.x, pitchMinMax.y);
    const Vector3 end{-pitch * scale, yaw * scale, 0};
    const float duration = Random::Range(timeMinMax.x, timeMinMax.y);
    float t = 0;
    for (;;) {
        t += duration > 0 ? Time::deltaTime() / duration : 1.0f;
        recoilAngle = Vec3::Slerp(start, end, Mathf::Clamp01(t));
        const float m = glm::length(recoilAngle);
        // A kick of zero length (zero ranges) has no direction: base and progress stay as they are.
        if (m > 0) {
            recoilMax = std::max(recoilMax, m);
            // Keeps recoilBase * (1 - recoilCurrent) equal to the angle: with length 5 and
            // recoilMax 15, the base is three times the angle and the progress 2/3.
            recoilBase = recoilAngle * (recoilMax / m);
            recoilCurrent = 1.0f - m / recoilMax;
        }
        if (t >= 1.0f) co_return;
        co_await NextFrame();
    }
}

void GameRecoil::UpdateRecoil(Camera* camera) {
    if (recoilAngle != Vector3{0, 0, 0}) {
        const float f = returnCurve.length() > 0 ? returnCurve.Evaluate(recoilCurrent) : 1.0f;
        recoilCurrent += f * Time::deltaTime() * returnSpeed;
        recoilAngle = recoilBase * (1.0f - Mathf::Clamp01(recoilCurrent));
    }
    if (camera) {
        Transform* t = camera->transform();
        // Adds to the rotation the camera already has, so that rotation must be rebuilt before
        // each call or the kick accumulates.
        t->setLocalRotation(Quat::Euler(t->localEulerAngles() + recoilAngle));
    }
}
