#pragma once
// Axis-aligned 2D rectangle from a corner (x, y) and a size, in the screen's units (pixels,
// y up). A negative size is kept as given (the corner is then not the minimum); the queries
// below work on the covered area whatever the sign.

#include "engine/math/Mathf.h"
#include "engine/math/Vector.h"

namespace engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}
    Rect(const Vector2& position, const Vector2& size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    Vector2 position() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Minimum edges inclusive, maximum edges exclusive, so rects that tile a screen claim each
    // point once.
    bool Contains(const Vector2& point) const {
        return point.x >= Mathf::Min(xMin(), xMax()) && point.x < Mathf::Max(xMin(), xMax()) &&
               point.y >= Mathf::Min(yMin(), yMax()) && point.y < Mathf::Max(yMin(), yMax());
    }

    // True when the areas share more than an edge.
    bool Overlaps(const Rect& other) const {
        return Mathf::Max(xMin(), xMax()) > Mathf::Min(other.xMin(), other.xMax()) &&
               Mathf::Min(xMin(), xMax()) < Mathf::Max(other.xMin(), other.xMax()) &&
               Mathf::Max(yMin(), yMax()) > Mathf::Min(other.yMin(), other.yMax()) &&
               Mathf::Min(yMin(), yMax()) < Mathf::Max(other.yMin(), other.yMax());
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
