#pragma once
// The two-finger swipe the gesture views subscribe to: the library's swipe, passed on only when
// exactly two fingers move.

#include "engine/input/Gesture.h"

#include <cstdint>

class Quick2FSwipe : public engine::QuickGesture {
public:
    Quick2FSwipe();

    engine::GestureAction on2FSwipeAction;
    bool allowSwipeStartOverMe = true;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Public for tests: what the library's swipe event hands over.
    void OnSwipe(const engine::Gesture& gesture);

private:
    uint64_t listener_ = 0;
};
