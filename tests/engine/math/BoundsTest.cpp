/*
 * Checks an axis-aligned box, given by its centre and full size, through its corners, growth,
 * containment, overlap and ray hits. The tests use one fixture box that is made anew for each of
 * them, so growing it in one does not affect the next.
 */
#include "engine/math/Bounds.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A 2 x 4 x 6 box around (1, 2, 3): from (0, 0, 0) to (2, 4, 6).
class BoundsTest : public testing::Test {
protected:
    Bounds box{{1, 2, 3}, {2, 4, 6}};
};

TEST_F(BoundsTest, DescribesTheBox) {
    EXPECT_EQ(box.extents(), Vector3(1, 2, 3));
    EXPECT_EQ(box.size(), Vector3(2, 4, 6));
    EXPECT_EQ(box.min(), Vector3(0, 0, 0));
    EXPECT_EQ(box.max(), Vector3(2, 4, 6));
    // Swapped corners and negative sizes are put right, so both give the same box.
    EXPECT_EQ(Bounds::FromMinMax({2, 4, 6}, {0, 0, 0}), box);
    EXPECT_EQ(Bounds({1, 2, 3}, {-2, -4, -6}), box);
}

TEST_F(BoundsTest, EncapsulateGrowsToIncludePointsAndBoxes) {
    // Only the axes on which the point lies outside change: x goes down to -1 and y up to 5, while
    // z keeps its range.
    box.Encapsulate(Vector3(-1, 5, 3));
    EXPECT_EQ(box.min(), Vector3(-1, 0, 0));
    EXPECT_EQ(box.max(), Vector3(2, 5, 6));
    // This box runs from (9, -1, -1) to (11, 1, 1), so it lowers the y and z minimum and raises
    // the x maximum.
    box.Encapsulate(Bounds({10, 0, 0}, {2, 2, 2}));
    EXPECT_EQ(box.min(), Vector3(-1, -1, -1));
    EXPECT_EQ(box.max(), Vector3(11, 5, 6));
    // A point already inside changes nothing.
    const Bounds before = box;
    box.Encapsulate(Vector3(0, 0, 0));
    EXPECT_EQ(box, before);
    // The amount is added to the full size, so 2 moves each face out by 1.
    box.Expand(2.0f);
    EXPECT_EQ(box.min(), Vector3(-2, -2, -2));
    // Shrinking by more than the size stops at zero and does not turn the box inside out.
    box.Expand(-100.0f);
    EXPECT_EQ(box.size(), Vector3(0, 0, 0));
}

TEST_F(BoundsTest, ContainsAndClosestPoint) {
    struct Case {
        Vector3 point;
        bool inside;
        Vector3 closest;
    };
    const Case cases[] = {
        {{1, 2, 3}, true, {1, 2, 3}},   {{0.5f, 3.9f, 0.1f}, true, {0.5f, 3.9f, 0.1f}},
        {{2, 4, 6}, true, {2, 4, 6}},  // faces count as inside
        {{3, 2, 3}, false, {2, 2, 3}},  {{-5, -5, 10}, false, {0, 0, 6}},
        {{1, 9, -1}, false, {1, 4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y << ", " << c.point.z);
        EXPECT_EQ(box.Contains(c.point), c.inside);
        // Each coordinate is clamped to the box by itself, so (-5, -5, 10) gives (0, 0, 6), and a
        // point inside is its own closest point.
        EXPECT_EQ(box.ClosestPoint(c.point), c.closest);
        EXPECT_EQ(box.SqrDistance(c.point), Vec3::SqrMagnitude(c.closest - c.point));
    }
}

TEST_F(BoundsTest, Intersects) {
    EXPECT_TRUE(box.Intersects(Bounds({3, 2, 3}, {2, 2, 2})));  // touching faces
    // Overlap holds whichever box contains the other, even if no faces cross.
    EXPECT_TRUE(box.Intersects(Bounds({1, 2, 3}, {0.1f, 0.1f, 0.1f})));
    EXPECT_TRUE(box.Intersects(Bounds({1, 2, 3}, {100, 100, 100})));
    // This box starts at x = 2.5, a gap of 0.5 from the face at 2; the next one ends at z = -1,
    // below the face at 0.
    EXPECT_FALSE(box.Intersects(Bounds({3.5f, 2, 3}, {2, 2, 2})));
    EXPECT_FALSE(box.Intersects(Bounds({1, 2, -2}, {2, 2, 2})));
}

TEST_F(BoundsTest, IntersectRayGivesTheEntryDistance) {
    struct Case {
        Vector3 origin;
        Vector3 direction;
        bool hit;
        float distance;
    };
    // The diagonal ray enters at the corner (0, 0, 0), the square root of 3 away. The last ray is
    // still at y = 4.4 when it leaves the x range, above the top at 4, so it misses.
    const Case cases[] = {
        {{1, 2, -4}, {0, 0, 1}, true, 4},
        {{-3, 2, 3}, {2, 0, 0}, true, 3},   // direction normalised
        {{1, 2, 3}, {0, 1, 0}, true, 0},    // from inside
        {{1, 2, 10}, {0, 0, 1}, false, 0},  // box behind the ray
        {{5, 2, -4}, {0, 0, 1}, false, 0},  // parallel, outside the slab
        {{-1, -1, -1}, {1, 1, 1}, true, 1.7320508f},
        {{-1, 5, 3}, {1, -0.2f, 0}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.origin.x << ", " << c.origin.y << ", " << c.origin.z);
        // Starting from -1 shows that a miss also writes the distance, as 0.
        float distance = -1.0f;
        EXPECT_EQ(box.IntersectRay(Ray(c.origin, c.direction), distance), c.hit);
        EXPECT_NEAR(distance, c.distance, 1e-5f);
    }
}

}  // namespace
}  // namespace engine
