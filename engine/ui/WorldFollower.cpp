/*
 * Projects a world point through a replaceable function and writes the result to the widget's
 * RectTransform, or to its plain Transform if it has none.
 */
#include "engine/ui/WorldFollower.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

WorldFollower::Projection& WorldFollower::projection() {
    // Starts empty, which Follow tests for; callers install a hook by assigning through the
    // reference.
    static Projection p;
    return p;
}

bool WorldFollower::Follow() {
    const Projection& project = projection();
    if (!project) return false;
    Vector3 world = (target ? target->position() : worldPoint) + worldOffset;
    std::optional<Vector3> screen = project(world);
    if (!screen) return false;
    Vector3 p{screen->x, screen->y, keepDepth ? screen->z : 0.0f};
    if (auto* rt = GetComponent<RectTransform>())
        rt->setPosition(p);
    else
        transform()->setPosition(p);
    return true;
}

}  // namespace engine::ui
