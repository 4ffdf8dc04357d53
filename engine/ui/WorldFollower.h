#pragma once
// Keeps a widget over a point of the 3D world: every LateUpdate its position becomes the
// point's screen position through the main camera. The camera lives in engine/render, which
// installs the projection hook; without a hook (headless tests, no camera) nothing moves.
// A point the hook cannot project (behind the camera) leaves the widget where it was.

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <functional>
#include <optional>

namespace engine::ui {

class WorldFollower final : public Behaviour {
public:
    // World point to screen pixels (x, y) and depth (z); nullopt when it cannot be seen.
    using Projection = std::function<std::optional<Vector3>(Vector3 world)>;
    static Projection& projection();

    Ref<Transform> target;
    Vector3 worldOffset{0.0f, 0.0f, 0.0f};
    Vector3 worldPoint{0.0f, 0.0f, 0.0f};  // used when there is no target
    bool keepDepth = false;                // keep the camera depth as z (else z = 0)

    // Moves the widget now; false when the point could not be projected.
    bool Follow();
    void LateUpdate() override { Follow(); }
};

}  // namespace engine::ui
