#pragma once
// A sprite or a plain colour over the rect: simple, 9-sliced or filled (horizontal, vertical,
// radial 360 from an origin, either way round).

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Origins by method: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// Radial360 0 bottom, 1 right, 2 top, 3 left.
enum class OriginHorizontal { Left = 0, Right = 1 };
enum class OriginVertical { Bottom = 0, Top = 1 };
enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

class Image final : public Graphic {
public:
    const Sprite* sprite() const { return sprite_; }
    void setSprite(const Sprite* s) { sprite_ = s; }
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float v);  // clamped to 0..1

    // The rect rounded to whole pixels.
    Rect GetPixelAdjustedRect() const;
    // Sets the size to the sprite's pixel size (in canvas units at scale 1).
    void SetNativeSize();

    void populate(DrawListBuilder& out, float groupAlpha) override;
    // A sprite's alpha or a partial fill shapes a mask; a plain full rect does not.
    bool masksByShape() const override {
        return sprite_ || (type == ImageType::Filled && fillAmount_ < 1.0f);
    }

    const Sprite* sprite_ = nullptr;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount_ = 1.0f;
    bool fillCenter = true;  // sliced: draw the middle

private:
    void simple(DrawListBuilder& out, const Rect& r, const Color& c);
    void sliced(DrawListBuilder& out, const Rect& r, const Color& c);
    void filledLinear(DrawListBuilder& out, const Rect& r, const Color& c);
    void filledRadial(DrawListBuilder& out, const Rect& r, const Color& c);
};

}  // namespace engine::ui
