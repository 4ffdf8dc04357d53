#include "game/controls/Quick2FSwipe.h"

#include "engine/core/GameObject.h"

#include <fmt/format.h>

using namespace engine;

Quick2FSwipe::Quick2FSwipe() {
    sensitivity = 1.0f;
    fingerIndex = -1;
    // Unique in the process and the same in every run, so a replayed run dumps the same state.
    static unsigned next = 0;
    quickActionName = fmt::format("Quick2FSwipe{:07x}", next++);
}

void Quick2FSwipe::OnEnable() {
    if (listener_ == 0) listener_ = Gestures::onSwipe().AddListener([this](const Gesture& g) { OnSwipe(g); });
}

void Quick2FSwipe::OnDisable() {
    if (listener_ != 0) Gestures::onSwipe().RemoveListener(listener_);
    listener_ = 0;
}

void Quick2FSwipe::OnDestroy() { OnDisable(); }

void Quick2FSwipe::OnSwipe(const Gesture& g) {
    if (g.touchCount != 2) return;
    fingerIndex = -1;  // the next gesture of any finger is heard
    const bool overMe = g.pickedObject && g.pickedObject.get() == gameObject();
    if (overMe && !allowSwipeStartOverMe) return;
    on2FSwipeAction.Invoke(g);
    fingerIndex = g.fingerIndex;
}
