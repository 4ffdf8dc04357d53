/*
 * Walks an object through a list of waypoints, one leg at a time. Update switches on
 * reachedDestination: when it is set, index advances and the next destination is loaded; otherwise
 * the object turns and moves toward the current one. OnPastLast lets the derived class decide what
 * follows the last waypoint. Start has to load the first destination before Update can head for
 * it.
 */
#include "game/world/MovePath.h"

#include "game/world/NPC.h"
#include "game/world/StageLinks.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

using namespace engine;

namespace {

// On a bad index or an empty slot `out` stays untouched, so the walker keeps its old destination
// when it stops.
bool WaypointPosition(const WaypointWalker& path, int index, Vector3& out) {
    if (index < 0 || index >= static_cast<int>(path.t.size())) return false;
    const Transform* w = path.t[static_cast<size_t>(index)].get();
    if (!w) return false;
    out = w->position();
    return true;
}

}  // namespace

void WaypointWalker::Start() {
    reachedDestination = false;
    if (!WaypointPosition(*this, index, destination)) {
        // A walker without waypoints has nowhere to go; it stands still for good.
        Log::WarningF("{} on {}: waypoint {} is missing", typeInfo().name, gameObject()->path(), index);
        isStop = true;
    }
}

bool MovePath::OnPastLast() {
    if (!loop) return false;
    index = 0;
    return true;
}

// Returning false makes Update stop the walker, so the final state is started once, from its
// beginning.
bool MovePathAnimation::OnPastLast() {
    index = -1;
    if (auto* animator = GetComponentInChildren<engine::Animator>()) animator->Play(animationName, -1, 0.0f);
    return false;
}

void WaypointWalker::Update() {
    if (StageLinks::IsPaused() || StageLinks::IsLastDirect() || isStop) return;

    if (reachedDestination) {
        index += 1;
        if (index >= static_cast<int>(t.size()) && !OnPastLast()) {
            index = -1;
            isStop = true;
            return;
        }
        if (!WaypointPosition(*this, index, destination)) {
            Log::WarningF("{} on {}: waypoint {} is missing", typeInfo().name, gameObject()->path(), index);
            isStop = true;
            return;
        }
        reachedDestination = false;
    }

    Transform* self = transform();
    const Vector3 pos = self->position();
    // Standing exactly on the waypoint is arriving there, or a walker placed on its first never sets off.
    if (pos == destination) {
        reachedDestination = true;
        return;
    }

    Vector3 d = destination - pos;
    // Arrival is judged on the horizontal distance: with a stopDistance of 0.5, a waypoint 3 units
    // higher but 0.3 away counts as reached.
    d.y = 0.0f;
    if (Vec3::Magnitude(d) < stopDistance) {
        reachedDestination = true;
        return;
    }
    // Directly above or below the waypoint the flattened vector is zero and gives no direction to
    // face.
    if (Vec3::SqrMagnitude(d) > 0.0f)
        self->setRotation(
            Quat::RotateTowards(self->rotation(), Quat::LookRotation(d), rotationSpeed * Time::deltaTime()));
    const NPC* npc = GetComponent<NPC>();
    const float walkSpeed = npc ? npc->speed : 0.0f;
    self->setPosition(pos + self->forward() * (walkSpeed * Time::deltaTime()));
}
