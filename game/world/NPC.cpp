/*
 * Passes the character's life cycle and hit events on to Actor and adds a message effect that
 * follows the head on screen. Start makes the effect from its template with emission paused; the
 * game start event and SetActiveAI then switch emission, and LateUpdate places it. Without a
 * template there is no instance, and the effect code returns early.
 */
#include "game/world/NPC.h"

#include "game/world/StageLinks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/UIParticleSystem.h"

using namespace engine;

void NPC::Awake() { Actor::Awake(); }

void NPC::Start() {
    Actor::Start();
    if (!headMessageCanvasEffect) return;
    headMessageCanvasEffectInst = Instantiate(headMessageCanvasEffect.get(), StageLinks::AllwaysVisible());
    SetHeadMessageEmission(false);
}

void NPC::Update() { Actor::Update(); }

void NPC::LateUpdate() {
    Actor::LateUpdate();
    if (!headMessageCanvasEffectInst) return;
    Camera* cam = Camera::main();
    float fovBase = StageLinks::FovBase();
    // The base field of view is a divisor below, so a value of zero or less leaves the effect
    // where it was.
    if (!cam || fovBase <= 0) return;
    // The offset is authored at the base field of view; zooming in shrinks the world on screen.
    float k = cam->fieldOfView / fovBase;
    Transform* anchor = head ? head.get() : transform();
    // With a base of 60 and a current field of view of 15, k is 0.25, so an offset 2 units high
    // becomes 0.5 before the projection to the screen.
    headMessageCanvasEffectInst->transform()->setPosition(
        cam->WorldToScreenPoint(anchor->position() + headMessageCanvasEffectOffset * k));
}

void NPC::OnTriggerHit(const HitData& hit) { Actor::OnTriggerHit(hit); }
void NPC::OnTriggerShot(const RaycastHit& hit) { Actor::OnTriggerShot(hit); }
void NPC::OnTriggerMoveCollision(const Collision& collision) { Actor::OnTriggerMoveCollision(collision); }

void NPC::OnGameStartEvent() {
    Actor::OnGameStartEvent();
    SetHeadMessageEmission(true);
}

void NPC::OnGameEndEvent() { Actor::OnGameEndEvent(); }

void NPC::SetActiveAI(bool b) {
    Actor::SetActiveAI(b);
    SetHeadMessageEmission(b);
}

void NPC::SetHeadMessageEmission(bool play) {
    if (!headMessageCanvasEffectInst) return;
    auto* ps = headMessageCanvasEffectInst->GetComponentInChildren<ui::UIParticleSystem>(true);
    if (!ps) return;
    if (play)
        ps->StartEmission();
    else
        ps->PauseEmission();
}
