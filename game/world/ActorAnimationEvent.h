#pragma once
// Sits on a character's model and turns the attack clips' animation events into damage (to the
// HP box and the castle target) or into a projectile sent at the player's view.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/world/Actor.h"

class ActorAnimationEvent : public engine::Behaviour {
public:
    engine::Ref<Actor> owner;

    void OnActorAttack();
    void OnFlyProjectileAttack();
};
