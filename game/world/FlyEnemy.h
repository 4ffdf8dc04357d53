#pragma once
// FlyEnemy: flies along a chain of cubic Bezier routes (the first four children of each route are
// its control points) and now and then turns to the player and launches a projectile at the view.

#include "game/world/Enemy.h"

class FlyEnemy : public Enemy {
public:
    std::vector<engine::Ref<engine::Transform>> routes;
    int routeToGo = 0;
    float tParam = 0.0f;
    bool coroutineAllowed = true;
    bool isAttack = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnTriggerHit(const HitData& hit) override;
    void OnTriggerShot(const engine::RaycastHit& hit) override;
    void OnTriggerMoveCollision(const engine::Collision& collision) override;
    void OnDead(bool gameRuleChecked) override;
    void OnGameStartEvent() override;
    void OnGameEndEvent() override;

    // The point at t on the cubic Bezier curve p0..p3.
    static engine::Vector3 Bezier(const engine::Vector3& p0, const engine::Vector3& p1,
                                  const engine::Vector3& p2, const engine::Vector3& p3, float t);

protected:
    engine::Routine GoByTheRoute(int routeNumber);
    engine::Routine RunFlyAttack();
};
