#pragma once
// Collider: a shape taking part in physics. Without a Rigidbody among its parents it is scenery;
// scenery moved through its Transform becomes a kinematic collider (it then raises trigger
// entries, see PhysicsWorld.h for the contact rules). Solid colliders under a Rigidbody form that
// body's compound shape; triggers and mesh colliders always stay separate objects that follow
// their Transform (attachedRigidbody still names the body). World scale (lossyScale) applies.

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector.h"

#include <memory>

class btCollisionObject;
class btCollisionShape;

namespace engine {

class Rigidbody;
struct RaycastHit;

enum class ColliderKind { Box, Sphere, Capsule, Mesh };

class Collider : public Behaviour {
public:
    ~Collider() override;

    virtual ColliderKind kind() const = 0;
    bool isBox() const { return kind() == ColliderKind::Box; }
    bool isSphere() const { return kind() == ColliderKind::Sphere; }
    bool isCapsule() const { return kind() == ColliderKind::Capsule; }
    bool isMesh() const { return kind() == ColliderKind::Mesh; }

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);

    // Local offset of the shape in the object's frame (mesh colliders have none).
    Vector3 center() const { return center_; }
    void setCenter(const Vector3& c);

    // World axis-aligned bounds at the Transform's current pose (empty at the object's position
    // for an empty mesh).
    Bounds bounds() const;
    // The body this collider moves with, or null for scenery.
    Rigidbody* attachedRigidbody() const;

    // Ray test against this collider alone, whatever its layer, trigger flag or enabled state.
    // maxDistance <= 0 tests nothing; unlimited lengths are clamped like Physics::Raycast.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Collider();
    // The shape for the given world scale, centre not applied. Null (with an error logged by the
    // caller) only for shapes that cannot be built, e.g. a mesh with no triangles.
    virtual std::unique_ptr<btCollisionShape> createShape(const Vector3& scale) const = 0;
    // Size parameters changed: the world rebuilds the shape before the next step or query.
    void shapeChanged();

private:
    friend class PhysicsWorld;

    // World pose of the shape: the Transform's pose with the scaled centre applied.
    void worldPose(Vector3& position, Quaternion& rotation, Vector3& scale) const;

    Vector3 center_{0, 0, 0};
    bool isTrigger_ = false;

    // --- owned and managed by PhysicsWorld ---
    // What the per-frame push reads, next to the centre.
    int childIndex_ = -1;
    // The pose last pushed to Bullet (world for separate objects, body-relative in a compound).
    Vector3 cachedPos_{0, 0, 0};
    Quaternion cachedRot_{1, 0, 0, 0};
    Vector3 cachedScale_{0, 0, 0};
    bool registered_ = false;
    bool moved_ = false;         // scenery that was moved through its Transform
    Rigidbody* body_ = nullptr;  // the body whose compound holds this collider
    Rigidbody* attached_ = nullptr;
    size_t slot_ = 0;            // index in the world's list
    size_t standaloneSlot_ = 0;  // index in the world's list of separate objects, while inWorld_
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // when not part of a compound
    bool inWorld_ = false;
    int group_ = 0;
    bool heard_ = false;  // a receiver of its events listens for trigger events
};

}  // namespace engine
