/*
 * Turns the rig and moves its camera through five followers, values that run towards a target over
 * time. The Set methods and the stick methods only start followers; Update applies them to the
 * transforms each frame and advances them. The two delta followers hold a per-frame step that
 * fades to zero, while the angle and distance followers hold absolute values. Elevation and
 * distance are read back from the camera's local position, so no separate copy has to be kept in
 * step.
 */
#include "game/controls/GameControlRotate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "game/controls/GameController.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>

using namespace engine;

namespace {
constexpr float kRadToDeg = 57.29578f;
// lowest() is the most negative finite float, whereas min() would be the smallest positive normal
// one.
constexpr float kDecelerate = std::numeric_limits<float>::lowest();
}  // namespace

GameControlRotate::GameControlRotate()
    : horizontalDelta(std::make_unique<IncreaseInterpolationFloat>()),
      verticalDelta(std::make_unique<IncreaseInterpolationFloat>()),
      horizontalAngle(std::make_unique<IncreaseInterpolationFloat>()),
      verticalAngle(std::make_unique<IncreaseInterpolationFloat>()),
      cameraDistance(std::make_unique<IncreaseInterpolationFloat>()) {}

GameControlRotate::~GameControlRotate() = default;

void GameControlRotate::Start() {
    mainCamera = GameObject::FindWithTag("MainCamera");
    if (GameController* gc = GetComponent<GameController>()) {
        minCameraAltitude = gc->rotateAngleVertical.x;
        maxCameraAltitude = gc->rotateAngleVertical.y;
    }
}

Transform* GameControlRotate::Camera() const { return mainCamera ? mainCamera->transform() : nullptr; }

float GameControlRotate::CurrentElevation() const {
    Transform* cam = Camera();
    if (!cam) return 0.0f;
    const Vector3 lp = cam->localPosition();
    // Straight above or below the rig there is no z to divide by, so the angle is given directly.
    // Otherwise a camera at (0, 10, -10) gives atan(1), which is 45 degrees.
    if (lp.z == 0.0f) return lp.y >= 0 ? 90.0f : -90.0f;
    return std::atan(-lp.y / lp.z) * kRadToDeg;
}

void GameControlRotate::ApplyTurnStep(float d) {
    const float angle = rotateSensi * d;
    // Mode 02 spins the rig in place; the other modes swing it around the world origin, which also
    // moves a rig that stands away from it.
    if (dRotateMode == ROTATE_MODE_02)
        transform()->Rotate({0, 1, 0}, angle, Space::Self);
    else
        transform()->RotateAround({0, 0, 0}, {0, 1, 0}, angle);
}

// Places the camera on an arc behind the rig at the clamped elevation, keeping its distance. This
// is the inverse of CurrentElevation: 30 degrees at distance 50 gives y 25 and z about -43.3. Any
// sideways x offset becomes zero.
void GameControlRotate::ApplyElevation(float e) {
    Transform* cam = Camera();
    if (!cam) return;
    e = Mathf::Clamp(e, minCameraAltitude, maxCameraAltitude);
    const Vector3 pivot = transform()->position();
    const Vector3 before = pivot - cam->position();
    // The camera keeps its deviation from looking at the rig.
    const Quaternion deviation =
        before != Vector3{0, 0, 0} ? Quat::FromToRotation(before, cam->forward()) : Quat::Identity();
    const float len = glm::length(cam->localPosition());
    const float r = e / kRadToDeg;
    cam->setLocalPosition({0, len * std::sin(r), -len * std::cos(r)});
    const Vector3 after = pivot - cam->position();
    // A camera exactly on the pivot has no direction to look along, so its facing is left alone.
    if (after != Vector3{0, 0, 0}) cam->setForward(deviation * after);
}

void GameControlRotate::StartFollower(IncreaseInterpolationFloat& f, float from, float to, float duration) {
    f.fValue = from;
    f.SetTarget(to);
    if (duration > 0)
        f.SetDuration(duration, kDecelerate);
    else
        f.fValue = to;
    // With nothing to travel, the follower is finished at once and does not hold up the next
    // request.
    if (from == to) f.SetComplete();
}

void GameControlRotate::Update() {
    if (!horizontalDelta->IsComplete()) {
        // The step is applied before the follower advances, so the first frame gets the full stick
        // value. The absolute followers below advance first and then apply.
        ApplyTurnStep(horizontalDelta->Value());
        horizontalDelta->Update();
    }
    if (!verticalDelta->IsComplete()) {
        ApplyElevation(CurrentElevation() - verticalDelta->Value() * rotateSensi);
        verticalDelta->Update();
    }
    if (!horizontalAngle->IsComplete()) {
        horizontalAngle->Update();
        Vector3 e = transform()->eulerAngles();
        e.y = horizontalAngle->Value();
        transform()->setEulerAngles(e);
    }
    if (!verticalAngle->IsComplete()) {
        verticalAngle->Update();
        ApplyElevation(verticalAngle->Value());
    }
    if (!cameraDistance->IsComplete()) {
        cameraDistance->Update();
        if (Transform* cam = Camera()) {
            const Vector3 lp = cam->localPosition();
            const float len = glm::length(lp);
            // Scaling the whole vector changes the distance but not the direction, and a zero
            // length is skipped because it has none.
            if (len > 0) cam->setLocalPosition(lp * (cameraDistance->Value() / len));
        }
    }
}

void GameControlRotate::SetRotateHorizontalDelta(float delta, float duration) {
    // A request made while an earlier turn is running is dropped, not queued; the other Set
    // methods do the same with their own follower.
    if (!horizontalAngle->IsComplete()) return;
    const float current = transform()->eulerAngles().y;
    // The target is not wrapped: from 350 a delta of 20 aims at 370, so the turn goes forward
    // through 360 and not back to 10.
    StartFollower(*horizontalAngle, current, current + delta, duration);
}

void GameControlRotate::SetRotateHorizontalTo(float angle, float duration) {
    if (!horizontalAngle->IsComplete()) return;
    StartFollower(*horizontalAngle, transform()->eulerAngles().y, angle, duration);
}

void GameControlRotate::SetRotateVerticalDelta(float delta, float duration) {
    if (!verticalAngle->IsComplete()) return;
    const float current = CurrentElevation();
    // The target itself is clamped, so the follower does not spend part of its time beyond the
    // limit.
    StartFollower(*verticalAngle, current,
                  Mathf::Clamp(current + delta, minCameraAltitude, maxCameraAltitude), duration);
}

void GameControlRotate::SetRotateVerticalTo(float angle, float duration) {
    if (!verticalAngle->IsComplete()) return;
    StartFollower(*verticalAngle, CurrentElevation(),
                  Mathf::Clamp(angle, minCameraAltitude, maxCameraAltitude), duration);
}

void GameControlRotate::SetCameraDistanceDelta(float delta, float duration) {
    if (!cameraDistance->IsComplete()) return;
    Transform* cam = Camera();
    if (!cam) return;
    const float current = glm::length(cam->localPosition());
    // Distance stays within 30 to 100, so 90 plus 20 ends at 100.
    StartFollower(*cameraDistance, current, Mathf::Clamp(current + delta, 30.0f, 100.0f), duration);
}

void GameControlRotate::SetCameraDistanceTo(float distance, float duration) {
    if (!cameraDistance->IsComplete()) return;
    Transform* cam = Camera();
    if (!cam) return;
    StartFollower(*cameraDistance, glm::length(cam->localPosition()), Mathf::Clamp(distance, 30.0f, 100.0f),
                  duration);
}

// deltaH is relative, while targetH and targetD are absolute. Each part checks its own follower,
// so one still running keeps its old target while the others start.
void GameControlRotate::MoveToNextView(float deltaH, float targetH, float targetD, float duration) {
    SetRotateHorizontalDelta(deltaH, duration);
    SetRotateVerticalTo(targetH, duration);
    SetCameraDistanceTo(targetD, duration);
}

// Unlike the Set methods, a new stick value replaces the one still fading, so steady input keeps
// the turn going and release lets it run out over 0.3 seconds.
void GameControlRotate::StickRotateHorizontal(float delta) {
    horizontalDelta->fValue = delta;
    horizontalDelta->SetTarget(0.0f);
    horizontalDelta->SetDuration(0.3f, kDecelerate);
    if (delta == 0.0f) horizontalDelta->SetComplete();
}

// Update subtracts this step from the elevation, so a positive delta lowers the camera when
// rotateSensi is positive.
void GameControlRotate::StickRotateVertical(float delta) {
    verticalDelta->fValue = delta;
    verticalDelta->SetTarget(0.0f);
    verticalDelta->SetDuration(0.3f, kDecelerate);
    if (delta == 0.0f) verticalDelta->SetComplete();
}

void GameControlRotate::OnChangeRotateMode() {
    dRotateMode = dRotateMode == ROTATE_MODE_02 ? ROTATE_MODE_01 : ROTATE_MODE_02;
}
