#pragma once
// The decisive-shot cinematic. Until it is built it never runs: `Active` hands the bullet to its
// callback at once, so the shot still lands.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/world/HitData.h"

#include <functional>
#include <vector>

namespace engine {
class Camera;
}
class Actor;
class Enemy;

class DirectManager : public engine::Behaviour {
public:
    inline static engine::Ref<DirectManager> Instance;
    // True while the cinematic runs.
    inline static bool IsLastDirect = false;

    void Awake() override { Instance = this; }
    void OnDestroy() override { IsLastDirect = false; }

    void Active(const std::vector<Actor*>& actors, engine::Camera* camera, const HitData& hit,
                const std::function<void(const HitData&)>& onBulletHit);
    // A climber reached the goal with nothing left to defend. Until the cinematic is built it
    // goes straight to its end: the stage is lost.
    void ActiveFailedDirect(engine::Camera* camera, Enemy* target);
};

// The victory dance. Until it is built it ends as soon as it starts.
class LastDanceManager : public engine::Behaviour {
public:
    inline static engine::Ref<LastDanceManager> Instance;
    bool IsLastDance = false;

    void Awake() override { Instance = this; }
    void Active(engine::GameObject*, engine::Camera*, engine::Transform*) { IsLastDance = false; }
};
