/*
 * Holds a 2D box's size and turns it, with the collider's offset, into world-space corners.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace engine {

namespace {
Vector2 xy(const Vector3& v) { return {v.x, v.y}; }
}  // namespace

void BoxCollider2D::setSize(const Vector2& size) {
    // Written as a negated >= so that NaN, which fails every comparison, is rejected too.
    if (!(size.x >= 0 && size.y >= 0)) {
        Log::ErrorF("BoxCollider2D on '{}': size ({}, {}) has a negative or invalid component", name(),
                    size.x, size.y);
        return;
    }
    size_ = size;
}

void BoxCollider2D::worldShape(std::vector<Vector2>& corners, Vector2& centre, float& radius) const {
    const Transform* t = transform();
    Vector2 h = size_ * 0.5f;
    Vector2 o = offset();
    // Corners run counter-clockwise in local space. Each goes through the full 3D transform before
    // z is dropped.
    corners = {
        xy(t->TransformPoint({o.x - h.x, o.y - h.y, 0})), xy(t->TransformPoint({o.x + h.x, o.y - h.y, 0})),
        xy(t->TransformPoint({o.x + h.x, o.y + h.y, 0})), xy(t->TransformPoint({o.x - h.x, o.y + h.y, 0}))};
    centre = xy(t->TransformPoint({o.x, o.y, 0}));
    radius = 0;
}

}  // namespace engine
