#include "UiFixture.h"

#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"

namespace engine::test {
namespace {

using ui::RectTransform;

class LayoutTest : public UiTest {};

struct ScreenCase {
    int width, height;
    float scale;  // expected canvas scale factor, match 0.5 from 1080 x 1920
};

TEST_F(LayoutTest, ScalerAndAnchorsPlaceRectsOnEveryScreenSize) {
    const ScreenCase cases[] = {
        {540, 960, 0.5f},
        {1080, 1920, 1.0f},
        // Landscape: sqrt((1920/1080) * (1080/1920)) = 1.
        {1920, 1080, 1.0f},
    };
    for (const auto& sc : cases) {
        SCOPED_TRACE(testing::Message() << sc.width << "x" << sc.height);
        World::instance().reset();
        Screen::setSize(sc.width, sc.height);
        auto* canvas = makeCanvas();
        // Top-right corner widget, pivot at its own top-right, 20 units in from each edge.
        auto* corner = makeRect(canvas, "Corner", {-20, -20}, {200, 100});
        corner->setAnchorMin({1, 1});
        corner->setAnchorMax({1, 1});
        corner->setPivot({1, 1});
        // Stretched bar along the bottom with 10 units inset each side, 80 high.
        auto* bar = makeRect(canvas, "Bar", {0, 40}, {-20, 80});
        bar->setAnchorMin({0, 0});
        bar->setAnchorMax({1, 0});
        layout();

        EXPECT_NEAR(canvas->scaleFactor(), sc.scale, 1e-4f);
        float s = sc.scale;
        Rect c = corner->worldRect();
        EXPECT_NEAR(c.xMax(), sc.width - 20 * s, 1e-2f);
        EXPECT_NEAR(c.yMax(), sc.height - 20 * s, 1e-2f);
        EXPECT_NEAR(c.width, 200 * s, 1e-2f);
        EXPECT_NEAR(c.height, 100 * s, 1e-2f);
        Rect b = bar->worldRect();
        EXPECT_NEAR(b.xMin(), 10 * s, 1e-2f);
        EXPECT_NEAR(b.xMax(), sc.width - 10 * s, 1e-2f);
        EXPECT_NEAR(b.center().y, 40 * s, 1e-2f);
        EXPECT_NEAR(b.height, 80 * s, 1e-2f);
        // The canvas root is the screen frame.
        EXPECT_EQ(canvas->transform()->position(), Vector3(0, 0, 0));
        EXPECT_EQ(canvas->transform()->localScale(), Vector3(1, 1, 1));
    }
}

TEST_F(LayoutTest, MatchSettingPicksWidthHeightOrBlend) {
    ui::CanvasScaler scaler;
    const struct { float match, expected; } cases[] = {{0.0f, 2.0f}, {1.0f, 0.5f}, {0.5f, 1.0f}};
    // A 2160 x 960 screen: twice the reference width, half its height.
    for (const auto& c : cases) {
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ScaleFor(2160, 960), c.expected, 1e-5f) << "match " << c.match;
    }
}

TEST_F(LayoutTest, SettingWorldPositionPlacesTheWidgetAtThatScreenPoint) {
    Screen::setSize(540, 960);
    auto* canvas = makeCanvas();
    auto* panel = makeRect(canvas, "Panel", {100, 50}, {400, 400});
    auto* marker = makeRect(panel, "Marker", {0, 0}, {50, 50});
    layout();
    // What a world follower does with camera.WorldToScreenPoint(p), depth kept as z.
    marker->setPosition({123, 456, 7.5f});
    layout();
    Vector3 p = marker->position();
    EXPECT_NEAR(p.x, 123, 1e-3f);
    EXPECT_NEAR(p.y, 456, 1e-3f);
    EXPECT_NEAR(p.z, 7.5f, 1e-3f);
    // anchoredPosition reads back in canvas units from the panel's centre (scale 0.5).
    Vector2 panelCentre = Vector2(panel->position());
    EXPECT_NEAR(marker->anchoredPosition().x, (123 - panelCentre.x) / 0.5f, 1e-2f);
    EXPECT_NEAR(marker->anchoredPosition().y, (456 - panelCentre.y) / 0.5f, 1e-2f);
}

TEST_F(LayoutTest, MovingTheTransformDirectlyIsKeptByTheNextLayout) {
    auto* canvas = makeCanvas();
    auto* w = makeRect(canvas, "W", {0, 0}, {10, 10});
    layout();
    w->transform()->setPosition({300, 200, 0});
    layout();
    EXPECT_NEAR(w->position().x, 300, 1e-3f);
    EXPECT_NEAR(w->position().y, 200, 1e-3f);
    EXPECT_NEAR(w->anchoredPosition().x, 300 - 540, 1e-3f);
}

TEST_F(LayoutTest, LocalPositionOfACanvasChildIsAScreenOffset) {
    // Coins fly to a world position by tweening their local position: under the overlay
    // canvas a local offset is the same in pixels whatever the scale.
    Screen::setSize(540, 960);
    auto* canvas = makeCanvas();
    auto* coin = makeRect(canvas, "Coin", {0, 0}, {10, 10});
    layout();
    coin->transform()->setLocalPosition({50, 60, 0});
    layout();
    EXPECT_NEAR(coin->position().x, 50, 1e-3f);
    EXPECT_NEAR(coin->position().y, 60, 1e-3f);
}

TEST_F(LayoutTest, GridPlacesChildrenInOrderAndClosesTheGapOfADestroyedOne) {
    auto* canvas = makeCanvas();
    auto* gridRt = makeRect(canvas, "Grid", {0, 0}, {300, 300});
    auto* grid = gridRt->gameObject()->AddComponent<ui::GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 5};
    grid->constraint = ui::GridConstraint::FixedColumnCount;
    grid->constraintCount = 2;
    std::vector<RectTransform*> tiles;
    for (int i = 0; i < 4; ++i) tiles.push_back(makeRect(gridRt, "T" + std::to_string(i), {0, 0}, {1, 1}));
    layout();
    Rect g = gridRt->worldRect();
    auto cellOrigin = [&](RectTransform* t) {
        Rect r = t->worldRect();
        return Vector2(r.xMin() - g.xMin(), g.yMax() - r.yMax());
    };
    EXPECT_EQ(cellOrigin(tiles[0]), Vector2(0, 0));
    EXPECT_EQ(cellOrigin(tiles[1]), Vector2(110, 0));
    EXPECT_EQ(cellOrigin(tiles[2]), Vector2(0, 55));
    EXPECT_EQ(cellOrigin(tiles[3]), Vector2(110, 55));
    EXPECT_NEAR(tiles[0]->worldRect().width, 100, 1e-3f);

    // A detached tile leaves the grid at once; a destroyed one at the end of the frame.
    tiles[0]->transform()->SetParent(nullptr, true);
    ui::ForceRebuildLayoutImmediate(gridRt);
    EXPECT_EQ(cellOrigin(tiles[1]), Vector2(0, 0));
    EXPECT_EQ(cellOrigin(tiles[3]), Vector2(0, 55));
    Destroy(tiles[1]->gameObject());
    frame();
    layout();
    EXPECT_EQ(cellOrigin(tiles[2]), Vector2(0, 0));
    EXPECT_EQ(cellOrigin(tiles[3]), Vector2(110, 0));
}

TEST_F(LayoutTest, RowPlacesChildrenSideBySideAtTheirOwnWidths) {
    const struct {
        ui::RowAlignment align;
        float firstLeft;  // left edge of the first child inside the row, canvas units (scale 1)
    } cases[] = {
        {ui::RowAlignment::Left, 10}, {ui::RowAlignment::Center, 100}, {ui::RowAlignment::Right, 190}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        World::instance().reset();
        auto* canvas = makeCanvas();
        auto* rowRt = makeRect(canvas, "Row", {0, 0}, {400, 100});
        auto* row = rowRt->gameObject()->AddComponent<ui::HorizontalLayoutGroup>();
        row->spacing = 20;
        row->padding = {10, 0, 0, 0};
        row->childAlignment = c.align;
        auto* a = makeRect(rowRt, "A", {0, 0}, {100, 50});
        auto* b = makeRect(rowRt, "B", {0, 0}, {90, 60});
        layout();
        float rowLeft = rowRt->worldRect().xMin();
        EXPECT_NEAR(a->worldRect().xMin() - rowLeft, c.firstLeft, 1e-3f);
        EXPECT_NEAR(b->worldRect().xMin() - a->worldRect().xMax(), 20, 1e-3f);
        EXPECT_NEAR(b->worldRect().width, 90, 1e-3f);
        EXPECT_NEAR(b->worldRect().center().y, rowRt->worldRect().center().y, 1e-3f);
    }
}

}  // namespace
}  // namespace engine::test
