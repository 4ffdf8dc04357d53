#pragma once
// Camera: a perspective view along its transform's +z. Screen points are pixels of the current
// screen (Screen::width/height), origin bottom-left, y up; z is the distance along the view axis
// (negative behind the camera). Pure math: works without a window.

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector.h"

#include <glm/mat4x4.hpp>

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor };

class Camera : public Behaviour {
public:
    Camera();
    ~Camera() override;
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    // The sky: a vertical gradient from the horizon up.
    Color skyTopColor{0.32f, 0.55f, 0.9f, 1.0f};
    Color skyHorizonColor{0.82f, 0.9f, 0.98f, 1.0f};

    // The enabled camera on the first active object tagged "MainCamera"; null when none.
    static Camera* main();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    glm::mat4 worldToCameraMatrix() const;
    // To clip space for GL (depth -1..1).
    glm::mat4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // (x, y) pixels and z the distance along the view axis.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // From the near plane through the pixel.
    Ray ScreenPointToRay(const Vector3& pixels) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;
};

}  // namespace engine
