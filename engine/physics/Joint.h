#pragma once
// Joint: ties the Rigidbody on its own object to `connectedBody` (a cone-twist or a hinge on
// Bullet). The anchor is the own object's origin; the frames are taken from the poses both bodies
// have when the joint is first built, so that pose is the joint's rest pose. Axes are in the own
// object's local frame: `axis` is the twist axis of a cone-twist and the axis of a hinge.
//
// The constraint lives while both bodies are in the physics world and the joint is enabled; it is
// checked before every fixed step, so destroying either body (or its object) never leaves Bullet
// holding a freed body.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

#include <memory>

class btTypedConstraint;
class btRigidBody;

namespace engine {

class Rigidbody;

enum class JointKind { ConeTwist, Hinge };

class Joint : public Behaviour {
public:
    Joint();
    ~Joint() override;

    JointKind kind() const { return kind_; }
    Ref<Rigidbody> connectedBody() const { return connected_; }
    Vector3 axis() const { return axis_; }
    // Degrees. Cone-twist: swing about the two axes across `axis`, twist about it (each a
    // half-span). Hinge: the lower and upper angle.
    float swing1() const { return swing1_; }
    float swing2() const { return swing2_; }
    float twist() const { return twist_; }
    float lowAngle() const { return low_; }
    float highAngle() const { return high_; }

    // Each setter rebuilds the constraint at the bodies' current poses.
    void SetConeTwist(Rigidbody* connected, const Vector3& axis, float swing1, float swing2, float twist);
    void SetHinge(Rigidbody* connected, const Vector3& axis, float low, float high);

    // True while Bullet holds the constraint.
    bool isBuilt() const { return constraint_ != nullptr; }

    void OnEnable() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void build();
    void release();

    JointKind kind_ = JointKind::ConeTwist;
    Ref<Rigidbody> own_, connected_;
    Vector3 axis_{1, 0, 0};
    float swing1_ = 30, swing2_ = 30, twist_ = 20, low_ = -90, high_ = 0;
    std::unique_ptr<btTypedConstraint> constraint_;
    btRigidBody* btOwn_ = nullptr;
    btRigidBody* btConnected_ = nullptr;
};

}  // namespace engine
