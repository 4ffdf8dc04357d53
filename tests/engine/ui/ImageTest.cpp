/*
 * Checks what images and masks leave in a DrawList: which points the triangles cover, vertex
 * colours, clip rectangles and stencil commands. Most tests build widgets through the fixture
 * helpers, call draw() to lay them out and collect a fresh list, then probe it with Covered() or
 * read its commands and vertices. Table-driven tests that build widgets reset the World for each
 * case. Two tests take another path: one goes through frame() to see when the list is built, the
 * other drives DrawListBuilder directly with no widgets at all.
 */
#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawListBuilder.h"
#include "engine/ui/Mask.h"

#include <cmath>

namespace engine::test {
namespace {

using ui::DrawList;

class ImageTest : public UiTest {
protected:
    // Layout has to come first so that the list reflects widgets made or changed since the last
    // call. Each call fills a new list, so an earlier result can still be compared.
    DrawList draw() {
        layout();
        DrawList list;
        ui::UiSystem::instance().BuildDrawList(list);
        return list;
    }
};

// Whether some triangle of the list covers the point.
bool Covered(const DrawList& list, Vector2 p) {
    // Twice the signed area of the triangle a, b, c: the sign tells on which side of the line a-b
    // the point c lies, and zero means on the line.
    auto cross = [](Vector2 a, Vector2 b, Vector2 c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    // Written as i + 2 < size because size is unsigned: an empty list skips the loop, where size -
    // 2 would wrap to a huge number.
    for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        Vector2 v[3];
        for (int k = 0; k < 3; ++k) {
            const auto& vx = list.vertices[list.indices[i + static_cast<size_t>(k)]];
            v[k] = {vx.x, vx.y};
        }
        float d0 = cross(v[0], v[1], p), d1 = cross(v[1], v[2], p), d2 = cross(v[2], v[0], p);
        // Only mixed signs put the point outside, so triangles of either winding work. A point
        // exactly on an edge gives a zero and counts as covered.
        bool neg = d0 < 0 || d1 < 0 || d2<0, pos = d0> 0 || d1 > 0 || d2 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

struct RadialCase {
    float amount;
    bool clockwise;
    ui::Origin360 origin;
    float from, to;  // expected covered angles, degrees counter-clockwise from +x, from < to
};

TEST_F(ImageTest, RadialFillCoversExactlyTheSweptAngles) {
    // The width of each span is amount * 360. For example 0.6 clockwise from the right starts at 0
    // degrees and sweeps 216 degrees downwards, giving -216 to 0.
    const RadialCase cases[] = {
        {0.0f, true, ui::Origin360::Bottom, 0, 0},
        {0.0f, false, ui::Origin360::Bottom, 0, 0},
        // From six o'clock, clockwise runs to nine o'clock, counter-clockwise to three.
        {0.25f, true, ui::Origin360::Bottom, -180, -90},
        {0.25f, false, ui::Origin360::Bottom, -90, 0},
        {0.25f, true, ui::Origin360::Top, 0, 90},
        {0.25f, false, ui::Origin360::Left, 180, 270},
        {0.6f, true, ui::Origin360::Right, -216, 0},
        {1.0f, true, ui::Origin360::Bottom, -450, -90},
        {1.0f, false, ui::Origin360::Bottom, -90, 270},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "amount " << c.amount << (c.clockwise ? " cw" : " ccw")
                                        << " origin " << static_cast<int>(c.origin));
        // A reset world keeps the gauge of the previous case out of this list, and the screen size
        // fixes the centre used below at (540, 960).
        World::instance().reset();
        Screen::setSize(1080, 1920);
        auto* canvas = makeCanvas();
        auto* img = makeImage(canvas, "Gauge", {0, 0}, {200, 200});
        img->type = ui::ImageType::Filled;
        img->fillMethod = ui::FillMethod::Radial360;
        img->fillOrigin = static_cast<int>(c.origin);
        img->fillClockwise = c.clockwise;
        img->setFillAmount(c.amount);
        DrawList list = draw();
        // An empty fill must emit no triangles at all, not thin or degenerate ones, so there is
        // nothing left to probe.
        if (c.amount == 0.0f) {
            EXPECT_TRUE(list.indices.empty());
            continue;
        }
        Vector2 centre(540, 960);
        int wrong = 0;
        // Steps of 3 degrees over three full turns. The half degree added below keeps probes off
        // the fill's edges, which lie on whole degrees and where Covered() would accept a point
        // from either side.
        for (int deg = -540; deg < 540; deg += 3) {
            float a = static_cast<float>(deg) + 0.5f;
            // Normalise into [from, from + 360) to compare against the span.
            float rel = std::fmod(a - c.from, 360.0f);
            // fmod keeps the sign of its first argument. With from = -90 and a = -179.5 it returns
            // -89.5, which becomes 270.5 and so falls outside a 90 degree span.
            if (rel < 0) rel += 360.0f;
            // A full fill has a span of 360, so every probe is expected inside it.
            bool inside = rel < c.to - c.from;
            // Less than the half side of 100, so each probe is within the rect and only its angle
            // decides.
            float r = 60.0f;
            Vector2 p =
                centre + r * Vector2(std::cos(a * 3.14159265f / 180), std::sin(a * 3.14159265f / 180));
            // Mismatches are counted, so a bad case reports one number instead of hundreds of
            // failures.
            if (Covered(list, p) != inside) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    }
}

// Only the type is set, so the method, origin and amount tested here are the defaults. The rect
// spans 440 to 640 by 910 to 1010; a fan that stopped at a circle inside it would miss these
// points.
TEST_F(ImageTest, FullRadialFillReachesTheRectCorners) {
    auto* canvas = makeCanvas();
    auto* img = makeImage(canvas, "Gauge", {0, 0}, {200, 100});
    img->type = ui::ImageType::Filled;
    DrawList list = draw();
    // Corners of the 200 x 100 rect around the screen centre, just inside.
    for (Vector2 p : {Vector2(441, 911), Vector2(639, 911), Vector2(639, 1009), Vector2(441, 1009)})
        EXPECT_TRUE(Covered(list, p)) << p.x << "," << p.y;
}

// A fill of 0.3 on a 200 unit side covers 60 units from the origin's edge. Horizontal origin 0
// covers x from 440 to 500, so 445 is inside and 635 outside; origin 1 mirrors that. Vertical
// origin 0 starts at the low y edge.
TEST_F(ImageTest, LinearFillsGrowFromTheirOrigin) {
    const struct {
        ui::FillMethod method;
        int origin;
        Vector2 inside, outside;
    } cases[] = {
        {ui::FillMethod::Horizontal, 0, {445, 960}, {635, 960}},
        {ui::FillMethod::Horizontal, 1, {635, 960}, {445, 960}},
        {ui::FillMethod::Vertical, 0, {540, 865}, {540, 1055}},
        {ui::FillMethod::Vertical, 1, {540, 1055}, {540, 865}},
    };
    for (const auto& c : cases) {
        World::instance().reset();
        auto* canvas = makeCanvas();
        auto* img = makeImage(canvas, "Bar", {0, 0}, {200, 200});
        img->type = ui::ImageType::Filled;
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->setFillAmount(0.3f);
        DrawList list = draw();
        EXPECT_TRUE(Covered(list, c.inside));
        EXPECT_FALSE(Covered(list, c.outside));
    }
}

TEST_F(ImageTest, GroupAlphaAndTintMultiplyIntoVertexColour) {
    auto* canvas = makeCanvas();
    auto* group = canvas->gameObject()->AddComponent<ui::CanvasGroup>();
    group->alpha = 0.5f;
    auto* img = makeImage(canvas, "I", {0, 0}, {10, 10});
    img->setColor({1, 0, 0, 0.8f});
    img->setTint({0.5f, 1, 1, 1});
    DrawList list = draw();
    ASSERT_FALSE(list.vertices.empty());
    // Red is 1 * 0.5 from the tint, 127.5 rounded up to 128. The group's 0.5 goes into alpha only,
    // otherwise red would be about 64.
    EXPECT_EQ(list.vertices[0].r, 128);
    EXPECT_EQ(list.vertices[0].g, 0);
    EXPECT_EQ(list.vertices[0].a, 102);  // 0.8 * 0.5
    // At zero group alpha the image is left out of the list, rather than drawn with transparent
    // vertices.
    group->alpha = 0.0f;
    EXPECT_TRUE(draw().vertices.empty());
}

TEST_F(ImageTest, TheFrameBuildsTheDrawListOnlyWhenDrawingIsOn) {
    auto& ui = ui::UiSystem::instance();
    auto* canvas = makeCanvas();
    auto* img = makeImage(canvas, "I", {0, 0}, {10, 10});
    frame();
    EXPECT_TRUE(ui.drawList().indices.empty());  // headless: layout and events only
    EXPECT_EQ(ui.FrameDrawList(), nullptr);
    ui.setDrawingEnabled(true);
    frame();
    EXPECT_EQ(ui.drawList().indices.size(), 6u);
    // A renderer asking again in the same frame gets the same list, not a rebuild.
    img->setColor({0, 1, 0, 1});
    // The colour changed after the list was built, so red is still the 255 of the default white.
    // Only the next frame() picks up the green.
    EXPECT_EQ(ui.FrameDrawList()->vertices[0].r, 255);
    frame();
    EXPECT_EQ(ui.drawList().vertices[0].r, 0);
    // UiSystem is a singleton, so the switch is put back rather than left on for later tests.
    ui.setDrawingEnabled(false);
}

TEST_F(ImageTest, MaskClipsWhatIsBelowItAndBatchesShareCommands) {
    auto* canvas = makeCanvas();
    auto* maskImg = makeImage(canvas, "Mask", {0, 0}, {100, 100});
    maskImg->gameObject()->AddComponent<ui::Mask>()->showMaskGraphic = false;
    makeImage(maskImg, "Inside", {0, 0}, {300, 300});
    makeImage(canvas, "A", {200, 0}, {10, 10});
    makeImage(canvas, "B", {300, 0}, {10, 10});
    DrawList list = draw();
    ASSERT_EQ(list.commands.size(), 2u);  // clipped child, then A and B merged
    // The mask is 100 wide around x = 540, so its clip starts at 490 and cuts the 300 wide child.
    EXPECT_NEAR(list.commands[0].clipX, 490, 1e-3f);
    EXPECT_NEAR(list.commands[0].clipW, 100, 1e-3f);
    // A width of zero or less means the command has no clip. A and B share that state and the same
    // image, so their two quads of 6 indices fit in one command.
    EXPECT_LE(list.commands[1].clipW, 0.0f);
    EXPECT_EQ(list.commands[1].indexCount, 12u);
}

TEST_F(ImageTest, ShapedMasksPushAndPopTheStencilAroundTheirChildren) {
    // A one-texel page stands in for the atlas: what matters is that the mask has a sprite.
    static ui::UiImage page{ui::NewUiImageId(), 1, 1, {255, 255, 255, 255}, 1};
    // Static, because images keep being reachable through the world after the test body ends, and
    // they were given a pointer to this sprite.
    static const ui::Sprite round{"round", &page, Rect(0, 0, 1, 1), {0, 0, 0, 0}};
    // The kinds differ in how they clip: an upright mask without a sprite needs only a clip
    // rectangle, while one with a sprite or a rotation goes through the stencil.
    enum Kind { Plain, RectMask, SpriteMask, ShownSpriteMask, TurnedMask };
    struct Node {
        int parent;  // index of an earlier node; -1: the canvas
        Kind kind;
    };
    using Op = ui::UiStencilOp;
    // A push carries the depth outside its mask; the contents and the pop carry the depth inside.
    // Two nested masks therefore give push 0, push 1, contents 2, pop 2, contents 1, pop 1.
    struct Step {
        Op op;
        int ref;
    };
    struct Case {
        const char* name;
        std::vector<Node> nodes;
        std::vector<Step> commands;
    };
    // Neighbouring quads with equal state merge, so a step is a command and not a node. A rect
    // mask inside a sprite mask adds a clip but no stencil level, which is why its contents stay
    // at 1.
    const Case cases[] = {
        {"a plain rect mask is a scissor only", {{-1, RectMask}, {0, Plain}}, {{Op::None, 0}}},
        {"a sprite mask",
         {{-1, SpriteMask}, {0, Plain}, {-1, Plain}},
         {{Op::Push, 0}, {Op::None, 1}, {Op::Pop, 1}, {Op::None, 0}}},
        {"a shown sprite mask draws itself first",
         {{-1, ShownSpriteMask}, {0, Plain}},
         {{Op::None, 0}, {Op::Push, 0}, {Op::None, 1}, {Op::Pop, 1}}},
        {"nested sprite masks",
         {{-1, SpriteMask}, {0, SpriteMask}, {1, Plain}, {0, Plain}},
         {{Op::Push, 0}, {Op::Push, 1}, {Op::None, 2}, {Op::Pop, 2}, {Op::None, 1}, {Op::Pop, 1}}},
        {"a rect mask inside a sprite mask",
         {{-1, SpriteMask}, {0, RectMask}, {1, Plain}},
         {{Op::Push, 0}, {Op::None, 1}, {Op::Pop, 1}}},
        {"sibling sprite masks",
         {{-1, SpriteMask}, {0, Plain}, {-1, SpriteMask}, {2, Plain}},
         {{Op::Push, 0}, {Op::None, 1}, {Op::Pop, 1}, {Op::Push, 0}, {Op::None, 1}, {Op::Pop, 1}}},
        {"a turned plain mask follows its shape",
         {{-1, TurnedMask}, {0, Plain}},
         {{Op::Push, 0}, {Op::None, 1}, {Op::Pop, 1}}},
        {"a sprite mask with nothing under it", {{-1, SpriteMask}}, {{Op::Push, 0}, {Op::Pop, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::instance().reset();
        Screen::setSize(1080, 1920);
        auto* canvas = makeCanvas();
        std::vector<ui::Image*> made;
        // Parents must come before their children in the table, since made is indexed while it is
        // still being filled.
        for (const Node& n : c.nodes) {
            Component* parent =
                n.parent < 0 ? static_cast<Component*>(canvas) : made[static_cast<size_t>(n.parent)];
            ui::Image* img = makeImage(parent, "N" + std::to_string(made.size()), {0, 0}, {100, 100});
            if (n.kind == SpriteMask || n.kind == ShownSpriteMask) img->setSprite(&round);
            // A rectangle turned by 30 degrees is no longer aligned with the screen axes, so a
            // clip rectangle cannot describe it.
            if (n.kind == TurnedMask) img->transform()->setLocalEulerAngles({0, 0, 30});
            if (n.kind != Plain)
                img->gameObject()->AddComponent<ui::Mask>()->showMaskGraphic = n.kind == ShownSpriteMask;
            made.push_back(img);
        }
        DrawList list = draw();
        // Fatal on purpose: the loop below indexes the expected commands by the position in the
        // actual list.
        ASSERT_EQ(list.commands.size(), c.commands.size());
        // A stack of open masks, the innermost last. The pointers stay valid because the list is
        // not changed after draw().
        std::vector<const ui::UiDrawCommand*> pushed;
        for (size_t i = 0; i < list.commands.size(); ++i) {
            const ui::UiDrawCommand& got = list.commands[i];
            EXPECT_EQ(got.stencil, c.commands[i].op) << "command " << i;
            EXPECT_EQ(got.stencilRef, c.commands[i].ref) << "command " << i;
            EXPECT_GT(got.indexCount, 0u) << "command " << i;
            if (got.stencil == Op::Push) pushed.push_back(&got);
            if (got.stencil == Op::Pop) {
                ASSERT_FALSE(pushed.empty()) << "a pop without its push, command " << i;
                // The pop must cover exactly the pixels its push raised, so it reuses the same
                // index range.
                EXPECT_EQ(got.firstIndex, pushed.back()->firstIndex)
                    << "the pop redraws its push's triangles";
                EXPECT_EQ(got.indexCount, pushed.back()->indexCount);
                pushed.pop_back();
            }
        }
        EXPECT_TRUE(pushed.empty()) << "every push is popped";
    }
}

TEST_F(ImageTest, MasksDeeperThanTheStencilHoldsAreIgnoredNotWrapped) {
    DrawList list;
    ui::DrawListBuilder b(list);
    auto square = [&b] { b.quad({0, 0}, {1, 1}, {0, 0}, {1, 1}, Color::white()); };
    int pushed = 0;
    // The last two of the 257 pushes are refused and return false: 255 is the highest value an
    // 8-bit stencil holds, and one more would wrap to 0.
    for (int i = 0; i < 257; ++i) pushed += b.pushMask(square) ? 1 : 0;
    EXPECT_EQ(pushed, 255);
    EXPECT_EQ(b.maskDepth(), 255);
    // Contents under a refused mask are still drawn, at the deepest level that was accepted.
    square();
    EXPECT_EQ(list.commands.back().stencilRef, 255);
    // Every push gets its pop, the refused ones included. The depth must end at exactly 0, and the
    // last pop emitted belongs to the outermost mask, whose inside depth is 1.
    for (int i = 0; i < 257; ++i) b.popMask();
    EXPECT_EQ(b.maskDepth(), 0);
    EXPECT_EQ(list.commands.back().stencil, ui::UiStencilOp::Pop);
    EXPECT_EQ(list.commands.back().stencilRef, 1);
}

}  // namespace
}  // namespace engine::test
