#include "engine/render/ScenePicker.h"

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace engine {

GameObject* PickSceneObject(Vector2 screenPoint) {
    const Camera* camera = Camera::main();
    if (!camera || !camera->isActiveAndEnabled()) return nullptr;
    RaycastHit hit;
    // No farther than the camera sees: what lies beyond the far plane is not on screen.
    if (!Physics::Raycast(camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0.0f}), hit,
                          camera->farClipPlane))
        return nullptr;
    return hit.collider ? hit.collider->gameObject() : nullptr;
}

}  // namespace engine
