#pragma once
// Rigidbody: puts its object under the physics simulation. The solid colliders on its object and
// on children without their own body form its shape; the body's origin (and centre of mass) is
// the Transform's position. Mass, drag, gravity, kinematic flag and constraints may change at any
// time; the change applies before the next step.

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <memory>
#include <vector>

class btRigidBody;
class btCompoundShape;

namespace engine {

class Collider;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Freezing is along world axes.
enum RigidbodyConstraints : uint32_t {
    kConstraintsNone = 0,
    kFreezePositionX = 1u << 1,
    kFreezePositionY = 1u << 2,
    kFreezePositionZ = 1u << 3,
    kFreezeRotationX = 1u << 4,
    kFreezeRotationY = 1u << 5,
    kFreezeRotationZ = 1u << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float mass);  // must be > 0 (logged and ignored otherwise)
    // Linear and angular drag: each step multiplies the velocity by 1 / (1 + dt * drag).
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    // A kinematic body is moved only through its Transform (or MovePosition/MoveRotation) and
    // pushes dynamic bodies; it takes no forces.
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool kinematic);
    uint32_t constraints() const { return constraints_; }
    void setConstraints(uint32_t constraints);

    Vector3 velocity() const;
    void setVelocity(const Vector3& v);
    Vector3 angularVelocity() const;  // radians per second, world axes
    void setAngularVelocity(const Vector3& w);

    // Force and Acceleration act during the next step; Impulse and VelocityChange change the
    // velocity at once. Ignored on kinematic bodies.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // A push away from `position` along the line to the body's position, scaled by
    // 1 - distance / radius (nothing at or beyond the radius; radius 0 means no falloff).
    // upwardsModifier lowers the centre by that much, which tilts the push upwards.
    void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    // Sets the pose through the Transform; on a kinematic body the next step turns the move into
    // a velocity, so dynamic bodies in the way get pushed.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    void changed();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    uint32_t constraints_ = kConstraintsNone;

    // --- owned and managed by PhysicsWorld ---
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::vector<Collider*> colliders_;  // compound children, in child order
    bool registered_ = false;
    size_t slot_ = 0;
    bool inWorld_ = false;
    bool wasKinematic_ = false;
    bool heard_ = false;  // a receiver of one of its colliders' events listens for trigger events
    Vector3 cachedPos_{0, 0, 0};
    Quaternion cachedRot_{1, 0, 0, 0};
    Vector3 cachedScale_{1, 1, 1};
    Vector3 stepStartVelocity_{0, 0, 0};
};

}  // namespace engine
