/*
 * Decides whether two 2D colliders overlap, and registers them with Physics2D through the
 * lifecycle hooks. Overlaps asks both shapes for their world-space geometry and then picks a test
 * by shape: centre distance for two circles, circle against polygon for a mixed pair, separating
 * axes for two polygons. The polygon tests rely on convex outlines with the corners in order.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Separating axes of a convex polygon: its edge normals.
bool separatedAlongEdges(const std::vector<Vector2>& a, const std::vector<Vector2>& b) {
    for (size_t i = 0; i < a.size(); ++i) {
        Vector2 e = a[(i + 1) % a.size()] - a[i];
        Vector2 n{-e.y, e.x};
        // Two equal neighbouring corners give a zero axis, which projects everything to 0 and
        // can't separate anything.
        if (Vec2::SqrMagnitude(n) == 0) continue;
        float minA = 1e30f, maxA = -1e30f, minB = 1e30f, maxB = -1e30f;
        for (const Vector2& p : a) {
            float d = Vec2::Dot(p, n);
            minA = std::min(minA, d);
            maxA = std::max(maxA, d);
        }
        for (const Vector2& p : b) {
            float d = Vec2::Dot(p, n);
            minB = std::min(minB, d);
            maxB = std::max(maxB, d);
        }
        // Strict comparison, so intervals that only touch, such as [0, 2] and [2, 5], don't
        // separate the shapes. The axis needn't be unit length, since both intervals are scaled
        // alike.
        if (maxA < minB || maxB < minA) return true;
    }
    return false;
}

Vector2 closestOnSegment(const Vector2& p, const Vector2& a, const Vector2& b) {
    Vector2 ab = b - a;
    float len2 = Vec2::SqrMagnitude(ab);
    // Projects p onto the segment and clamps to its ends: a = (0, 0), b = (4, 0), p = (6, 3) gives
    // 24 / 16 = 1.5, clamped to 1, so b is returned.
    float t = len2 > 0 ? std::clamp(Vec2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return a + ab * t;
}

bool inside(const Vector2& p, const std::vector<Vector2>& poly) {
    bool pos = false, neg = false;
    for (size_t i = 0; i < poly.size(); ++i) {
        Vector2 a = poly[i], b = poly[(i + 1) % poly.size()];
        float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (cross > 0) pos = true;
        if (cross < 0) neg = true;
    }
    // Accepts either winding, and a zero cross product sets neither flag, so a point on an edge
    // counts as inside.
    return !(pos && neg);
}

bool circleHitsPolygon(const Vector2& c, float r, const std::vector<Vector2>& poly) {
    // A small circle deep inside the polygon reaches no edge, so the centre has to be tested
    // first.
    if (inside(c, poly)) return true;
    for (size_t i = 0; i < poly.size(); ++i)
        if (Vec2::Distance(c, closestOnSegment(c, poly[i], poly[(i + 1) % poly.size()])) <= r) return true;
    return false;
}

}  // namespace

Collider2D::~Collider2D() {
    if (registered_) Physics2D::instance().remove(*this);
}

void Collider2D::OnEnable() { Physics2D::instance().add(*this); }
void Collider2D::OnDisable() { Physics2D::instance().remove(*this); }
void Collider2D::OnDestroy() { Physics2D::instance().remove(*this); }

bool Collider2D::Overlaps(const Collider2D& other) const {
    std::vector<Vector2> pa, pb;
    Vector2 ca, cb;
    float ra = 0, rb = 0;
    worldShape(pa, ca, ra);
    other.worldShape(pb, cb, rb);
    if (isCircle() && other.isCircle()) return Vec2::Distance(ca, cb) <= ra + rb;
    if (isCircle()) return circleHitsPolygon(ca, ra, pb);
    if (other.isCircle()) return circleHitsPolygon(cb, rb, pa);
    // The separating axis can come from either polygon, so both sets of edge normals are tried.
    return !separatedAlongEdges(pa, pb) && !separatedAlongEdges(pb, pa);
}

}  // namespace engine
