/*
 * Evaluates a cubic Bezier curve from four linked transforms.
 */
#include "game/world/FlyPathRoute.h"

#include "engine/core/Transform.h"

using namespace engine;

bool FlyPathRoute::PointAt(float t, Vector3& out) const {
    if (controlPoints.size() < 4) return false;
    Vector3 p[4];
    for (size_t i = 0; i < 4; ++i) {
        if (!controlPoints[i]) return false;
        // World positions are read on each call, so a moved control point shifts the curve at
        // once.
        p[i] = controlPoints[i]->position();
    }
    const float u = 1.0f - t;
    out = u * u * u * p[0] + 3.0f * u * u * t * p[1] + 3.0f * u * t * t * p[2] + t * t * t * p[3];
    return true;
}
