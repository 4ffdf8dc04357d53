#pragma once
// Rasterised texts, one white-on-transparent image per distinct (string, face, size, wrap
// width, line spacing, alignment, direction), so a Text whose inputs did not change never
// renders again and texts that share a string share an image. Colour, outline and shadow are
// vertex work on the same image. Entries unused for a while are dropped at frame end.
//
// Layout rules: "\n" and "\r\n" break lines; wrapping breaks at spaces; a line whose first
// strong character is Arabic or Hebrew is laid out right to left (runs in reverse order, each
// right-to-left run's characters reversed: the input is logical order, already in joined
// presentation forms); a character no face has becomes an outlined box.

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
    int face = -1;        // preferred face for characters any face could draw, -1 none
    int pixelSize = 32;
    int wrapWidth = 0;    // pixels, 0: no wrapping
    float lineSpacing = 1.0f;
    int halign = 0;       // 0 left, 1 centre, 2 right (lines inside the image)
    bool bidi = true;     // lay out right-to-left lines right to left
    friend bool operator==(const TextKey&, const TextKey&) = default;
};

struct TextImage {
    UiImage image;
    int lineCount = 0;
    int missingGlyphs = 0;  // placeholders drawn
};

class TextCache {
public:
    static TextCache& instance();

    // Null when no font could be loaded (logged once).
    std::shared_ptr<const TextImage> Get(const TextKey& key);
    // Size in pixels the key's text would take, without rasterising.
    Vector2 Measure(const TextKey& key);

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
