/*
 * Turns a text's settings and rect into a TextKey, gets the rendered image for it from TextCache
 * and emits it as tinted quads. Each frame, populate calls currentImage, which picks the pixel
 * size through bestFitSize and asks the cache only when the key differs from the last one. The
 * rect must be laid out first, since its width and scale feed the key.
 */
#include "engine/ui/Text.h"

#include "engine/ui/DrawListBuilder.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::ui {

TextKey Text::keyFor(int pixelSize, bool withText) const {
    TextKey k;
    if (withText) k.text = text_;
    k.face = FontLibrary::instance().FaceOfFamily(font);
    k.pixelSize = std::max(1, pixelSize);
    auto* rt = rectTransform();
    // Rounded down so a line never exceeds the rect by a fraction. The floor of 1 matters because
    // the layout takes zero or less as no wrapping.
    if (horizontalOverflow == HorizontalWrapMode::Wrap && rt)
        k.wrapWidth = std::max(1, static_cast<int>(std::floor(rt->rect().width)));
    k.lineSpacing = lineSpacing;
    // The enum runs row by row in threes, so the remainder is the column: LowerCenter is 7, and 7
    // % 3 = 1, centre.
    k.halign = static_cast<int>(alignment) % 3;
    k.shapeArabic = shapeArabic;
    return k;
}

int Text::bestFitSize() {
    auto* rt = rectTransform();
    float scale = rt ? rt->scaleFactor() : 1.0f;
    if (!resizeTextForBestFit || !rt) return static_cast<int>(std::lround(fontSize * scale));
    Vector2 box = rt->rect().size();
    int lineBits = 0;
    static_assert(sizeof(lineBits) == sizeof(lineSpacing));
    // Copies the float's bits so line spacing can sit in the int array and be compared with the
    // other settings.
    std::memcpy(&lineBits, &lineSpacing, sizeof(lineBits));
    const int settings[6] = {resizeTextMinSize,
                             resizeTextMaxSize,
                             static_cast<int>(horizontalOverflow),
                             shapeArabic ? 1 : 0,
                             FontLibrary::instance().FaceOfFamily(font),
                             lineBits};
    if (fitText_ == text_ && fitRect_ == box && std::equal(settings, settings + 6, fitSettings_))
        return fitResult_;
    // Largest size whose measured text fits the rect; sizes are whole canvas units.
    int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize);
    // If not even the minimum size fits, this stays the answer.
    int best = lo;
    // Binary search that takes larger sizes to measure larger. From 10 to 40 it tries 25; if that
    // fits, 33 is next, otherwise 17.
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        TextKey k = keyFor(static_cast<int>(std::lround(mid * scale)), true);
        Vector2 m = TextCache::instance().Measure(k);
        // Measure returns whole pixels while the rect may be fractional; half a pixel of slack
        // keeps a rounding difference from costing a size.
        if (m.x <= box.x + 0.5f && m.y <= box.y + 0.5f) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    fitText_ = text_;
    fitRect_ = box;
    std::copy(settings, settings + 6, fitSettings_);
    fitResult_ = static_cast<int>(std::lround(best * scale));
    return fitResult_;
}

std::shared_ptr<const TextImage> Text::currentImage() {
    if (text_.empty()) return nullptr;
    // The common case, nothing changed, compares without copying the string.
    TextKey k = keyFor(bestFitSize(), false);
    // Needs a held image, so after a null result the cache is asked again on the next call.
    bool same = image_ && k.face == lastKey_.face && k.pixelSize == lastKey_.pixelSize &&
                k.wrapWidth == lastKey_.wrapWidth && k.lineSpacing == lastKey_.lineSpacing &&
                k.halign == lastKey_.halign && k.shapeArabic == lastKey_.shapeArabic;
    if (same && lastKey_.text == text_) return image_;
    k.text = text_;
    image_ = TextCache::instance().Get(k);
    lastKey_ = std::move(k);
    return image_;
}

std::vector<std::string> Text::displayLines() {
    return TextCache::instance().Lines(keyFor(bestFitSize(), true));
}

Vector2 Text::preferredSize() {
    auto* rt = rectTransform();
    float scale = rt ? rt->scaleFactor() : 1.0f;
    // Uses fontSize even when best fit is on; wrapping at the rect's current width still applies.
    TextKey k = keyFor(static_cast<int>(std::lround(fontSize * scale)), true);
    Vector2 px = TextCache::instance().Measure(k);
    return px / scale;
}

void Text::populate(DrawListBuilder& out, float groupAlpha) {
    auto* rt = rectTransform();
    if (!rt) return;
    auto img = currentImage();
    Color c = finalColor(groupAlpha);
    if (!img || c.a <= 0.0f) return;
    Rect r = rt->rect();
    float w = static_cast<float>(img->image.width), h = static_cast<float>(img->image.height);
    int a = static_cast<int>(alignment);
    int col = a % 3, row = a / 3;
    // The image is not stretched to the rect but placed in it at its own size. y runs upwards, so
    // the top row hangs the image from yMax.
    float x = col == 0 ? r.xMin() : col == 1 ? r.center().x - w * 0.5f : r.xMax() - w;
    float y = row == 0 ? r.yMax() - h : row == 1 ? r.center().y - h * 0.5f : r.yMin();
    // Whole pixels keep glyphs crisp.
    x = std::round(x);
    y = std::round(y);
    out.setImage(&img->image);
    Vector2 d = effectDistance * rt->scaleFactor();
    Color ec = effectColor;
    // The effect fades with the text: an effect alpha of 0.5 on a half-transparent text gives
    // 0.25.
    ec.a *= c.a;
    if (effect == TextEffect::Shadow) {
        // Drawn before the text's own quad, so the shadow or outline lies underneath it.
        out.quad({x + d.x, y + d.y}, {x + d.x + w, y + d.y + h}, {0, 0}, {1, 1}, ec);
    } else if (effect == TextEffect::Outline) {
        // The outline is the same image drawn once towards each diagonal.
        const Vector2 offs[4] = {{d.x, d.y}, {-d.x, d.y}, {d.x, -d.y}, {-d.x, -d.y}};
        for (const auto& o : offs)
            out.quad({x + o.x, y + o.y}, {x + o.x + w, y + o.y + h}, {0, 0}, {1, 1}, ec);
    }
    out.quad({x, y}, {x + w, y + h}, {0, 0}, {1, 1}, c);
}

}  // namespace engine::ui
