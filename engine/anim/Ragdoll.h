#pragma once
// Ragdoll: rigid bodies and joints generated from the humanoid bones below its object (hips,
// spine, head, upper and lower arms, thighs, calves). Each body's collider is the one on the
// bone's child "<bone>.collider" when the file authors it, or else a generated capsule (a sphere
// for the head) sized from the bone lengths on such a child; capsules and spheres, since a shot
// passes through them and stops at boxes. Each body but the hips has a cone-twist Joint to its
// nearest ancestor body, anchored at the bone. The bodies start kinematic, so the animation moves them.
//
// SetActive(true) releases them (dynamic, gravity on) and disables the Animator on this object;
// SetActive(false) gives every body back the flags it had before and enables the Animator. The
// game may also switch `rigidbodys` itself.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <vector>

namespace engine {

class Rigidbody;

class Ragdoll : public Behaviour {
public:
    std::vector<Ref<Rigidbody>> rigidbodys;
    float totalMass = 60;  // kg, shared out over the bodies by the usual proportions

    void Awake() override;  // Build()
    // Fills `rigidbodys` with the ragdoll's bodies in a fixed order (hips first), generating the
    // bodies, colliders and joints the bones do not carry yet: a file may author the Rigidbody
    // and the "<bone>.collider" of any bone, and building twice adds nothing. False (with a
    // warning) when there are no hips.
    bool Build();

    void SetActive(bool active);
    bool isActive() const { return active_; }

private:
    struct Saved {
        bool kinematic;
        bool gravity;
        uint32_t constraints;
    };
    bool active_ = false;
    std::vector<Saved> saved_;
};

}  // namespace engine
