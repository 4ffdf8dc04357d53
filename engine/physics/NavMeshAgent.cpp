/*
 * Checks and stores a speed and shifts the object by a given offset; the speed plays no part in
 * Move.
 */
#include "engine/physics/NavMeshAgent.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace engine {

void NavMeshAgent::setSpeed(float speed) {
    if (!(speed >= 0) || !std::isfinite(speed)) {
        Log::ErrorF("NavMeshAgent on '{}': speed {} must be a finite value >= 0", name(), speed);
        // A rejected value leaves the previous speed in place.
        return;
    }
    speed_ = speed;
}

void NavMeshAgent::Move(const Vector3& offset) {
    if (!enabled() || isStopped_) return;
    transform()->setPosition(transform()->position() + offset);
}

}  // namespace engine
