/*
 * Resolves anchors, pivot, size and anchored position into a local rect and a transform position,
 * from the root downwards. layoutFrom or layoutAsRoot fixes a rect's own frame, then
 * layoutChildren passes rect_ and scale_ on to the subtree. written_ remembers the x and y that
 * layout last gave the transform, so a move made directly on the transform can be told apart and
 * converted back into an anchored position.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/ExactComponent.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"

namespace engine::ui {

namespace {
RectTransform* ParentRect(const Component& c) {
    GameObject* p = c.gameObject()->parent();
    return p ? ExactComponent<RectTransform>(*p) : nullptr;
}
}  // namespace

// The point in the parent's local frame from which the anchored position is measured: the pivot's
// share of the way between the two anchors.
Vector2 RectTransform::anchorReference() const {
    Vector2 size = parentRect_.size();
    Vector2 aMin = parentRect_.position() + anchorMin_ * size;
    Vector2 aMax = parentRect_.position() + anchorMax_ * size;
    return aMin + (aMax - aMin) * pivot_;
}

Vector2 RectTransform::anchoredPosition() const {
    if (!laidOut_ || isRoot_) return anchoredPosition_;
    Vector3 local = transform()->localPosition();
    // Exact comparison is intended: unchanged values mean nobody moved the transform, so the
    // stored field stands. Otherwise the offset is worked back: a reference of 400, scale 2 and
    // local x of 430 give 15.
    if (local.x == written_.x && local.y == written_.y) return anchoredPosition_;
    return (Vector2(local.x, local.y) - anchorReference()) / scale_;
}

void RectTransform::syncFromTransform() {
    if (!laidOut_ || isRoot_) return;
    anchoredPosition_ = anchoredPosition();
}

void RectTransform::layoutFrom(const Rect& parentRect, float scale) {
    // Must come before parentRect_ and scale_ change, because a direct move has to be converted in
    // the frame it was made in.
    syncFromTransform();
    isRoot_ = false;
    parentRect_ = parentRect;
    scale_ = scale;
    Vector2 size = parentRect.size();
    Vector2 span = (anchorMax_ - anchorMin_) * size;
    // sizeDelta_ is added to the span between the anchors. With a parent from 0 to 800, anchors
    // and pivot at 0.5, size 100, position 10 and scale 2, the width is 200, the rect starts at
    // -100 and the local x is 420.
    Vector2 own = span + sizeDelta_ * scale;
    rect_ = Rect(-pivot_ * own, own);
    Vector2 local = anchorReference() + anchoredPosition_ * scale;
    Transform* t = transform();
    Vector3 lp = t->localPosition();
    // z is left as it was; layout controls only x and y.
    t->setLocalPosition({local.x, local.y, lp.z});
    written_ = local;
    laidOut_ = true;
}

void RectTransform::layoutAsRoot(float screenWidth, float screenHeight, float scale) {
    isRoot_ = true;
    laidOut_ = true;
    scale_ = scale;
    pivot_ = {0.0f, 0.0f};
    parentRect_ = Rect(0, 0, screenWidth, screenHeight);
    rect_ = Rect(0, 0, screenWidth, screenHeight);
    // The overlay root is the screen frame itself: origin, unit scale, no rotation, so a
    // widget's world position is its screen position.
    Transform* t = transform();
    t->setLocalPosition({0.0f, 0.0f, 0.0f});
    t->setLocalRotation(Quat::Identity());
    t->setLocalScale({1.0f, 1.0f, 1.0f});
    written_ = {0.0f, 0.0f};
}

// Layout groups must run first, since they only write fields that layoutFrom then turns into
// rects. A disabled group leaves the children's own fields in force.
void RectTransform::layoutChildren() {
    if (auto* grid = ExactComponent<GridLayoutGroup>(*gameObject()); grid && grid->enabled())
        grid->ArrangeChildren();
    if (auto* row = ExactComponent<HorizontalLayoutGroup>(*gameObject()); row && row->enabled())
        row->ArrangeChildren();
    for (const auto& child : gameObject()->children()) {
        if (auto* rt = ExactComponent<RectTransform>(*child)) {
            rt->layoutFrom(rect_, scale_);
            rt->layoutChildren();
        }
    }
}

void RectTransform::relayout() {
    if (!gameObject()) return;
    if (!isRoot_) {
        if (RectTransform* p = ParentRect(*this))
            layoutFrom(p->rect_, p->scale_);
        else
            layoutFrom(Rect{}, laidOut_ ? scale_ : 1.0f);
    }
    layoutChildren();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    int a = axis == 0 ? 0 : 1;
    // The anchors' span is taken off in canvas units. Stretched over a parent of 800 at scale 2, a
    // size of 300 stores 300 - 400 = -100.
    float span = (anchorMax_[a] - anchorMin_[a]) * parentRect_.size()[a] / scale_;
    sizeDelta_[a] = size - span;
    relayout();
}

Vector3 RectTransform::position() const { return transform()->position(); }

void RectTransform::setPosition(const Vector3& p) {
    transform()->setPosition(p);
    // The sync compares against the old written_, so written_ may be updated only afterwards; the
    // other way round the move would go unnoticed.
    syncFromTransform();
    written_ = Vector2(transform()->localPosition());
    layoutChildren();
}

Vector3 RectTransform::localPosition() const { return transform()->localPosition(); }

void RectTransform::setLocalPosition(const Vector3& p) {
    transform()->setLocalPosition(p);
    syncFromTransform();
    written_ = Vector2(p);
    layoutChildren();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    glm::mat4 m = transform()->localToWorldMatrix();
    auto at = [&](float x, float y) { return Vector3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    return {at(rect_.xMin(), rect_.yMin()), at(rect_.xMin(), rect_.yMax()), at(rect_.xMax(), rect_.yMax()),
            at(rect_.xMax(), rect_.yMin())};
}

// The axis-aligned box around all four corners, so a rotated rect yields a box larger than itself.
Rect RectTransform::worldRect() const {
    auto c = GetWorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    // Takes the point into the local frame, so rotated and scaled rects are tested against their
    // true shape rather than their bounds.
    glm::mat4 inv = glm::inverse(transform()->localToWorldMatrix());
    Vector3 local(inv * glm::vec4(screenPoint.x, screenPoint.y, 0.0f, 1.0f));
    return rect_.Contains({local.x, local.y});
}

}  // namespace engine::ui
