#pragma once
// Raises touch-button and gesture events from the frame's touches, in the input phase. Register
// it after the InputSystem so it sees this frame's touches (Application does).
//
// Touch buttons go first, then for each kind of gesture the enabled recognisers in the order they
// were enabled, then the library-wide event of that kind. Kinds go swipe, pinch, twist,
// two-finger swipe. A two-finger gesture reports deltas only from the second frame both fingers
// are down, so a finger landing never reads as a jump.

#include "engine/core/World.h"
#include "engine/input/Gesture.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchButton.h"

#include <functional>
#include <vector>

namespace engine {

class GestureSystem final : public FrameSystem {
public:
    // What lies under a screen point when a finger touches down: the topmost UI raycast target
    // (installed by the UI) and the scene object hit (installed by the game). Either may be unset
    // or answer nullptr.
    using Picker = std::function<GameObject*(Vector2 screenPoint)>;
    static void setUiPicker(Picker picker);
    static void setObjectPicker(Picker picker);

    // Pixels of pinch per wheel notch on desktop; 0 turns the wheel pinch off.
    static constexpr float kDefaultWheelPinchPixels = 40.0f;
    static float wheelPinchPixels;
    // Whether a right-button drag stands in for a two-finger swipe; a game that gives the right
    // button its own meaning turns it off.
    static bool rightDragSwipe;

    void onInput() override;
    void onReset() override;

private:
    struct FingerStart {
        int fingerId;
        Vector2 position;
        Ref<GameObject> ui, object;
    };
    void track(const std::vector<Touch>& touches);
    void buttons(const std::vector<Touch>& touches);
    void fingerGestures(const std::vector<Touch>& touches);
    void desktopGestures(size_t fingers);
    Gesture base(GestureKind kind, const FingerStart& first) const;
    const FingerStart* startOf(int fingerId) const;
    void raise(const Gesture& g);

    std::vector<FingerStart> starts_;
    std::vector<Ref<GestureRecognizer>> recognizerScratch_;
    std::vector<Ref<TouchButton>> buttonScratch_;
    Vector2 lastMouse_{0.0f, 0.0f};
    FingerStart rightDrag_{-1, {0.0f, 0.0f}, nullptr, nullptr};
};

// Registers the gesture components and TouchButton for scene files.
void RegisterInputTypes();

}  // namespace engine
