/*
 * Describes the 2D and 3D colliders and the rigid body to the reflection registry as named, typed
 * properties. Each property pairs a getter with a setter lambda, so a reflected write goes through
 * the same setter that code calls. Collider and Collider2D come before the types that name them as
 * base and carry the properties their shapes share. The strings are the lookup names, so renaming
 * one breaks data that uses it.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Reflect.h"

namespace engine {

void RegisterPhysicsTypes() {
    // isTrigger does more than mute contact response: PhysicsWorld keeps a trigger out of its
    // body's compound and gives it a collision object of its own.
    Reflect<Collider, Behaviour>("Collider")
        .property<bool>(
            "isTrigger", [](const Collider& c) { return c.isTrigger(); },
            [](Collider& c, const bool& v) { c.setIsTrigger(v); })
        .property<Vector3>(
            "center", [](const Collider& c) { return c.center(); },
            [](Collider& c, const Vector3& v) { c.setCenter(v); });
    // The Transform's scale is not part of size; PhysicsWorld hands it separately to createShape.
    Reflect<BoxCollider, Collider>("BoxCollider")
        .property<Vector3>(
            "size", [](const BoxCollider& c) { return c.size(); },
            [](BoxCollider& c, const Vector3& v) { c.setSize(v); });
    Reflect<SphereCollider, Collider>("SphereCollider")
        .property<float>(
            "radius", [](const SphereCollider& c) { return c.radius(); },
            [](SphereCollider& c, const float& v) { c.setRadius(v); });
    // direction travels as a plain int and reaches setDirection unchanged, so any range rule
    // belongs in that setter.
    Reflect<CapsuleCollider, Collider>("CapsuleCollider")
        .property<float>(
            "radius", [](const CapsuleCollider& c) { return c.radius(); },
            [](CapsuleCollider& c, const float& v) { c.setRadius(v); })
        .property<float>(
            "height", [](const CapsuleCollider& c) { return c.height(); },
            [](CapsuleCollider& c, const float& v) { c.setHeight(v); })
        .property<int>(
            "direction", [](const CapsuleCollider& c) { return c.direction(); },
            [](CapsuleCollider& c, const int& v) { c.setDirection(v); });
    // The 2D base names its shift "offset" and uses a Vector2, where the 3D base has "center" and
    // a Vector3.
    Reflect<Collider2D, Behaviour>("Collider2D")
        .property<bool>(
            "isTrigger", [](const Collider2D& c) { return c.isTrigger(); },
            [](Collider2D& c, const bool& v) { c.setIsTrigger(v); })
        .property<Vector2>(
            "offset", [](const Collider2D& c) { return c.offset(); },
            [](Collider2D& c, const Vector2& v) { c.setOffset(v); });
    Reflect<BoxCollider2D, Collider2D>("BoxCollider2D")
        .property<Vector2>(
            "size", [](const BoxCollider2D& c) { return c.size(); },
            [](BoxCollider2D& c, const Vector2& v) { c.setSize(v); });
    Reflect<CircleCollider2D, Collider2D>("CircleCollider2D")
        .property<float>(
            "radius", [](const CircleCollider2D& c) { return c.radius(); },
            [](CircleCollider2D& c, const float& v) { c.setRadius(v); });
    // Drag divides velocity by 1 + dt * drag before each step: drag 2 at dt 0.02 divides by 1.04.
    // constraints is a bit mask stored as an int, and the casts keep its bits: -1 becomes
    // 0xffffffff, which freezes all six axes. A kinematic body has zero mass in Bullet, and the
    // mass set here counts again once it turns dynamic.
    Reflect<Rigidbody>("Rigidbody")
        .property<float>(
            "mass", [](const Rigidbody& b) { return b.mass(); },
            [](Rigidbody& b, const float& v) { b.setMass(v); })
        .property<float>(
            "drag", [](const Rigidbody& b) { return b.drag(); },
            [](Rigidbody& b, const float& v) { b.setDrag(v); })
        .property<float>(
            "angularDrag", [](const Rigidbody& b) { return b.angularDrag(); },
            [](Rigidbody& b, const float& v) { b.setAngularDrag(v); })
        .property<bool>(
            "useGravity", [](const Rigidbody& b) { return b.useGravity(); },
            [](Rigidbody& b, const bool& v) { b.setUseGravity(v); })
        .property<bool>(
            "isKinematic", [](const Rigidbody& b) { return b.isKinematic(); },
            [](Rigidbody& b, const bool& v) { b.setIsKinematic(v); })
        .property<int>(
            "constraints", [](const Rigidbody& b) { return static_cast<int>(b.constraints()); },
            [](Rigidbody& b, const int& v) { b.setConstraints(static_cast<uint32_t>(v)); });
}

}  // namespace engine
