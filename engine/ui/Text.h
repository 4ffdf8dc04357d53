#pragma once
// A text in the rect: font size in canvas units, colour, one of nine anchors, line spacing,
// wrapping at the rect's width, best fit, and an outline or a drop shadow. Setting the same
// string every frame costs a string compare: the image is rendered only when an input of its
// look changes (see TextCache).
//
// Arabic: the text is expected in logical order and already joined into presentation forms by
// the localisation layer; such lines are laid out right to left. With `shapeArabic` the text
// first goes through the shaping hook (engine/text installs one), whose result is in visual
// order and is laid out as it comes.

#include "engine/ui/Graphic.h"
#include "engine/ui/TextCache.h"

#include <functional>
#include <memory>
#include <string>

namespace engine::ui {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};
enum class TextEffect { None, Shadow, Outline };
enum class HorizontalWrapMode { Wrap, Overflow };

class Text final : public Graphic {
public:
    const std::string& text() const { return text_; }
    void setText(std::string_view s) {
        if (s != text_) text_.assign(s);
    }

    // Logical text in, visual order with joined forms out.
    static std::function<std::string(std::string_view)>& shapingHook();

    // Size of the text at the current settings, in canvas units (no rendering).
    Vector2 preferredSize();
    // The image drawn now (renders it if its inputs changed); null without fonts or text.
    std::shared_ptr<const TextImage> currentImage();

    void populate(DrawListBuilder& out, float groupAlpha) override;

    std::string text_;
    std::string font;  // family; empty: chosen per script
    int fontSize = 40;  // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    TextEffect effect = TextEffect::None;
    Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    Vector2 effectDistance{2.0f, -2.0f};  // canvas units
    bool shapeArabic = false;

private:
    TextKey keyFor(int pixelSize, bool withText) const;
    const std::string& source() const;
    int bestFitSize();

    TextKey lastKey_;
    std::string lastSource_;
    std::string shaped_;
    std::shared_ptr<const TextImage> image_;
    // Inputs of the last best-fit search, so it runs again only when they change.
    std::string fitText_;
    Vector2 fitRect_{-1, -1};
    int fitResult_ = 0;
};

}  // namespace engine::ui
