#pragma once
// Copies of object trees (templates or live objects). Every reflected field is copied; references
// to objects and components inside the copied tree point to their copies, references outside it
// stay as they are. The copy's hooks run at once when it lands active in a scene.

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <memory>

namespace engine {

class CopyContext;

GameObject* Instantiate(const GameObject* original);
// Under parent, keeping the original's local pose (or its world pose when worldPositionStays).
GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// The same for a component: copies its whole object and returns the copy's matching component.
template <class T>
T* Instantiate(const T* original, Transform* parent = nullptr) {
    if (!original) return nullptr;
    const GameObject* g = original->gameObject();
    GameObject* copy = Instantiate(g, parent);
    return copy ? copy->GetComponent<T>() : nullptr;
}

// A detached deep copy (no scene, no hooks); `ctx` receives the original-to-copy map.
std::unique_ptr<GameObject> CloneDetached(const GameObject& original, CopyContext& ctx);
// Runs the afterLoad hooks of every component in a freshly built tree.
void RunAfterLoad(GameObject& root);

}  // namespace engine
