#pragma once
// Rasterised texts, one white-on-transparent image per distinct (string, face, size, wrap
// width, line spacing, alignment, direction), so a Text whose inputs did not change never
// renders again and texts that share a string share an image. Colour, outline and shadow are
// vertex work on the same image. Entries unused for a while are dropped at frame end.
//
// Layout rules: "\n" and "\r\n" break lines; wrapping breaks at spaces; glyphs go left to right
// in the order given, because the localisation hands over Arabic already joined and in visual
// order (such a paragraph wraps from its right end, where reading starts). A key with
// shapeArabic holds logical text instead: it is wrapped in reading order and
// each line is then shaped (joined forms, right to left) on its own, so the first words read
// stay on the first line. A character no face has becomes an outlined box. Images are capped
// at kMaxImageSide pixels a side; longer texts are cut there, never refused.

#include "engine/math/Vector.h"
#include "engine/ui/DrawList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::ui {

struct TextKey {
    std::string text;
    int face = -1;  // preferred face for characters any face could draw, -1 none
    int pixelSize = 32;
    int wrapWidth = 0;  // pixels, 0: no wrapping
    float lineSpacing = 1.0f;
    int halign = 0;            // 0 left, 1 centre, 2 right (lines inside the image)
    bool shapeArabic = false;  // text is logical order and gets shaped per line
    friend bool operator==(const TextKey&, const TextKey&) = default;
};

struct TextImage {
    UiImage image;
    int lineCount = 0;
    int missingGlyphs = 0;  // placeholders drawn
};

class TextCache {
public:
    static constexpr int kMaxImageSide = 4096;
    static TextCache& instance();

    // Null when no font could be loaded (logged once).
    std::shared_ptr<const TextImage> Get(const TextKey& key);
    // Size in pixels the key's text would take, without rasterising.
    Vector2 Measure(const TextKey& key);
    // The lines as they will be drawn (wrapped, shaped), UTF-8, without rasterising.
    std::vector<std::string> Lines(const TextKey& key);

    // Renders since start (misses), for the cache's own checks and the bench.
    uint64_t renderCount() const { return renders_; }
    size_t size() const { return entries_.size(); }
    void clear();
    // Drops entries no Text asked for in the last `frames` calls.
    void Trim(int frames = 300);

private:
    struct KeyHash {
        size_t operator()(const TextKey& k) const;
    };
    struct Entry {
        std::shared_ptr<const TextImage> image;
        uint64_t lastUse = 0;
    };
    std::unordered_map<TextKey, Entry, KeyHash> entries_;
    uint64_t renders_ = 0;
    uint64_t clock_ = 0;
};

}  // namespace engine::ui
