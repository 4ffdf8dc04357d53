#pragma once
// Ragdoll: rigid bodies and joints generated from the humanoid bones below its object (hips,
// spine, head, upper and lower arms, thighs, calves). Capsules (a box for the hips and the
// spine) are sized from the bone lengths and hang on a child object "<bone>.collider" of each
// bone; each body but the hips has a cone-twist Joint to its nearest ancestor body, anchored at
// the bone. The bodies start kinematic, so the animation moves them.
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

    // Builds the bodies when `rigidbodys` is still empty (a scene file may list its own).
    void Awake() override;
    // Generates bodies, colliders and joints; false (with a warning) when there are no hips.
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
