#pragma once
// The victory finale: the camera flies to the stage's finale spot, turns while the avatar makes a
// quick half-turn to face it, then the avatar drops its weapon and dances the equipped dance.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

#include <functional>

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

class LastDanceManager : public engine::Behaviour {
public:
    inline static engine::Ref<LastDanceManager> Instance;

    float cameraMoveTime = 1.0f;
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::Camera> activeCamera;
    std::function<void()> call;
    // The dance state the finale played, once it did (read by the dump and the tests).
    std::string dancePlayed;

    bool IsLastDance() const { return static_cast<bool>(target); }

    void Awake() override { Instance = this; }
    void OnDestroy() override;

    void Active(engine::GameObject* target, engine::Camera* camera, std::function<void()> call = {});

private:
    engine::Routine DirectMovement();
    engine::Routine RunMovementCamera();
};
