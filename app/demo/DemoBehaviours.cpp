/*
 * Supplies the per-frame and coroutine work of the demo behaviours and registers their public
 * fields by name. The spinner and the tap counter act in Update, while the patrol starts one
 * coroutine that moves its object leg by leg. Game time drives the spin, and the waits keep step
 * with the move tweens.
 */
#include "app/demo/DemoBehaviours.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Reflect.h"
#include "engine/tween/TransformTweens.h"

namespace demo {

using namespace engine;

void DemoSpinner::Update() {
    transform()->Rotate({0, 1, 0}, degreesPerSecond * Time::deltaTime(), Space::World);
}

void DemoPatrol::Start() {
    // An empty list must not reach Patrol, whose `% points.size()` would divide by zero.
    if (!points.empty()) StartCoroutine(Patrol());
}

Routine DemoPatrol::Patrol() {
    for (size_t i = 0;; i = (i + 1) % points.size()) {
        Transform* next = points[i].get();
        // An empty reference skips the move and the count, but still takes the pause below.
        if (next) {
            DOMove(transform(), next->position(), legSeconds);
            co_await Seconds(legSeconds);
            ++legsWalked;
        }
        co_await Seconds(pauseSeconds);
    }
}

void DemoTapCounter::Update() {
    for (const Touch& t : Input::touches()) {
        if (t.phase != TouchPhase::Began) continue;
        ++taps;
        if (!punch_.IsActive()) punch_ = DOPunchScale(transform(), {0.3f, 0.3f, 0.3f}, 0.25f);
        // Equality makes this fire on one tap only: with 3, the third.
        if (taps == tapsToHide && hideTarget) hideTarget->SetActive(false);
    }
}

void RegisterDemoTypes() {
    Reflect<DemoSpinner, Behaviour>("DemoSpinner").field("degreesPerSecond", &DemoSpinner::degreesPerSecond);
    Reflect<DemoPatrol, Behaviour>("DemoPatrol")
        .field("points", &DemoPatrol::points)
        .field("legSeconds", &DemoPatrol::legSeconds)
        .field("pauseSeconds", &DemoPatrol::pauseSeconds)
        .field("legsWalked", &DemoPatrol::legsWalked);
    Reflect<DemoTapCounter, Behaviour>("DemoTapCounter")
        .field("taps", &DemoTapCounter::taps)
        .field("tapsToHide", &DemoTapCounter::tapsToHide)
        .field("hideTarget", &DemoTapCounter::hideTarget);
}

}  // namespace demo
