#pragma once
// The rig mover: pans the rig on the ground plane and changes the camera distance by deltas.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace engine {
class GameObject;
}

class GameControlTrans : public engine::Behaviour {
public:
    float transSensi = 1.0f;
    float minCameraDistance = 40.0f;
    float maxCameraDistance = 60.0f;
    float maxTransDistance = 30.0f;  // farthest from the world origin on the ground plane
    engine::Ref<engine::GameObject> mainCamera;

    void Start() override;
    void UpdateCameraDistance(float delta);
    void UpdateTranslate(engine::Vector2 trans);
};
