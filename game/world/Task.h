#pragma once
// Scripted behaviour of a character, set up in the stage scene on the character's own object.
// The stage controller calls OnStart() when the character enters play; each kind then runs its
// routine on its own component: climb a wall, throw at the player, duck and pop up, or glide
// down under a parachute.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

#include <string_view>

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

class Enemy;

class Task : public engine::Behaviour {
public:
    virtual void OnStart() = 0;

    // The character: the Enemy on this object or among its children.
    Enemy* Character() const;
    // The first animator among the children.
    engine::Animator* Animator() const;

    // The length of the controller's clip called `name`; the last of that name wins, 0 when none.
    static float ClipLength(const engine::Animator* animator, std::string_view name);
};

// The wall climber: screams, starts up the ladder with root motion, then turns to face the wall
// and climbs; the enemy's own update raises it until the goal trigger stands it up.
class TaskType001 : public Task {
public:
    float zombieScreamTime = 0.0f;
    float startClimbingLadderTime = 0.0f;

    void OnStart() override;

private:
    engine::Routine Run();
};

// The thrower: keeps throwing copies of a template at the player's view.
class TaskType002 : public Task {
public:
    float throwAniTime = 0.0f;
    float throwDelayTime = 0.0f;
    engine::Ref<engine::GameObject> throwPrefab;  // template carrying the throw simulation

    void OnStart() override;

private:
    engine::Routine Run();
};

// Duck behind cover and pop up again; the character is exposed only while standing.
class TaskType003 : public Task {
public:
    float standingToCrouchedAniTime = 0.0f;
    float crouchToStandingAniTime = 0.0f;
    float delayTime = 0.0f;

    void OnStart() override;

private:
    engine::Routine Run();
};

// The parachutist: glides forward and down at constant speeds, swaying in pitch and roll.
class TaskType004 : public Task {
public:
    float speed = 1.0f;
    float angle = 0.0f;
    float gravity = -9.8f;                                 // a vertical speed, not an acceleration
    float verticalAngle = 0.0f, verticalSpeed = 0.0f;      // pitch sway: degrees, radians per second
    float horizontalAngle = 0.0f, horizontalSpeed = 0.0f;  // roll sway
    engine::Ref<engine::GameObject> parachute;

    void OnStart() override;

private:
    engine::Routine Run();
};
