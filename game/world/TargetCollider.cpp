/*
 * Enrols a character's sphere with the target tracker at Start, moves it with the animated body in
 * Update, and withdraws it through the actor's death event.
 */
#include "game/world/TargetCollider.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "game/world/Actor.h"
#include "game/world/StageLinks.h"
#include "game/world/TargetProgress.h"

using namespace engine;

void TargetCollider::Start() {
    // The callback tests this reference when it runs, since the collider may be gone before the
    // actor dies.
    Ref<TargetCollider> self = this;
    if (Actor* actor = GetComponentInParent<Actor>())
        actor->AddDeadEvent(this, [self] {
            if (!self) return;
            if (TargetProgress* tp = StageLinks::TargetTracking())
                tp->RemoveTargetCollider(self->GetComponent<SphereCollider>());
        });
    Transform* parent = transform()->parent();
    // With an animator on the parent itself, no other one is looked up here.
    if (parent && !parent->gameObject()->GetComponent<Animator>()) {
        animatorObject = parent->gameObject()->GetComponentInChildren<Animator>(true);
        if (animatorObject) animatorObject->logWarnings = false;
    }
    SphereCollider* sphere = GetComponent<SphereCollider>();
    if (sphere) {
        // The authored radius is the fixed base for the tracker's weapon scaling, so repeated
        // scaling does not compound.
        colliderCenter = sphere->center();
        colliderRadius = sphere->radius();
    }
    if (TargetProgress* tp = StageLinks::TargetTracking(); tp && sphere) tp->AddTargetCollider(sphere);
}

void TargetCollider::Update() {
    if (updateAnimation && animatorObject) transform()->setPosition(animatorObject->bodyPosition());
}
