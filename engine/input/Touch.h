#pragma once
// One finger on the screen in this frame. Positions are pixels, origin bottom-left, y up.

#include "engine/math/Vector.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0.0f, 0.0f};
    Vector2 deltaPosition{0.0f, 0.0f};  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

}  // namespace engine
