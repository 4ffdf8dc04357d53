/*
 * Moves the rig over the ground and the camera nearer to or farther from it. Start replaces the
 * default limits with the controller's, and the two update methods then turn deltas into clamped
 * positions.
 */
#include "game/controls/GameControlTrans.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/math/Mathf.h"
#include "game/controls/GameController.h"

#include <glm/geometric.hpp>

#include <cmath>

using namespace engine;

void GameControlTrans::Start() {
    mainCamera = GameObject::FindWithTag("MainCamera");
    if (GameController* gc = GetComponent<GameController>()) {
        transSensi = gc->transSensi;
        minCameraDistance = gc->cameraDistance.x;
        maxCameraDistance = gc->cameraDistance.y;
        maxTransDistance = gc->maxTransDistance;
    }
}

void GameControlTrans::UpdateCameraDistance(float delta) {
    if (!mainCamera) return;
    Transform* cam = mainCamera->transform();
    const Vector3 lp = cam->localPosition();
    const float len = glm::length(lp);
    if (len <= 0) return;
    // Scaling the local position keeps its direction: at length 50 with limits 40 to 60, a delta
    // of 20 clamps to 60, a factor of 1.2.
    cam->setLocalPosition(lp * (Mathf::Clamp(len + delta, minCameraDistance, maxCameraDistance) / len));
}

void GameControlTrans::UpdateTranslate(Vector2 trans) {
    Transform* t = transform();
    const float w = static_cast<float>(Screen::width() > 0 ? Screen::width() : 1);
    const float h = static_cast<float>(Screen::height() > 0 ? Screen::height() : 1);
    Vector3 p = t->position();
    p += -t->right() * (trans.x * transSensi * 0.3f / w);
    p += -t->forward() * (trans.y * transSensi * 0.3f / h);
    // Beyond the limit x and z shrink together and y is kept: (24, 32) is 40 out, so a limit of 30
    // gives (18, 24).
    const float flat = std::sqrt(p.x * p.x + p.z * p.z);
    if (flat > maxTransDistance && flat > 0) {
        p.x *= maxTransDistance / flat;
        p.z *= maxTransDistance / flat;
    }
    t->setPosition(p);
}
