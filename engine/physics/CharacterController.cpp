/*
 * Moves an object directly by a given offset, then casts a ray down from its centre to refresh the
 * grounded flag.
 */
#include "engine/physics/CharacterController.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kSkin = 0.05f;  // how close below the capsule counts as standing
}

void CharacterController::setRadius(float r) {
    if (!(r >= 0) || !std::isfinite(r)) {
        Log::ErrorF("CharacterController on '{}': radius {} must be a finite value >= 0", name(), r);
        return;
    }
    radius_ = r;
}

void CharacterController::setHeight(float h) {
    if (!(h >= 0) || !std::isfinite(h)) {
        Log::ErrorF("CharacterController on '{}': height {} must be a finite value >= 0", name(), h);
        return;
    }
    height_ = h;
}

void CharacterController::Move(const Vector3& motion) {
    // While disabled, the grounded flag keeps its last value.
    if (!enabled()) return;
    Transform* t = transform();
    t->setPosition(t->position() + motion);
    Vector3 centre = t->TransformPoint(center_);
    // A height below twice the radius counts as a sphere. The defaults give max(1, 0.5), so the
    // ray is 1.05 long.
    float half = std::max(height_ * 0.5f, radius_);
    grounded_ = false;
    // Asks for all hits because the object's own colliders may lie in the ray's path; one foreign
    // hit is enough.
    for (const RaycastHit& h : Physics::RaycastAll(centre, Vec3::Down(), half + kSkin)) {
        if (h.transform && h.transform->IsChildOf(t)) continue;  // our own body parts
        grounded_ = true;
        break;
    }
}

}  // namespace engine
