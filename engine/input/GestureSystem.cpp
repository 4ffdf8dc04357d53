/*
 * Turns the frame's touches into touch-button events and into swipe, pinch, twist and two-finger
 * swipe gestures. The lists of enabled recognisers and buttons, the pickers and the library-wide
 * events are statics shared by the whole program, while the system object remembers where each
 * finger landed. In onInput, track has to run before the gestures, which look up the landing
 * records, and ended fingers are forgotten last. A gesture is filled in by base and sent out by
 * raise, first to the components and then to the library-wide event.
 */
#include "engine/input/GestureSystem.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/TouchButton.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool Ending(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

GestureSystem::Picker& UiPicker() {
    static GestureSystem::Picker p;
    return p;
}
GestureSystem::Picker& ObjectPicker() {
    static GestureSystem::Picker p;
    return p;
}
TouchButton::AreaResolver& AreaResolverFn() {
    static TouchButton::AreaResolver r;
    return r;
}

// Enabled components, in the order they were enabled. Refs, so a listener that destroys one
// while the system walks the list is harmless.
std::vector<Ref<GestureRecognizer>>& Recognizers() {
    static std::vector<Ref<GestureRecognizer>> v;
    return v;
}
std::vector<Ref<TouchButton>>& Buttons() {
    static std::vector<Ref<TouchButton>> v;
    return v;
}

// Also drops references whose object is gone, so dead entries leave whenever a component of that
// list is enabled or disabled.
template <class T>
void Unlist(std::vector<Ref<T>>& list, const T* item) {
    std::erase_if(list, [&](const Ref<T>& r) { return r.get() == item || !r; });
}

GameObject* Pick(const GestureSystem::Picker& picker, Vector2 at) { return picker ? picker(at) : nullptr; }

// Signed angle from a to b in degrees, in (-180, 180].
float AngleBetween(Vector2 a, Vector2 b) {
    const float ra = std::atan2(a.y, a.x), rb = std::atan2(b.y, b.x);
    // The raw difference can be almost a full turn: from 170 to -170 degrees it is -340, which the
    // loops bring to 20, the short way round.
    float d = (rb - ra) * 57.29577951308232f;
    while (d > 180.0f) d -= 360.0f;
    while (d <= -180.0f) d += 360.0f;
    return d;
}

}  // namespace

// --- library-wide events ---------------------------------------------------------------------

GestureAction& Gestures::onSwipe() {
    static GestureAction e;
    return e;
}
GestureAction& Gestures::onPinch() {
    static GestureAction e;
    return e;
}
GestureAction& Gestures::onTwist() {
    static GestureAction e;
    return e;
}
GestureAction& Gestures::onTwoFingerSwipe() {
    static GestureAction e;
    return e;
}
void Gestures::RemoveAllListeners() {
    onSwipe().RemoveAllListeners();
    onPinch().RemoveAllListeners();
    onTwist().RemoveAllListeners();
    onTwoFingerSwipe().RemoveAllListeners();
}

// --- components ------------------------------------------------------------------------------

bool QuickGesture::accepts(const Gesture& g) const {
    // Wheel and right-drag gestures carry finger id -1, so a component bound to finger 0 or above
    // does not hear them.
    if (fingerIndex >= 0 && g.fingerIndex != fingerIndex) return false;
    return allowOverUIElements || !g.isOverUIElement;
}

Gesture QuickGesture::scaled(const Gesture& g) const {
    // Only the deltas are scaled; positions and twoFingerDistance stay in real pixels. With
    // sensitivity 2, a pinch of 5 px reaches the listeners as 10.
    Gesture s = g;
    s.deltaPosition = g.deltaPosition * sensitivity;
    s.deltaPinch = g.deltaPinch * sensitivity;
    s.deltaTwist = g.deltaTwist * sensitivity;
    return s;
}

void GestureRecognizer::OnEnable() {
    // Removing first keeps a single entry if enabled twice; the component then moves to the end of
    // the calling order.
    Unlist(Recognizers(), this);
    Recognizers().emplace_back(this);
}
void GestureRecognizer::OnDisable() { Unlist(Recognizers(), this); }

// The resolver's answer wins; areaPosition and areaSize count only when none is installed or it
// returns no value.
Rect TouchButton::area() const {
    if (const auto& resolve = AreaResolverFn())
        if (auto r = resolve(*this)) return *r;
    return Rect(areaPosition, areaSize);
}
void TouchButton::setAreaResolver(AreaResolver resolver) { AreaResolverFn() = std::move(resolver); }
void TouchButton::OnEnable() {
    Unlist(Buttons(), this);
    Buttons().emplace_back(this);
}
void TouchButton::OnDisable() {
    // Once unlisted, the button is no longer visited by buttons(), so a finger it holds has to be
    // let go here.
    release();
    Unlist(Buttons(), this);
}

// --- the system ------------------------------------------------------------------------------

float GestureSystem::wheelPinchPixels = GestureSystem::kDefaultWheelPinchPixels;
bool GestureSystem::rightDragSwipe = true;

void GestureSystem::setUiPicker(Picker picker) { UiPicker() = std::move(picker); }
void GestureSystem::setObjectPicker(Picker picker) { ObjectPicker() = std::move(picker); }

// The lists are static and would outlive a run. A component still enabled is heard again only
// after its next OnEnable. The pickers and the area resolver are kept.
void GestureSystem::onReset() {
    starts_.clear();
    recognizerScratch_.clear();
    buttonScratch_.clear();
    rightDrag_ = {-1, {0.0f, 0.0f}, nullptr, nullptr};
    lastMouse_ = {0.0f, 0.0f};
    Recognizers().clear();
    Buttons().clear();
    Gestures::RemoveAllListeners();
    wheelPinchPixels = kDefaultWheelPinchPixels;
    rightDragSwipe = true;
}

void GestureSystem::onInput() {
    const std::vector<Touch>& touches = Input::touches();
    track(touches);
    buttons(touches);
    fingerGestures(touches);
    desktopGestures(touches.size());
    // Swept after the gestures, so a finger's last frame still finds its landing record. A record
    // whose finger is no longer among the touches goes too, or a later finger with that id would
    // inherit it.
    std::erase_if(starts_, [&](const FingerStart& s) {
        for (const Touch& t : touches)
            if (t.fingerId == s.fingerId) return Ending(t.phase);
        return true;
    });
}

// The pointer leads into starts_ and is valid only until a record is added or removed.
const GestureSystem::FingerStart* GestureSystem::startOf(int fingerId) const {
    for (const auto& s : starts_)
        if (s.fingerId == fingerId) return &s;
    return nullptr;
}

void GestureSystem::track(const std::vector<Touch>& touches) {
    for (const Touch& t : touches) {
        if (t.phase != TouchPhase::Began || startOf(t.fingerId)) continue;
        // Picked once, at landing: the gesture keeps these objects even when the finger slides off
        // them.
        starts_.push_back(
            {t.fingerId, t.position, Pick(UiPicker(), t.position), Pick(ObjectPicker(), t.position)});
    }
}

void GestureSystem::buttons(const std::vector<Touch>& touches) {
    buttonScratch_ = Buttons();  // listeners may enable or disable some; reused, so no allocation
    for (const Ref<TouchButton>& ref : buttonScratch_) {
        TouchButton* b = ref.get();
        if (!b) continue;
        // The copied list can still name a button that a listener disabled a moment ago, so this
        // is asked at each button's turn.
        if (!b->takesTouches()) {
            b->release();
            continue;
        }
        // A held button follows its own finger by id and does not test the area again, so sliding
        // off keeps it pressed.
        if (b->isHeld()) {
            const Touch* t = nullptr;
            for (const Touch& c : touches)
                if (c.fingerId == b->finger_) t = &c;
            if (!t) {  // the finger vanished without an end (a reset input)
                b->release();
                continue;
            }
            const TouchButtonEvent e{t->position, t->fingerId};
            if (Ending(t->phase)) {
                // Let go before the event, so the listeners of onUp run with the button already
                // released.
                b->release();
                b->onUp.Invoke(e);
            } else {
                b->onPressed.Invoke(e);
            }
            continue;
        }
        // Only a finger landing inside takes the button, not one that slides in. The touch is not
        // used up: overlapping buttons can each take it, and it still feeds the gestures.
        for (const Touch& t : touches) {
            if (t.phase != TouchPhase::Began || !b->area().Contains(t.position)) continue;
            b->finger_ = t.fingerId;
            const TouchButtonEvent e{t.position, t.fingerId};
            b->onDown.Invoke(e);
            // The press follows in the landing frame too, unless a listener of onDown destroyed,
            // disabled or released the button.
            if (ref && b->takesTouches() && b->isHeld()) b->onPressed.Invoke(e);
            break;
        }
    }
}

Gesture GestureSystem::base(GestureKind kind, const FingerStart& first) const {
    Gesture g;
    g.kind = kind;
    g.fingerIndex = first.fingerId;
    g.startPosition = first.position;
    g.pickedUIElement = first.ui;
    g.pickedObject = first.object;
    g.isOverUIElement = static_cast<bool>(first.ui);
    return g;
}

void GestureSystem::raise(const Gesture& g) {
    // Walks a copy because listeners may enable or disable components. One enabled meanwhile waits
    // for the next gesture; one disabled is skipped by the check below.
    recognizerScratch_ = Recognizers();
    for (const auto& ref : recognizerScratch_) {
        GestureRecognizer* r = ref.get();
        if (!r || r->kind() != g.kind || !r->isActiveAndEnabled() || !r->accepts(g)) continue;
        r->onGesture.Invoke(r->scaled(g));
    }
    // These listeners get the gesture unscaled, whatever the components' filters said.
    switch (g.kind) {
        case GestureKind::Swipe: Gestures::onSwipe().Invoke(g); break;
        case GestureKind::Pinch: Gestures::onPinch().Invoke(g); break;
        case GestureKind::Twist: Gestures::onTwist().Invoke(g); break;
        case GestureKind::TwoFingerSwipe: Gestures::onTwoFingerSwipe().Invoke(g); break;
    }
}

void GestureSystem::fingerGestures(const std::vector<Touch>& touches) {
    if (touches.empty()) return;
    const FingerStart* first = startOf(touches.front().fingerId);
    // Used when the finger's landing was not recorded: the gesture then starts at the current
    // position with nothing picked.
    const FingerStart fallback{touches.front().fingerId, touches.front().position, nullptr, nullptr};
    if (!first) first = &fallback;

    // The centre moves by the mean movement of the fingers that were already down, so a finger
    // landing or lifting does not make it jump.
    Vector2 centre{0.0f, 0.0f}, delta{0.0f, 0.0f};
    int moving = 0;
    for (const Touch& t : touches) {
        centre += t.position;
        if (t.phase != TouchPhase::Began) {
            delta += t.deltaPosition;
            ++moving;
        }
    }
    centre = centre / static_cast<float>(touches.size());
    // Two fingers, one moving 10 px right and one still, give (5, 0). When every finger has just
    // landed, moving is 0 and must not divide.
    if (moving > 0) delta = delta / static_cast<float>(moving);
    const int count = static_cast<int>(touches.size());

    if (delta != Vector2{0.0f, 0.0f}) {
        Gesture g = base(GestureKind::Swipe, *first);
        g.position = centre;
        g.deltaPosition = delta;
        g.touchCount = count;
        raise(g);
    }
    // A finger in its ending frame still counts, so the last movement of a pair is reported.
    if (count != 2 || moving != 2) return;

    const Touch& a = touches[0];
    const Touch& b = touches[1];
    const Vector2 now = b.position - a.position;
    // Last frame's positions are recovered from the deltas. If a goes from x 100 to 90 and b from
    // 200 to 210, the distance grows from 100 to 120: a pinch of 20 with no swipe, as the centre
    // stays put.
    const Vector2 before = (b.position - b.deltaPosition) - (a.position - a.deltaPosition);
    Gesture g = base(GestureKind::Pinch, *first);
    g.position = centre;
    g.touchCount = 2;
    g.twoFingerDistance = Vec2::Magnitude(now);
    const float pinch = Vec2::Magnitude(now) - Vec2::Magnitude(before);
    if (pinch != 0.0f) {
        g.deltaPinch = pinch;
        raise(g);
        // The same object is reused for the next kinds, so each delta is cleared to keep it out of
        // their events.
        g.deltaPinch = 0.0f;
    }
    // Fingers on the same point have no direction between them, so no angle is taken.
    const float twist =
        Vec2::Magnitude(now) > 0.0f && Vec2::Magnitude(before) > 0.0f ? AngleBetween(before, now) : 0.0f;
    if (twist != 0.0f) {
        g.kind = GestureKind::Twist;
        g.deltaTwist = twist;
        raise(g);
        g.deltaTwist = 0.0f;
    }
    // The same movement has already been raised as a Swipe above; listeners of both kinds hear it.
    if (delta != Vector2{0.0f, 0.0f}) {
        g.kind = GestureKind::TwoFingerSwipe;
        g.deltaPosition = delta;
        raise(g);
    }
}

void GestureSystem::desktopGestures(size_t fingers) {
    const Vector2 mouse = Input::mousePosition();
    const Vector2 moved = mouse - lastMouse_;
    // Stored every frame, drag or not, so the first movement of a drag covers one frame only.
    lastMouse_ = mouse;

    const float wheel = Input::mouseScrollDelta().y;
    if (wheel != 0.0f && wheelPinchPixels != 0.0f && fingers < 2) {
        // The wheel has no landing, so what lies under the cursor is picked anew in each frame it
        // turns.
        const FingerStart at{-1, mouse, Pick(UiPicker(), mouse), Pick(ObjectPicker(), mouse)};
        Gesture g = base(GestureKind::Pinch, at);
        g.position = mouse;
        // Two notches away from the user at the default 40 px give 80.
        g.deltaPinch = wheel * wheelPinchPixels;
        g.touchCount = 2;
        raise(g);
    }

    // The right button stands in for two fingers moving together.
    if (Input::GetMouseButtonDown(1))
        rightDrag_ = {-1, mouse, Pick(UiPicker(), mouse), Pick(ObjectPicker(), mouse)};
    else if (rightDragSwipe && Input::GetMouseButton(1) && moved != Vector2{0.0f, 0.0f} && fingers < 2) {
        // The press frame only records the start, so dragging is reported from the next frame on.
        Gesture g = base(GestureKind::Swipe, rightDrag_);
        g.position = mouse;
        g.deltaPosition = moved;
        g.touchCount = 2;
        raise(g);
        g.kind = GestureKind::TwoFingerSwipe;
        raise(g);
    }
}

}  // namespace engine
