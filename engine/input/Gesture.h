#pragma once
// The gesture recognisers the game's views subscribe to. Each recogniser is a component (usually
// on the camera rig) whose event is raised in the input phase of every frame its gesture moves,
// while the component is enabled on an active object. The same gestures are also raised on the
// library-wide events in `Gestures`, which any code can subscribe to.
//
// What is recognised, from the touches of the frame (Input::touches(); the mouse is finger 0):
//   swipe             any number of fingers moving: `position` is their centre, `deltaPosition`
//                     how far that centre moved this frame (px, y up), `touchCount` the fingers;
//   pinch             exactly two fingers: `deltaPinch` is the change of their distance this frame
//                     in px, positive when they spread; on desktop the mouse wheel also pinches
//                     (GestureSystem::wheelPinchPixels per notch, away from the user spreads);
//   twist             exactly two fingers: `deltaTwist` the change of the angle between them in
//                     degrees, counter-clockwise positive;
//   two-finger swipe  exactly two fingers whose centre moved; on desktop, dragging with the right
//                     mouse button stands in for it.
// A gesture's first finger is the one that touched first; `fingerIndex` is its id, and
// `pickedUIElement` / `pickedObject` are what was under it when it touched down (through the
// pickers the UI and the game install in GestureSystem).

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/GestureEvent.h"
#include "engine/math/Vector.h"

#include <string>

namespace engine {

class GameObject;

enum class GestureKind { Swipe, Pinch, Twist, TwoFingerSwipe };

struct Gesture {
    GestureKind kind = GestureKind::Swipe;
    Vector2 position{0.0f, 0.0f};       // centre of the fingers (px, origin bottom-left)
    Vector2 startPosition{0.0f, 0.0f};  // where the first finger touched down
    Vector2 deltaPosition{0.0f, 0.0f};  // movement of the centre this frame, times sensitivity
    float deltaPinch = 0.0f;            // px this frame, positive spreading, times sensitivity
    float deltaTwist = 0.0f;            // degrees this frame, counter-clockwise positive
    float twoFingerDistance = 0.0f;     // px between the two fingers (two-finger gestures)
    int fingerIndex = -1;
    int touchCount = 0;
    bool isOverUIElement = false;
    Ref<GameObject> pickedUIElement;
    Ref<GameObject> pickedObject;
};

using GestureAction = GestureEvent<const Gesture&>;

// The library-wide events (raised after the components' events of the same gesture).
struct Gestures {
    static GestureAction& onSwipe();
    static GestureAction& onPinch();
    static GestureAction& onTwist();
    static GestureAction& onTwoFingerSwipe();
    static void RemoveAllListeners();
};

// Settings shared by the gesture components; the game derives its own quick gestures from it.
class QuickGesture : public Behaviour {
public:
    float sensitivity = 1.0f;  // scales the deltas handed to listeners
    int fingerIndex = -1;      // only gestures whose first finger has this id; -1 any
    std::string quickActionName;
    bool enableSimpleAction = false;  // carried for the game's gestures
    bool allowOverUIElements = true;  // false: gestures that started on UI are not reported

    // Whether this component hears the gesture, and the gesture as its listeners see it.
    bool accepts(const Gesture& g) const;
    Gesture scaled(const Gesture& g) const;
};

// The components, one per kind. Their event is raised with the gesture scaled by sensitivity.
class GestureRecognizer : public QuickGesture {
public:
    GestureAction onGesture;
    virtual GestureKind kind() const = 0;
    void OnEnable() override;
    void OnDisable() override;
};

class SwipeGesture final : public GestureRecognizer {
public:
    SwipeGesture() { quickActionName = "QuickSwipe"; }
    GestureKind kind() const override { return GestureKind::Swipe; }
};
class PinchGesture final : public GestureRecognizer {
public:
    PinchGesture() { quickActionName = "QuickPinch"; }
    GestureKind kind() const override { return GestureKind::Pinch; }
};
class TwistGesture final : public GestureRecognizer {
public:
    TwistGesture() { quickActionName = "QuickTwist"; }
    GestureKind kind() const override { return GestureKind::Twist; }
};
class TwoFingerSwipeGesture final : public GestureRecognizer {
public:
    TwoFingerSwipeGesture() { quickActionName = "QuickTwoFingerSwipe"; }
    GestureKind kind() const override { return GestureKind::TwoFingerSwipe; }
};

}  // namespace engine
