/*
 * Builds the draw list by recording state first and turning it into commands late. The setters
 * only store image, clip, grey and transform; a command opens when a triangle arrives after a
 * change, so changes with no geometry between them add no commands. Masks work on command ranges:
 * pushMask notes which commands its shape made, and popMask appends copies of them, so pushes and
 * pops must pair up in nested order.
 */
#include "engine/ui/DrawListBuilder.h"

#include <algorithm>

namespace engine::ui {

uint32_t NewUiImageId() {
    static uint32_t next = 0;
    return ++next;
}

void DrawListBuilder::setImage(const UiImage* image) {
    if (image == image_) return;
    image_ = image;
    stateChanged_ = true;
}

void DrawListBuilder::setGrey(float strength) {
    const float v = strength < 0.0f ? 0.0f : (strength > 1.0f ? 1.0f : strength);
    // Stored per vertex, so a change of grey does not split a batch. Adding 0.5 rounds to nearest:
    // strength 0.5 gives 127.5, then 128.
    grey_ = static_cast<uint8_t>(v * 255.0f + 0.5f);
}

void DrawListBuilder::setClip(const std::optional<Rect>& clip) {
    if (clip == clip_) return;
    clip_ = clip;
    stateChanged_ = true;
}

void DrawListBuilder::ensureCommand() {
    if (!stateChanged_ && !list_.commands.empty()) return;
    stateChanged_ = false;
    uint32_t id = image_ ? image_->id : 0;
    Rect c = clip_.value_or(Rect(0, 0, 0, 0));
    // The state may have changed and come back with nothing drawn between, in which case the last
    // command simply goes on growing.
    if (!list_.commands.empty()) {
        UiDrawCommand& last = list_.commands.back();
        if (last.image == id && last.clipX == c.x && last.clipY == c.y && last.clipW == c.width &&
            last.clipH == c.height && last.stencil == op_ && last.stencilRef == depth_)
            return;
        if (last.indexCount == 0) list_.commands.pop_back();
    }
    UiDrawCommand cmd;
    cmd.image = id;
    cmd.firstIndex = static_cast<uint32_t>(list_.indices.size());
    cmd.clipX = c.x;
    cmd.clipY = c.y;
    cmd.clipW = c.width;
    cmd.clipH = c.height;
    cmd.stencilRef = static_cast<uint8_t>(depth_);
    cmd.stencil = op_;
    list_.commands.push_back(cmd);
    if (image_ && std::find(list_.images.begin(), list_.images.end(), image_) == list_.images.end())
        list_.images.push_back(image_);
}

bool DrawListBuilder::beginMask() {
    if (depth_ >= 255) {
        // The ignored push still leaves an entry, so its popMask removes this one and not an outer
        // mask's.
        masks_.emplace_back(-1, -1);
        return false;
    }
    // An empty command left at the end would be replaced by the shape's and shift its index.
    if (!list_.commands.empty() && list_.commands.back().indexCount == 0) list_.commands.pop_back();
    masks_.emplace_back(static_cast<int>(list_.commands.size()), 0);
    op_ = UiStencilOp::Push;
    stateChanged_ = true;
    return true;
}

void DrawListBuilder::endMask() {
    if (!list_.commands.empty() && list_.commands.back().indexCount == 0 &&
        static_cast<int>(list_.commands.size()) > masks_.back().first)
        list_.commands.pop_back();
    masks_.back().second = static_cast<int>(list_.commands.size());
    op_ = UiStencilOp::None;
    // Raised only after the shape is drawn: an outermost mask pushes at reference 0, its children
    // draw at 1, and its pop also runs at 1 before the depth falls back.
    ++depth_;
    stateChanged_ = true;
}

void DrawListBuilder::popMask() {
    if (masks_.empty()) return;
    const auto [first, last] = masks_.back();
    masks_.pop_back();
    if (first < 0) return;
    if (!list_.commands.empty() && list_.commands.back().indexCount == 0) list_.commands.pop_back();
    // The same triangles again, lowering what their push raised.
    for (int i = first; i < last; ++i) {
        // Copied by value, since the push_back below may move the commands. The copy refers to the
        // same index range, so no geometry is added.
        UiDrawCommand cmd = list_.commands[static_cast<size_t>(i)];
        cmd.stencil = UiStencilOp::Pop;
        cmd.stencilRef = static_cast<uint8_t>(depth_);
        list_.commands.push_back(cmd);
    }
    --depth_;
    // Without this the next triangle would be added to the pop command.
    stateChanged_ = true;
}

uint32_t DrawListBuilder::vertex(Vector2 p, Vector2 uv, const Color& c) {
    glm::vec4 s = matrix_ * glm::vec4(p.x, p.y, 0.0f, 1.0f);
    if (!(c == lastColor_)) {
        lastColor_ = c;
        lastPacked_ = Color32::FromColor(c);
    }
    const Color32& b = lastPacked_;
    list_.vertices.push_back({s.x, s.y, uv.x, uv.y, b.r, b.g, b.b, b.a, grey_});
    return static_cast<uint32_t>(list_.vertices.size() - 1);
}

void DrawListBuilder::triangle(uint32_t a, uint32_t b, uint32_t c) {
    ensureCommand();
    list_.indices.push_back(a);
    list_.indices.push_back(b);
    list_.indices.push_back(c);
    list_.commands.back().indexCount += 3;
}

void DrawListBuilder::quad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, const Color& c) {
    // uvMin is the top-left texel corner, so the bottom edge takes uvMax.y.
    uint32_t a = vertex({min.x, min.y}, {uvMin.x, uvMax.y}, c);
    uint32_t b = vertex({min.x, max.y}, {uvMin.x, uvMin.y}, c);
    uint32_t d = vertex({max.x, max.y}, {uvMax.x, uvMin.y}, c);
    uint32_t e = vertex({max.x, min.y}, {uvMax.x, uvMax.y}, c);
    triangle(a, b, d);
    triangle(a, d, e);
}

}  // namespace engine::ui
