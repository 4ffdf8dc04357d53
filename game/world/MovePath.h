#pragma once
// Waypoint walking: the walker turns toward the next waypoint at a limited rate and walks along
// its own forward axis at the speed of the NPC on the same object, keeping its height.
// MovePathAnimation never loops: at the end it plays a final animator state.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

#include <string>
#include <vector>

namespace engine {
class Transform;
}

// The walking shared by both; the two stay unrelated classes, since a character's death stops
// its MovePath but not its MovePathAnimation.
class WaypointWalker : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Transform>> t;  // the waypoints
    float stopDistance = 0.0f;
    float rotationSpeed = 1.0f;  // degrees per second
    int index = 0;
    bool reachedDestination = false;
    engine::Vector3 destination{0, 0, 0};
    engine::Vector3 velocity{0, 0, 0};
    engine::Vector3 lastPostition{0, 0, 0};
    bool isStop = false;

    void Start() override;
    void Update() override;

protected:
    // Past the last waypoint: true when the walker goes on (index set), false when it stops.
    virtual bool OnPastLast() = 0;
};

class MovePath : public WaypointWalker {
public:
    bool loop = true;  // start again at the first waypoint after the last

protected:
    bool OnPastLast() override;
};

class MovePathAnimation : public WaypointWalker {
public:
    std::string animationName;  // played on arrival at the last waypoint

protected:
    bool OnPastLast() override;
};
