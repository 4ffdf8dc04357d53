#pragma once
// A text in the rect: font size in canvas units, colour, one of nine anchors, line spacing,
// wrapping at the rect's width, best fit, and an outline or a drop shadow. Setting the same
// string every frame costs a string compare: the image is rendered only when an input of its
// look changes (see TextCache).
//
// Arabic: glyphs are drawn left to right in the order given, because the localisation hands
// over Arabic already joined and in visual order. A Text with `shapeArabic` holds logical
// Arabic instead and shapes it itself, line by line after wrapping.

#include "engine/ui/Graphic.h"
#include "engine/ui/TextCache.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class TextEffect { None, Shadow, Outline };
enum class HorizontalWrapMode { Wrap, Overflow };

class Text final : public Graphic {
public:
    const std::string& text() const { return text_; }
    void setText(std::string_view s) {
        if (s != text_) text_.assign(s);
    }

    // Pixel size the text is drawn at: fontSize scaled by the canvas, or what best fit chose.
    int pixelSize() { return bestFitSize(); }
    // Size of the text at the current settings, in canvas units (no rendering).
    Vector2 preferredSize();
    // The lines as drawn (wrapped, shaped), for checks; renders nothing.
    std::vector<std::string> displayLines();
    // The image drawn now (renders it if its inputs changed); null without fonts or text.
    std::shared_ptr<const TextImage> currentImage();

    void populate(DrawListBuilder& out, float groupAlpha) override;

    std::string text_;
    std::string font;   // family; empty: chosen per script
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
    int bestFitSize();

    TextKey lastKey_;
    std::shared_ptr<const TextImage> image_;
    // Inputs of the last best-fit search, so it runs again only when they change.
    std::string fitText_;
    Vector2 fitRect_{-1, -1};
    // min, max, wrap, shaping, font face, line spacing (as bits): any change searches again.
    int fitSettings_[6] = {-1, -1, -1, -1, -1, -1};
    int fitResult_ = 0;
};

}  // namespace engine::ui
