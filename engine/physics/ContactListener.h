#pragma once
// A plain C++ way to receive contacts: a component that also derives from ContactListener gets
// these calls on its object (and on the object of the rigid body the collider belongs to).
// The named messages "OnCollisionEnter" etc. are sent as well for reflection-registered handlers.

namespace engine {

class Collider;
class Collider2D;
struct Collision;

class ContactListener {
public:
    virtual ~ContactListener() = default;
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}
};

}  // namespace engine
