/*
 * Scans the view list once for the smallest one-way turn in yaw, with the direction passed in as a
 * function. An empty list gives the zero vector, and on a tie the earlier view stays.
 */
#include "game/controls/ClosestViewFinder.h"

#include "engine/math/Mathf.h"

#include <cmath>

using namespace engine;

namespace {
float LeftDelta(float current, float target) {
    float d = Mathf::DeltaAngle(current, target);
    // From 10 to 350 the signed difference is -20, so this way round costs 340 where RightDelta
    // gives 20.
    if (d <= 0) d += 360.0f;
    return std::fabs(d);
}
float RightDelta(float current, float target) {
    float d = Mathf::DeltaAngle(current, target);
    if (d >= 0) d -= 360.0f;
    return std::fabs(d);
}
template <class F>
Vector3 FindClosestView(float current, const std::vector<Vector3>& views, F delta) {
    if (views.empty()) return {0, 0, 0};
    Vector3 best = views.front();
    for (const Vector3& v : views)
        if (delta(current, best.x) > delta(current, v.x)) best = v;
    return best;
}
}  // namespace

Vector3 ClosestViewFinder::FindLeftClosestView(float current, const std::vector<Vector3>& views) {
    return FindClosestView(current, views, LeftDelta);
}
Vector3 ClosestViewFinder::FindRightClosestView(float current, const std::vector<Vector3>& views) {
    return FindClosestView(current, views, RightDelta);
}
