#pragma once
// The tutorial markers of the very first stage: one marker per enemy flies from the middle of
// the screen to the enemy and vanishes half a second after it arrives. Five are prepared, one
// per enemy; a stage with more enemies marks its first five.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class GameObject;
}
class Enemy;

class SimpleTargetIndicator : public engine::Behaviour {
public:
    static constexpr int kMarkers = 5;
    struct TargetObject {
        engine::Ref<engine::GameObject> obj;
        bool remove = false;
        engine::Ref<Enemy> target;
    };

    engine::Ref<engine::GameObject> aimPrefab;
    std::vector<engine::Ref<engine::GameObject>> insts;
    std::vector<TargetObject> aimInsts;
    int targetsStarted = 0;  // markers sent by the last StartTargeting

    void Start() override;
    void Update() override;
    void StartTargeting(const std::vector<Enemy*>& enemies);
    void RemoveAll();

private:
    void Prepare();
    bool prepared_ = false;
};
