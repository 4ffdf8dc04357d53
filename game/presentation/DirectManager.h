#pragma once
// The stage's two camera cinematics. The last direct follows the shot that leaves no enemy alive:
// a projectile flies to the farthest character hit while the camera, detached from the rig,
// chases it; characters the shot went through react as it passes them, the first pass slowing
// the chase to a crawl for a second; then the shot's callback runs. The failed direct glides to
// a climber that reached the goal and ends the stage as lost.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/presentation/LastDanceManager.h"
#include "game/world/HitData.h"

#include <functional>
#include <vector>

namespace engine {
class Camera;
class GameObject;
}  // namespace engine
class Actor;
class Enemy;

class DirectManager : public engine::Behaviour {
public:
    inline static engine::Ref<DirectManager> Instance;
    // True exactly while a last direct's actor list is set (polled by everything that holds
    // still meanwhile).
    inline static bool IsLastDirect = false;

    engine::Ref<engine::GameObject> projectilePrefab;
    float cameraMoveTime = 1.5f;
    engine::Ref<engine::Camera> activeCamera;
    HitData hitData;
    std::vector<engine::Ref<Actor>> actors;
    std::function<void(const HitData&)> call;
    float scaleTime = 1.0f;
    bool slowFlag = false;
    // What the last chase did (read by the dump and the tests).
    int slowMotions = 0;
    float chaseFrameTime = 0.0f;  // frame time the last chase lasted

    void Awake() override { Instance = this; }
    void OnDestroy() override;

    void Active(const std::vector<Actor*>& actors, engine::Camera* camera, const HitData& hit,
                const std::function<void(const HitData&)>& onBulletHit);
    void ActiveFailedDirect(engine::Camera* camera, Enemy* target);

    // The chase length in use: `cameraMoveTime`, at most 0.5 s with reduced motion.
    float ChaseTime() const;

private:
    engine::Routine DirectMovement();
    engine::Routine RunMovementCamera(engine::Ref<engine::GameObject> projectile);
    engine::Routine RunScaleTime();
    engine::Routine RunLastFailedDirect(engine::Ref<Enemy> target);
    engine::Routine RunMovementFailedCamera(engine::Ref<Enemy> target, float time);
};
