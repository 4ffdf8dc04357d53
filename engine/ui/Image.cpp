/*
 * Turns a sprite or plain colour into quads or a triangle fan in the rect's local frame. populate
 * computes the final colour, sets the texture page and then hands over to one shape method
 * according to type and fillMethod. The shape methods keep positions and texture coordinates in
 * step, so a partial fill crops the sprite instead of squeezing it.
 */
#include "engine/ui/Image.h"

#include "engine/core/Transform.h"
#include "engine/ui/DrawListBuilder.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

struct UvBox {
    float u0, u1, vTop, vBottom;
};
// Without a sprite the whole 0 to 1 range is used, with v at 0 on the top edge.
UvBox UvOf(const Sprite* s) {
    if (!s) return {0, 1, 0, 1};
    return {s->u0(), s->u1(), s->vTop(), s->vBottom()};
}
// Texture coordinates of a local point, spreading the sprite over the rect.
Vector2 UvAt(const UvBox& uv, const Rect& r, Vector2 p) {
    float tx = r.width != 0 ? (p.x - r.x) / r.width : 0.0f;
    float ty = r.height != 0 ? (p.y - r.y) / r.height : 0.0f;
    return {uv.u0 + (uv.u1 - uv.u0) * tx, uv.vBottom + (uv.vTop - uv.vBottom) * ty};
}
}  // namespace

void Image::setFillAmount(float v) { fillAmount_ = std::clamp(v, 0.0f, 1.0f); }

Rect Image::GetPixelAdjustedRect() const {
    auto* rt = rectTransform();
    if (!rt) return {};
    Rect r = rt->rect();
    return Rect(std::round(r.x), std::round(r.y), std::round(r.width), std::round(r.height));
}

void Image::SetNativeSize() {
    auto* rt = rectTransform();
    if (rt && sprite_) rt->setSizeDelta(sprite_->size());
}

void Image::populate(DrawListBuilder& out, float groupAlpha) {
    auto* rt = rectTransform();
    if (!rt) return;
    Color c = finalColor(groupAlpha);
    // A fully transparent image adds nothing to the draw list.
    if (c.a <= 0.0f) return;
    Rect r = rt->rect();
    out.setImage(sprite_ ? sprite_->page : nullptr);
    switch (type) {
        case ImageType::Simple: simple(out, r, c); break;
        case ImageType::Sliced: sliced(out, r, c); break;
        case ImageType::Filled:
            if (fillMethod == FillMethod::Radial360)
                filledRadial(out, r, c);
            else
                filledLinear(out, r, c);
            break;
    }
}

void Image::simple(DrawListBuilder& out, const Rect& r, const Color& c) {
    UvBox uv = UvOf(sprite_);
    // Positions go from lower left to upper right, while the texture corners go from upper left to
    // lower right, because v runs against y. The other quads here keep the same argument order.
    out.quad({r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}, {uv.u0, uv.vTop}, {uv.u1, uv.vBottom}, c);
}

void Image::sliced(DrawListBuilder& out, const Rect& r, const Color& c) {
    if (!sprite_ || sprite_->border == Vector4(0.0f)) {
        simple(out, r, c);
        return;
    }
    // Borders are authored in sprite pixels at the reference resolution, so they scale with
    // the canvas; they shrink together when the rect is smaller than both of them.
    auto* rt = rectTransform();
    float s = rt ? rt->scaleFactor() : 1.0f;
    Vector4 b = sprite_->border * s;
    // Two borders of 30 on a rect 40 wide give a factor of 2/3, so each becomes 20 and nothing is
    // left for the middle. The second test keeps a zero border sum out of the division.
    float fx = b.x + b.z > r.width && b.x + b.z > 0 ? r.width / (b.x + b.z) : 1.0f;
    float fy = b.y + b.w > r.height && b.y + b.w > 0 ? r.height / (b.y + b.w) : 1.0f;
    float xs[4] = {r.xMin(), r.xMin() + b.x * fx, r.xMax() - b.z * fx, r.xMax()};
    float ys[4] = {r.yMin(), r.yMin() + b.y * fy, r.yMax() - b.w * fy, r.yMax()};
    const Sprite& sp = *sprite_;
    float pw = static_cast<float>(sp.page->width), ph = static_cast<float>(sp.page->height);
    // Texture cuts use the unscaled border, since they are measured in page pixels; only the
    // positions above follow the canvas scale.
    float us[4] = {sp.pixels.x / pw, (sp.pixels.x + sp.border.x) / pw, (sp.pixels.xMax() - sp.border.z) / pw,
                   sp.pixels.xMax() / pw};
    // v grows downwards in the page: row 0 of the slice grid is the bottom.
    float vs[4] = {sp.pixels.yMax() / ph, (sp.pixels.yMax() - sp.border.y) / ph,
                   (sp.pixels.y + sp.border.w) / ph, sp.pixels.y / ph};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            // Columns or rows without extent, such as a side with no border, produce no quad.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            out.quad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j + 1]}, {us[i + 1], vs[j]}, c);
        }
}

// Moves the edge opposite the origin and samples the texture at the new corners. A width of 200
// filled to 0.25 from the left draws 50 pixels showing the sprite's left quarter.
void Image::filledLinear(DrawListBuilder& out, const Rect& r, const Color& c) {
    if (fillAmount_ <= 0.0f) return;
    UvBox uv = UvOf(sprite_);
    Vector2 lo{r.xMin(), r.yMin()}, hi{r.xMax(), r.yMax()};
    if (fillMethod == FillMethod::Horizontal) {
        if (fillOrigin == static_cast<int>(OriginHorizontal::Right))
            lo.x = hi.x - r.width * fillAmount_;
        else
            hi.x = lo.x + r.width * fillAmount_;
    } else {
        if (fillOrigin == static_cast<int>(OriginVertical::Top))
            lo.y = hi.y - r.height * fillAmount_;
        else
            hi.y = lo.y + r.height * fillAmount_;
    }
    Vector2 uvLo = UvAt(uv, r, lo), uvHi = UvAt(uv, r, hi);
    out.quad(lo, hi, {uvLo.x, uvHi.y}, {uvHi.x, uvLo.y}, c);
}

void Image::filledRadial(DrawListBuilder& out, const Rect& r, const Color& c) {
    if (fillAmount_ <= 0.0f) return;
    UvBox uv = UvOf(sprite_);
    // Angles live in the rect's normalised square, so a quarter fill is a quarter of the rect
    // whatever its aspect; the fan's outer points run along the rect's edge.
    static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    float start = kStart[std::clamp(fillOrigin, 0, 3)];
    // Angles grow counter-clockwise with y up, so a clockwise fill sweeps negatively.
    float sweep = 360.0f * fillAmount_ * (fillClockwise ? -1.0f : 1.0f);
    float end = start + sweep;
    Vector2 centre = r.center();
    Vector2 half = r.size() * 0.5f;
    // Stretches the unit direction until it meets the square's edge: at 45 degrees t is about
    // 1.414, which lands exactly on the corner. The larger of the two magnitudes is never below
    // about 0.707, so the division holds for every angle.
    auto edge = [&](float deg) {
        float cs = std::cos(deg * kDegToRad), sn = std::sin(deg * kDegToRad);
        float t = 1.0f / std::max(std::abs(cs), std::abs(sn));
        return Vector2(centre.x + cs * t * half.x, centre.y + sn * t * half.y);
    };
    uint32_t mid = out.vertex(centre, UvAt(uv, r, centre), c);
    Vector2 prevP = edge(start);
    uint32_t prev = out.vertex(prevP, UvAt(uv, r, prevP), c);
    // Corners are at 45 + 90k degrees; step through those between start and end.
    float dir = sweep < 0 ? -1.0f : 1.0f;
    // Picks the first corner past the start in the sweep direction. A clockwise quarter from the
    // bottom runs from -90 to -180: ceil(-1.5) - 1 = -2 gives the corner at -135. The next, at
    // -225, lies past the end and stops the loop. Without the corner vertices a triangle would cut
    // straight across the rect's corner.
    float k =
        dir > 0 ? std::floor((start - 45.0f) / 90.0f) + 1.0f : std::ceil((start - 45.0f) / 90.0f) - 1.0f;
    for (;; k += dir) {
        float corner = 45.0f + 90.0f * k;
        if ((corner - end) * dir >= 0.0f) break;
        Vector2 p = edge(corner);
        uint32_t v = out.vertex(p, UvAt(uv, r, p), c);
        out.triangle(mid, prev, v);
        prev = v;
    }
    Vector2 last = edge(end);
    uint32_t v = out.vertex(last, UvAt(uv, r, last), c);
    out.triangle(mid, prev, v);
}

}  // namespace engine::ui
