/*
 * Registers the gesture behaviours and the touch button with the reflection system, giving each
 * type a name, a base type and its fields by string name.
 */
#include "engine/input/GestureSystem.h"
#include "engine/input/TouchButton.h"
#include "engine/scene/Reflect.h"

namespace engine {

void RegisterInputTypes() {
    Reflect<QuickGesture, Behaviour>("QuickGesture")
        .field("sensitivity", &QuickGesture::sensitivity)
        .field("fingerIndex", &QuickGesture::fingerIndex)
        .field("quickActionName", &QuickGesture::quickActionName)
        .field("enableSimpleAction", &QuickGesture::enableSimpleAction)
        .field("allowOverUIElements", &QuickGesture::allowOverUIElements);
    // Adds no fields of its own; the four gestures below name it as their base in turn.
    Reflect<GestureRecognizer, QuickGesture>("GestureRecognizer");
    Reflect<SwipeGesture, GestureRecognizer>("SwipeGesture");
    Reflect<PinchGesture, GestureRecognizer>("PinchGesture");
    Reflect<TwistGesture, GestureRecognizer>("TwistGesture");
    Reflect<TwoFingerSwipeGesture, GestureRecognizer>("TwoFingerSwipeGesture");
    // Only visibility and area are registered; the three events and the holding finger are not.
    Reflect<TouchButton, Behaviour>("TouchButton")
        .field("visible", &TouchButton::visible)
        .field("areaPosition", &TouchButton::areaPosition)
        .field("areaSize", &TouchButton::areaSize);
}

}  // namespace engine
