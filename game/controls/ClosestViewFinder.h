#pragma once
// Picks, from a list of views (x: a yaw in degrees), the nearest one turning left or right.

#include "engine/math/Vector.h"

#include <vector>

class ClosestViewFinder {
public:
    // Clockwise: a view exactly at `current` counts as a full turn away.
    static engine::Vector3 FindLeftClosestView(float current, const std::vector<engine::Vector3>& views);
    // Counter-clockwise.
    static engine::Vector3 FindRightClosestView(float current, const std::vector<engine::Vector3>& views);
};
