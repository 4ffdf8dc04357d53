#pragma once
// One hit of a shot, and the body-part marker on a character's collider. The shot component fills
// its hit list with these (nearest first) and hands the list to the stage controller.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace engine {
class Collider;
}
class Actor;
class StaticObject;
class GasTankProp;

struct HitData {
    engine::Vector3 point{0, 0, 0};
    engine::Vector3 normal{0, 0, 0};
    float distance = 0;
    engine::Ref<engine::Collider> collider;
    int damage = 0;  // the current weapon's damage at the time of the shot
    engine::Ref<Actor> actor;
    engine::Ref<StaticObject> obj;
    // An explosive gas tank: when set, actor and obj stay empty.
    engine::Ref<GasTankProp> gasTankScript;
};

class HitPart : public engine::Component {
public:
    enum class Parts {
        None = -1,
        Hips = 0,
        Body = 1,
        Shoulder = 2,
        Elbow = 3,
        Head = 4,
        UpperLeg = 5,
        LowerLeg = 6
    };

    Parts part = Parts::None;
    int radgoll_ID = 0;  // index of the matching ragdoll part

    // Whether the collider is a head: a collider without a marker counts as a body hit.
    static bool IsHead(const engine::Collider* collider);
};

// The explosive gas tank of the effects: only its flag is shared; setting it starts the explosion.
class GasTankProp : public engine::Behaviour {
public:
    bool isHit = false;
};
