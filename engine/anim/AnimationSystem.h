#pragma once
// AnimationSystem: the FrameSystem that steps every enabled Animator on an active object, in the
// order they were enabled, in the animate phase (after Update and the normal tweens, before
// LateUpdate), by Time::deltaTime (so timeScale 0 freezes them).

#include "engine/core/World.h"

#include <vector>

namespace engine {

class Animator;

class AnimationSystem final : public FrameSystem {
public:
    static AnimationSystem& instance();
    // Registers the system with the World once; later calls do nothing.
    static void install();

    // Steps every animator by `deltaTime` seconds of game time (tests, tools).
    void update(float deltaTime);
    size_t animatorCount() const;

    void onAnimate() override;
    void onReset() override;

    // --- for Animator ---
    void add(Animator& a);
    void remove(Animator& a);

private:
    AnimationSystem() = default;
    std::vector<Animator*> animators_;  // null where one left during a pass
    bool iterating_ = false;
    size_t holes_ = 0;
};

}  // namespace engine
