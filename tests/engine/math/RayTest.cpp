/*
 * Checks that rays move by true distance along a normalised direction, and that plane raycasts
 * report a signed one.
 */
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Ray, NormalisesTheDirectionForGetPoint) {
    const Ray ray({1, 2, 3}, {0, 0, 5});
    EXPECT_EQ(ray.direction(), Vector3(0, 0, 1));
    EXPECT_EQ(ray.GetPoint(10.0f), Vector3(1, 2, 13));
    EXPECT_EQ(ray.GetPoint(-1.0f), Vector3(1, 2, 2));
    // With no direction, the ray stays at its origin.
    EXPECT_EQ(Ray({1, 2, 3}, Vec3::Zero()).GetPoint(10.0f), Vector3(1, 2, 3));
}

TEST(Plane, DistancesAndRaycasts) {
    const Plane ground(Vec3::Up() * 3.0f, Vector3(0, 2, 0));  // y == 2
    EXPECT_EQ(ground.GetDistanceToPoint({5, 7, 1}), 5.0f);
    EXPECT_FALSE(ground.GetSide({0, 1, 0}));
    EXPECT_EQ(ground.ClosestPointOnPlane({5, 7, 1}), Vector3(5, 2, 1));

    float enter = -1.0f;
    EXPECT_TRUE(ground.Raycast(Ray({0, 10, 0}, {0, -1, 0}), enter));
    EXPECT_EQ(enter, 8.0f);
    // A plane behind the ray still sets enter, to the negative distance 2 - 10 = -8; a parallel
    // ray sets 0.
    EXPECT_FALSE(ground.Raycast(Ray({0, 10, 0}, {0, 1, 0}), enter));
    EXPECT_EQ(enter, -8.0f);
    EXPECT_FALSE(ground.Raycast(Ray({0, 10, 0}, {1, 0, 0}), enter));
    EXPECT_EQ(enter, 0.0f);
}

}  // namespace
}  // namespace engine
