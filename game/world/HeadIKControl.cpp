/*
 * Raises the look-at weight on IK passes that have an animator, a target and the active flag, then
 * hands weight and target position to the animator.
 */
#include "game/world/HeadIKControl.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>

using namespace engine;

void HeadIKControl::Start() { animator = GetComponent<Animator>(); }

void HeadIKControl::OnAnimatorIK(int) {
    if (!animator || !ikActive || !lookObj) return;
    // At the default speed of 2 the weight climbs from 0 to 1 in half a second, and the minimum
    // holds it there.
    lookWeight = std::min(lookWeight + Time::deltaTime() * lookSpeed, 1.0f);
    animator->SetLookAtWeight(lookWeight);
    animator->SetLookAtPosition(lookObj->position());
}
