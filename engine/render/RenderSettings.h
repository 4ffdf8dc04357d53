#pragma once
// Scene-wide lighting values the renderer reads each frame. A Light sets them when enabled, and
// game code may change them at any time.

#include "engine/math/Color.h"

namespace engine {

class RenderSettings {
public:
    static Color ambientLight;
    static bool fog;
    static Color fogColor;
    static float fogStartDistance;
    static float fogEndDistance;
    // Blob shadows lie on this height (the stages' ground is flat).
    static float shadowGroundHeight;
    static void reset();
};

}  // namespace engine
