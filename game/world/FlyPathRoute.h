#pragma once
// One cubic Bezier route of a flying enemy: four control points. It only marks the route; the
// flyer reads the points (drawing them is an editor matter).

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

#include <vector>

namespace engine {
class Transform;
}

class FlyPathRoute : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Transform>> controlPoints;  // four
    engine::Vector3 gizmosPosition{0, 0, 0};                    // the last drawn point

    // The route's point at t in [0, 1]; false (and `out` untouched) when a control point is missing.
    bool PointAt(float t, engine::Vector3& out) const;
};

// The bone of the player avatar that holds the weapon model.
class AttackWeaponSpot : public engine::Behaviour {};
