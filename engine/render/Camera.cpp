/*
 * Picks the main camera and converts points between world, viewport, pixel and ray form. Cameras
 * add themselves to a shared list on construction and leave it on destruction, which lets main()
 * scan the live ones without walking the scene. The conversions share one model: at depth 1 the
 * view's half-height is tan(fov / 2), its half-width is that times the aspect, and the pose is the
 * transform's position and rotation.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {
// Keeps points on the camera plane finite instead of dividing by zero.
float SafeDepth(float z) { return std::abs(z) < 1e-6f ? (z < 0 ? -1e-6f : 1e-6f) : z; }
}  // namespace

namespace {
// Every camera alive: main() is asked several times a frame, and walking the scene for the tag
// cost more than the rest of the game logic on a crowded stage.
std::vector<Camera*>& Cameras() {
    // Allocated and never freed, so a camera destroyed during static teardown still finds a valid
    // list to leave.
    static auto* list = new std::vector<Camera*>();
    return *list;
}

bool Visible(const GameObject* g) {
    if (!g || g->isTemplate() || !g->activeInHierarchy()) return false;
    // An object queued for destruction still exists, so the whole parent chain is checked and a
    // camera under a queued ancestor no longer counts.
    for (; g; g = g->parent())
        if (g->destroyQueued()) return false;
    return true;
}
}  // namespace

Camera::Camera() { Cameras().push_back(this); }

Camera::~Camera() {
    auto& list = Cameras();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Camera* Camera::main() {
    Camera* only = nullptr;
    int candidates = 0;
    for (Camera* c : Cameras()) {
        const GameObject* g = c->gameObject();
        if (!c->enabled() || !Visible(g) || g->tag() != "MainCamera") continue;
        only = c;
        ++candidates;
    }
    // The list is in construction order, which need not be scene order, so it can answer only when
    // there is no choice to make.
    if (candidates <= 1) return only;
    // Several: the first in scene order, as the tag search finds them.
    for (GameObject* g : GameObject::FindGameObjectsWithTag("MainCamera"))
        if (auto* c = g->GetComponent<Camera>(); c && c->enabled()) return c;
    return nullptr;
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }
float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(std::max(1, pixelHeight()));
}

glm::mat4 Camera::worldToCameraMatrix() const {
    // Scale never affects a view.
    const glm::mat4 pose =
        glm::translate(glm::mat4(1.0f), transform()->position()) * glm::mat4_cast(transform()->rotation());
    return glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 v = Vector3(worldToCameraMatrix() * glm::vec4(world, 1.0f));
    const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float z = SafeDepth(v.z);
    const float nx = v.x / (z * t * aspect());
    const float ny = v.y / (z * t);
    // With a 60 degree field of view t is about 0.577, so a camera-space point (0, 0.577, 1) gives
    // ny = 1 and viewport y = 1, the top edge. The z returned is the true depth, not the guarded
    // one. Behind the camera it is negative and x and y come out mirrored, so test its sign before
    // using them.
    return {0.5f + 0.5f * nx, 0.5f + 0.5f * ny, v.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float nx = screen.x / static_cast<float>(pixelWidth()) * 2.0f - 1.0f;
    const float ny = screen.y / static_cast<float>(pixelHeight()) * 2.0f - 1.0f;
    // The offset from the axis grows with depth, undoing the divide in WorldToViewportPoint. A z
    // of 0 therefore gives the camera's own position for every pixel.
    const Vector3 local{nx * t * aspect() * screen.z, ny * t * screen.z, screen.z};
    return transform()->position() + transform()->rotation() * local;
}

Ray Camera::ViewportPointToRay(const Vector3& vp) const {
    const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    // Keeping z at 1 makes dir * nearClipPlane land exactly on the near plane, even at the screen
    // edges, where a unit vector would fall short.
    const Vector3 dir{(vp.x * 2.0f - 1.0f) * t * aspect(), (vp.y * 2.0f - 1.0f) * t, 1.0f};
    const Quaternion r = transform()->rotation();
    return Ray(transform()->position() + r * (dir * nearClipPlane), r * dir);
}

Ray Camera::ScreenPointToRay(const Vector3& p) const {
    return ViewportPointToRay(
        {p.x / static_cast<float>(pixelWidth()), p.y / static_cast<float>(pixelHeight()), 0.0f});
}

}  // namespace engine
