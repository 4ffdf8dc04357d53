#pragma once
// Base of everything a canvas draws (Image, Text). `color` is the authored colour; the tint is
// a second factor that selectables set for their pressed and disabled looks, so game code that
// sets `color` and a button's pressed look never fight.

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine::ui {

class DrawListBuilder;
class RectTransform;

class Graphic : public Behaviour {
public:
    Color color() const { return color_; }
    void setColor(const Color& c) { color_ = c; }
    float alpha() const { return color_.a; }
    void setAlpha(float a) { color_.a = a; }
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }

    Color tint() const { return tint_; }
    void setTint(const Color& c) { tint_ = c; }

    RectTransform* rectTransform() const;

    // Appends this graphic's triangles in its local pixel frame; `groupAlpha` from canvas groups.
    virtual void populate(DrawListBuilder& out, float groupAlpha) = 0;
    // Whether a mask on this object must follow the drawn shape (its image's alpha) rather than
    // its rect: a rect is a cheap scissor, a shape costs the stencil.
    virtual bool masksByShape() const { return false; }

    // Authored fields, for registration.
    Color color_ = Color::white();
    bool raycastTarget_ = true;

protected:
    Color finalColor(float groupAlpha) const;

private:
    Color tint_ = Color::white();
};

}  // namespace engine::ui
