#pragma once
// NPC: a character that is not an enemy. The NPCs of a stage are the VIPs the player keeps alive;
// one can carry a message effect floating above its head.

#include "game/world/Actor.h"

class NPC : public Actor {
public:
    engine::Ref<engine::Transform> attachLeftHand, attachLeftRight;
    engine::Ref<engine::GameObject> headMessageCanvasEffect;  // template
    engine::Vector3 headMessageCanvasEffectOffset{0, 0, 0};
    engine::Ref<engine::GameObject> headMessageCanvasEffectInst;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnTriggerHit(const HitData& hit) override;
    void OnTriggerShot(const engine::RaycastHit& hit) override;
    void OnTriggerMoveCollision(const engine::Collision& collision) override;
    void OnGameStartEvent() override;
    void OnGameEndEvent() override;
    void SetActiveAI(bool b) override;

protected:
    void SetHeadMessageEmission(bool play);
};
