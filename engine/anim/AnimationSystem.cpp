/*
 * Keeps the list of enabled animators and steps them one after another in the order they were
 * added. While a pass runs, removing one only nulls its entry, so the loop's index stays valid,
 * and the pass squeezes out the holes when it ends. An exception thrown by one animator is logged
 * and the rest still step.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

AnimationSystem& AnimationSystem::instance() {
    // Never freed: animators may leave while other statics are torn down at exit.
    static AnimationSystem* system = new AnimationSystem();
    return *system;
}

void AnimationSystem::install() { World::instance().addSystem(&instance()); }

void AnimationSystem::add(Animator& a) {
    if (std::find(animators_.begin(), animators_.end(), &a) == animators_.end()) animators_.push_back(&a);
}

void AnimationSystem::remove(Animator& a) {
    auto it = std::find(animators_.begin(), animators_.end(), &a);
    if (it == animators_.end()) return;
    if (iterating_) {
        *it = nullptr;
        // Counted so that animatorCount is right even when a handler asks during the pass.
        ++holes_;
    } else {
        animators_.erase(it);
    }
}

size_t AnimationSystem::animatorCount() const { return animators_.size() - holes_; }

void AnimationSystem::update(float deltaTime) {
    iterating_ = true;
    // Index loop: an event handler may enable more animators (appended) or disable any.
    for (size_t i = 0; i < animators_.size(); ++i) {
        Animator* a = animators_[i];
        if (!a) continue;
        try {
            a->Advance(deltaTime);
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
    iterating_ = false;
    if (holes_) {
        std::erase(animators_, nullptr);
        holes_ = 0;
    }
}

void AnimationSystem::onAnimate() { update(Time::deltaTime()); }

void AnimationSystem::onReset() {
    // Drops the pointers without touching the animators.
    animators_.clear();
    holes_ = 0;
}

}  // namespace engine
