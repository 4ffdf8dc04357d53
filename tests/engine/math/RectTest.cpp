/*
 * Checks how a rectangle built from a corner and a signed size derives its edges, and what counts
 * as inside or overlapping. The tests share no state and fix a half-open rule: minimum edges
 * belong to the rectangle, maximum edges do not.
 */
#include "engine/math/Rect.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Rect, EdgesCentreAndSize) {
    const Rect r(10, 20, 100, 50);
    EXPECT_EQ(r.xMin(), 10.0f);
    EXPECT_EQ(r.xMax(), 110.0f);
    EXPECT_EQ(r.yMin(), 20.0f);
    EXPECT_EQ(r.yMax(), 70.0f);
    EXPECT_EQ(r.center(), Vector2(60, 45));
    EXPECT_EQ(r.size(), Vector2(100, 50));
    EXPECT_EQ(Rect::MinMaxRect(10, 20, 110, 70), r);
    EXPECT_NE(Rect(10, 20, 100, 51), r);
    EXPECT_EQ(Rect(Vector2(10, 20), Vector2(100, 50)), r);
}

TEST(Rect, ContainsIncludesMinimumEdgesOnly) {
    const Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.Contains({0, 0}));
    EXPECT_TRUE(r.Contains({9.99f, 5}));
    EXPECT_FALSE(r.Contains({10, 5}));
    EXPECT_FALSE(r.Contains({5, 10}));
    EXPECT_FALSE(r.Contains({-0.01f, 5}));
    // A negative size covers the area to the other side of the corner.
    EXPECT_TRUE(Rect(10, 10, -10, -10).Contains({5, 5}));
}

TEST(Rect, OverlapsNeedsSharedArea) {
    const Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.Overlaps(Rect(5, 5, 10, 10)));
    EXPECT_TRUE(r.Overlaps(Rect(2, 2, 1, 1)));
    EXPECT_FALSE(r.Overlaps(Rect(10, 0, 5, 5)));  // edge only
    EXPECT_FALSE(r.Overlaps(Rect(0, 11, 5, 5)));
    // The negative size spans 5 to 15 on both axes, so the two share the square from 5 to 10.
    EXPECT_TRUE(r.Overlaps(Rect(15, 15, -10, -10)));
}

}  // namespace
}  // namespace engine
