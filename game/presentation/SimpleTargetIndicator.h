#pragma once
// The tutorial markers that fly to each enemy on the very first stage. Until the markers exist
// it only remembers how many it was asked to show.

#include "engine/core/Component.h"

#include <vector>

class Enemy;

class SimpleTargetIndicator : public engine::Behaviour {
public:
    int targetsStarted = 0;
    void StartTargeting(const std::vector<Enemy*>& enemies) { targetsStarted = static_cast<int>(enemies.size()); }
    void RemoveAll() {}
};
