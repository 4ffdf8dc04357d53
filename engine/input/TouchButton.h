#pragma once
// An on-screen button pressed by a finger (or the mouse). A finger that touches down inside the
// button's area captures it: `onDown` is raised in that frame, `onPressed` in that frame and every
// following frame while the finger stays on the screen (wherever it moves), and `onUp` in the
// frame it lifts or is cancelled. Other fingers are ignored while one holds the button.
//
// The area is, in order: what the area resolver answers (the UI installs one that reads the
// object's RectTransform), else `areaPosition`/`areaSize` in screen pixels (bottom-left corner).
// A button that is not visible, disabled or inactive takes no touch; one that stops taking touches
// while held lets go without raising `onUp`, so a hidden fire button never fires.

#include "engine/core/Component.h"
#include "engine/input/GestureEvent.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <functional>
#include <optional>

namespace engine {

struct TouchButtonEvent {
    Vector2 position{0.0f, 0.0f};
    int fingerIndex = -1;
};

class TouchButton final : public Behaviour {
public:
    using Action = GestureEvent<const TouchButtonEvent&>;
    Action onDown, onPressed, onUp;

    bool visible = true;
    Vector2 areaPosition{0.0f, 0.0f};
    Vector2 areaSize{0.0f, 0.0f};

    bool isHeld() const { return finger_ >= 0; }
    int heldBy() const { return finger_; }
    Rect area() const;
    bool takesTouches() const { return visible && isActiveAndEnabled(); }

    using AreaResolver = std::function<std::optional<Rect>(const TouchButton&)>;
    static void setAreaResolver(AreaResolver resolver);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class GestureSystem;
    void release() { finger_ = -1; }
    int finger_ = -1;
};

}  // namespace engine
