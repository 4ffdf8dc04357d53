/*
 * Throws its object along a ballistic arc to where the target stood at launch, then shakes or
 * punches the main camera and destroys the object. `Run` starts the coroutine, which fixes speed
 * and flight time once and then moves the object each frame; `FlightTime` works out the same
 * duration without moving anything.
 */
#include "game/world/ThrowSimulation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "game/data/TovelFunc.h"

#include <glm/geometric.hpp>

#include <cmath>

using namespace engine;

// Solves the range formula d = v² · sin(2θ) / g for the launch speed, then divides the distance by
// its horizontal part. At 10 units, 45 degrees and gravity 9.8, v is about 9.9, vx about 7 and the
// flight about 1.43 s.
float ThrowSimulation::FlightTime(Transform* target) const {
    if (!target) return 0.0f;
    const float d = glm::distance(transform()->position(), target->position());
    const float theta = firingAngle * 3.14159265f / 180.0f;
    const float s = std::sin(2.0f * theta);
    if (s <= 0 || gravity <= 0) return 0.0f;
    const float v = std::sqrt(d / (s / gravity));
    const float vx = v * std::cos(theta);
    return vx > 0 ? d / vx : 0.0f;
}

void ThrowSimulation::Run(Transform* target) {
    if (target && gameObject()->activeInHierarchy()) StartCoroutine(SimulateProjectile(target));
}

Routine ThrowSimulation::SimulateProjectile(Ref<Transform> target) {
    if (!target) co_return;
    const float d = glm::distance(transform()->position(), target->position());
    const float theta = firingAngle * 3.14159265f / 180.0f;
    const float s = std::sin(2.0f * theta);
    // An angle of 0 or 90 degrees (or no gravity) has no ballistic solution: it lands at once.
    const float v = s > 0 && gravity > 0 ? std::sqrt(d / (s / gravity)) : 0.0f;
    const float vx = v * std::cos(theta);
    const float vy = v * std::sin(theta);
    const float flight = vx > 0 ? d / vx : 0.0f;
    const Vector3 to = target->position() - transform()->position();
    // The flight moves along the object's own axes, so its forward axis must point at the target
    // first. A near-zero distance has no direction to normalize.
    if (glm::length(to) > 1e-5f) transform()->setRotation(Quat::LookRotation(glm::normalize(to)));
    float elapsed = 0;
    while (elapsed < flight) {
        const float dt = Time::deltaTime();
        transform()->Translate({0, (vy - gravity * elapsed) * dt, vx * dt}, Space::Self);
        elapsed += dt;
        co_await NextFrame();
    }
    Camera* cam = Camera::main();
    // The tween handle is shared, so an impact during a running camera tween adds no second one.
    if (cam && !(TovelFunc::cameraTweener.IsActive() && TovelFunc::cameraTweener.IsPlaying())) {
        if (throwImpact == ShakePosition)
            TovelFunc::cameraTweener =
                DOShakePosition(cam->transform(), 0.25f, Vector3{5, 5, 0}, 5000, 50, false, true);
        else
            TovelFunc::cameraTweener =
                DOPunchPosition(cam->transform(), Vector3{-5, -5, 0}, 0.5f, 1, 0.1f, false);
    }
    Destroy(gameObject());
}
