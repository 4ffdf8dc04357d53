/*
 * Checks the conversions between world, screen and viewport points, the choice of the main camera
 * and the field-of-view tween. A shared fixture sets a 540x960 portrait screen and one tagged
 * camera, and the tests then pose that camera and compare results with values worked out by hand
 * or by projecting a point and casting back through it. Screen size is global state, so it is set
 * before a test and reset after it. The tween test also needs the tween system installed and
 * frames run, because a tween advances with the frames.
 */
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraTweens.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "support/WorldTest.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>

namespace engine {
namespace {

class CameraTest : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Screen::setSize(540, 960);
        GameObject* go = GameObject::Create("Cam");
        go->setTag("MainCamera");
        cam = go->AddComponent<Camera>();
    }
    void TearDown() override {
        Screen::reset();
        WorldTest::TearDown();
    }
    Camera* cam = nullptr;
};

void ExpectNear(const Vector3& a, const Vector3& b, float eps, const char* what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

// Half the view height at depth d is d * tan(fov / 2). At 60 degrees and depth 10 that is about
// 5.77, so y = 5.77 lands on pixel row 960. The half width is that times the aspect 0.5625, about
// 3.25, which lands on column 540.
TEST_F(CameraTest, WorldToScreenGivesPixelsFromBottomLeftAndDepthAlongTheView) {
    struct Case {
        float fov;
        Vector3 camEuler;
        Vector3 world;  // in the camera's frame when camEuler is zero
        Vector3 expected;
        const char* what;
    };
    const float t60 = std::tan(glm::radians(30.0f));
    // tan(45 degrees) is exactly 1, so at depth 4 the bottom edge lies at y = -4.
    const float t90 = 1.0f;
    const float aspect = 540.0f / 960.0f;
    const Case cases[] = {
        {60, {0, 0, 0}, {0, 0, 10}, {270, 480, 10}, "straight ahead is the centre"},
        {60, {0, 0, 0}, {0, 10 * t60, 10}, {270, 960, 10}, "top edge of a 60 degree view"},
        {90, {0, 0, 0}, {0, -4 * t90, 4}, {270, 0, 4}, "bottom edge of a 90 degree view"},
        {60, {0, 0, 0}, {10 * t60 * aspect, 0, 10}, {540, 480, 10}, "right edge uses the aspect"},
        {60, {0, 0, 0}, {0, 0, -5}, {270, 480, -5}, "behind the camera the depth is negative"},
        {60, {0, 90, 0}, {7, 0, 0}, {270, 480, 7}, "turned right, +x is ahead"},
    };
    for (const Case& c : cases) {
        cam->fieldOfView = c.fov;
        cam->transform()->setEulerAngles(c.camEuler);
        ExpectNear(cam->WorldToScreenPoint(c.world), c.expected, 0.05f, c.what);
    }
}

// The yaw of 90 degrees turns forward to +x, so the near plane distance of 0.01 is added to x
// alone: 1 becomes 1.01.
TEST_F(CameraTest, TheCentreRayStartsOnTheNearPlaneAndLooksForward) {
    cam->transform()->setPosition({1, 2, 3});
    cam->transform()->setEulerAngles({0, 90, 0});
    cam->nearClipPlane = 0.01f;
    const Ray r = cam->ScreenPointToRay({270, 480, 0});
    ExpectNear(r.origin(), {1.01f, 2, 3}, 1e-4f, "origin");
    ExpectNear(r.direction(), {1, 0, 0}, 1e-4f, "direction");
}

// Round trip through a moved, pitched and yawed camera, so a mistake in the order of rotation and
// translation shows up.
TEST_F(CameraTest, ScreenRaysPassThroughThePointsThatProjectToThem) {
    cam->transform()->setPosition({-3, 4, 1});
    cam->transform()->setEulerAngles({20, 35, 0});
    cam->fieldOfView = 40;
    const Vector3 points[] = {{0, 0, 20}, {5, 1, 12}, {-8, 3, 30}, {-2, 6, 4}};
    for (const Vector3& p : points) {
        const Vector3 s = cam->WorldToScreenPoint(p);
        // A point behind the camera would have a negative depth and no ray going forward could
        // reach it, so the sample points have to lie in front.
        ASSERT_GT(s.z, 0.0f);
        const Ray r = cam->ScreenPointToRay(s);
        const Vector3 toPoint = p - r.origin();
        // Projects the point onto the ray, which needs a unit-length direction. The tolerance
        // grows with distance because angular error does.
        const Vector3 closest = r.origin() + r.direction() * glm::dot(toPoint, r.direction());
        ExpectNear(closest, p, 1e-3f * glm::length(toPoint), "ray misses its point");
        ExpectNear(cam->ScreenToWorldPoint(s), p, 1e-3f * glm::length(toPoint),
                   "screen to world is the inverse");
    }
}

TEST_F(CameraTest, ViewportCornersSpanTheFieldOfView) {
    cam->fieldOfView = 90;
    const float aspect = 540.0f / 960.0f;
    const Ray r = cam->ViewportPointToRay({0, 1, 0});
    // At 90 degrees the top edge rises 1 per unit of depth and the left edge goes out by the
    // aspect, giving (-0.5625, 1, 1) before normalizing.
    ExpectNear(r.direction(), glm::normalize(Vector3(-aspect, 1, 1)), 1e-4f, "top-left corner");
    const Ray wide = cam->ViewportPointToRay({1, 0.5f, 0});
    cam->fieldOfView = 30;
    const Ray narrow = cam->ViewportPointToRay({1, 0.5f, 0});
    EXPECT_GT(wide.direction().x, narrow.direction().x) << "a wider view bends edge rays further out";
}

TEST_F(CameraTest, MainIsTheEnabledCameraOnAnActiveMainCameraObject) {
    GameObject* other = GameObject::Create("Other");
    other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    cam->setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr) << "an untagged camera is never the main one";
    // Enabled again first, so the inactive object is the sole reason for the null result below.
    cam->setEnabled(true);
    cam->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The zoom's tween belongs to the camera component: killing the camera's tweens stops it, while
// killing those of its transform (moves and shakes) leaves it running.
TEST_F(CameraTest, TheFieldOfViewTweenStopsOnlyWhenItsCameraIsKilled) {
    TweenSystem::install();
    cam->fieldOfView = 60;
    (void)DOFieldOfView(cam, 20, 1.0f).SetEase(Ease::Linear);
    frames(30);
    // Linear from 60 to 20 over one second: after 30 of 60 frames it is near 40, moving about 0.67
    // degrees a frame. The tolerance of 2 allows for a frame or so of offset.
    const float half = cam->fieldOfView;
    EXPECT_NEAR(half, 40, 2);
    Tween::Kill(cam->transform());
    frames(5);
    EXPECT_LT(cam->fieldOfView, half);
    Tween::Kill(cam);
    const float killed = cam->fieldOfView;
    frames(60);
    EXPECT_EQ(cam->fieldOfView, killed);
    EXPECT_FALSE(DOFieldOfView(nullptr, 10, 1).IsActive());
}

}  // namespace
}  // namespace engine
