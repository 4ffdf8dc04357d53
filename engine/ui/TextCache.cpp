/*
 * Lays out strings with SDL_ttf and renders them to white images whose alpha holds the glyphs,
 * kept by key until they go unused. A Layouter decodes the text, wraps it into display lines and
 * splits each line into runs of one font face. Measure and Lines stop there, while Get goes on to
 * draw the runs and store the result. All three share the same layout code, so measured sizes and
 * drawn lines agree up to the image size limit. Trim moves the clock that ages the entries.
 */
#include "engine/ui/TextCache.h"

#include "engine/text/ArabicShaper.h"
#include "engine/ui/DrawListBuilder.h"
#include "engine/ui/FontLibrary.h"
#include "engine/text/Utf8.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine::ui {

namespace {

constexpr int kBoxFace = -1;  // a run of placeholder boxes
// Beyond this a text is cut: a line longer than any screen needs is a content mistake, and the
// cut keeps one bad string from costing seconds of rasterising.
constexpr size_t kMaxCodepoints = 8192;

struct Run {
    int face;
    std::u32string chars;
};

// Everything one layout needs: faces at the key's size and the line metrics of the base face.
class Layouter {
public:
    // Keeps a reference to the key, which must outlive this object. When DejaVu cannot be opened,
    // the first face that can be becomes the base; with none, ok() is false and the metrics below
    // must not be called.
    explicit Layouter(const TextKey& key) : key_(key), lib_(FontLibrary::instance()) {
        base_ = lib_.font(FontLibrary::kDejaVu, key.pixelSize);
        if (!base_)
            for (int f = 0; f < FontLibrary::kFaceCount && !base_; ++f) base_ = lib_.font(f, key.pixelSize);
    }
    bool ok() const { return base_ != nullptr; }
    int ascent() const { return TTF_FontAscent(base_); }
    int lineHeight() const {
        float h = static_cast<float>(TTF_FontLineSkip(base_)) * key_.lineSpacing;
        // Spacing scales the base face's line skip: 40 px at 1.5 gives 60. The floor of 1 keeps
        // the height positive for zero or negative spacing.
        return std::max(1, static_cast<int>(std::lround(h)));
    }
    int boxWidth() const { return std::max(3, key_.pixelSize * 6 / 10); }

    // Starts a new run whenever the face changes. A space or U+200C adopts the previous run's
    // face, except after placeholder boxes, where it would itself be drawn as a box and counted as
    // missing.
    void splitRuns(const char32_t* b, const char32_t* e, std::vector<Run>& out) {
        out.clear();
        for (const char32_t* p = b; p != e; ++p) {
            int face = lib_.FaceFor(*p, key_.face);
            // Spaces and joiners stay with the run they are in, so a line is few runs.
            if (!out.empty() && face != out.back().face && (*p == ' ' || *p == 0x200C))
                if (out.back().face != kBoxFace) face = out.back().face;
            if (out.empty() || out.back().face != face) out.push_back({face, {}});
            out.back().chars.push_back(*p);
        }
    }

    // A face that cannot be opened measures 0, and Get draws nothing for it either, so widths and
    // drawing stay in step.
    int runWidth(const Run& r) {
        if (r.face == kBoxFace) return boxWidth() * static_cast<int>(r.chars.size());
        int w = 0, h = 0;
        std::string s = Utf8::Encode(r.chars.data(), r.chars.data() + r.chars.size());
        if (TTF_Font* f = lib_.font(r.face, key_.pixelSize)) TTF_SizeUTF8(f, s.c_str(), &w, &h);
        return w;
    }

    // Width of a line as drawn (`line` is already in display order).
    int width(const std::u32string& line) {
        // Overwrites scratch_, so runs taken from it last only until the next call to width() or
        // splitRuns().
        splitRuns(line.data(), line.data() + line.size(), scratch_);
        int w = 0;
        for (const auto& r : scratch_) w += runWidth(r);
        return w;
    }

    // A logical line in the order its glyphs are drawn.
    std::u32string display(const std::u32string& line) const {
        if (!key_.shapeArabic) return line;
        std::string shaped = ArabicShaper::Shape(Utf8::Encode(line.data(), line.data() + line.size()));
        std::vector<char32_t> cps;
        Utf8::Decode(shaped, cps);
        return {cps.begin(), cps.end()};
    }

    // Display lines of the text, wrapped at spaces when a width is set.
    std::vector<std::u32string> lines(const std::string& text) {
        std::vector<char32_t> cps;
        Utf8::Decode(text, cps);
        // The cut is made on code points, before splitting into lines, so it cannot break a UTF-8
        // sequence.
        if (cps.size() > kMaxCodepoints) cps.resize(kMaxCodepoints);
        std::vector<std::u32string> out;
        std::u32string para;
        auto flush = [&] {
            wrap(para, out);
            para.clear();
        };
        for (size_t i = 0; i < cps.size(); ++i) {
            // Skips the first half of a CR LF pair so that it makes one break; a lone CR still
            // breaks the line.
            if (cps[i] == '\r' && i + 1 < cps.size() && cps[i + 1] == '\n') continue;
            if (cps[i] == '\n' || cps[i] == '\r')
                flush();
            else
                para.push_back(cps[i]);
        }
        // Runs even with nothing pending, so an empty text has one line and "a\n" has two.
        flush();
        return out;
    }

    std::vector<Run> scratch_;

private:
    // Breaks a logical paragraph so each display line fits; a word wider than the width gets a
    // line of its own rather than being split.
    void wrap(const std::u32string& para, std::vector<std::u32string>& out) {
        if (key_.wrapWidth <= 0 || para.empty()) {
            out.push_back(display(para));
            return;
        }
        std::vector<std::u32string> words;
        // i may equal the size, so a trailing space yields an empty last word, and double spaces
        // yield empty words between. Joining with single spaces then restores the original spacing
        // within a line.
        for (size_t i = 0; i <= para.size();) {
            size_t j = para.find(U' ', i);
            if (j == std::u32string::npos) j = para.size();
            words.push_back(para.substr(i, j - i));
            i = j + 1;
        }
        // Arabic handed over already shaped runs right to left: its first word read is the last
        // one in the string, so lines fill from the end and each keeps its words' visual order.
        const bool visualRtl = !key_.shapeArabic && IsVisualArabic(para);
        if (visualRtl) std::reverse(words.begin(), words.end());
        // Puts reversed words back in string order. For "C B A" in visual order the words are
        // tried as A, B, C; if two fit, the first line is "B A" and the second is "C".
        auto joined = [visualRtl](const std::vector<std::u32string>& ws) {
            std::u32string line;
            for (size_t k = 0; k < ws.size(); ++k) {
                const std::u32string& w = visualRtl ? ws[ws.size() - 1 - k] : ws[k];
                if (k) line += U' ';
                line += w;
            }
            return line;
        };
        std::vector<std::u32string> current;
        for (auto& word : words) {
            current.push_back(word);
            // Measures the line as displayed, because shaping can change its width. A first word
            // is accepted without this test, so one that is too wide stays whole.
            if (current.size() > 1 && width(display(joined(current))) > key_.wrapWidth) {
                current.pop_back();
                out.push_back(display(joined(current)));
                current.assign(1, std::move(word));
            }
        }
        out.push_back(display(joined(current)));
    }

    // Looks for Arabic presentation forms, the code points of already joined letters. One is
    // enough to treat the whole paragraph as visual order; ordinary Arabic letters do not match.
    static bool IsVisualArabic(const std::u32string& s) {
        for (char32_t c : s)
            if ((c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFC)) return true;
        return false;
    }

    const TextKey& key_;
    FontLibrary& lib_;
    TTF_Font* base_ = nullptr;
};

// Copies only alpha, since the target is already white. RGBA32 puts alpha in byte 3 on either byte
// order, and pixels outside the target are skipped.
void BlitAlpha(SDL_Surface* src, TextImage& dst, int x0, int y0) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
    if (!s) return;
    SDL_LockSurface(s);
    const auto* px = static_cast<const uint8_t*>(s->pixels);
    for (int y = 0; y < s->h; ++y) {
        int dy = y0 + y;
        if (dy < 0 || dy >= dst.image.height) continue;
        for (int x = 0; x < s->w; ++x) {
            int dx = x0 + x;
            if (dx < 0 || dx >= dst.image.width) continue;
            uint8_t a = px[y * s->pitch + x * 4 + 3];
            uint8_t& out = dst.image.rgba[static_cast<size_t>((dy * dst.image.width + dx) * 4 + 3)];
            // Keeps the stronger value, so the transparent part of one run's surface cannot erase
            // glyphs of its neighbour.
            out = std::max(out, a);
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
}

// Draws just the frame, t pixels thick, clipping each pixel to the image.
void Box(TextImage& dst, int x0, int y0, int w, int h, int t) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            bool edge = x < x0 + t || x >= x0 + w - t || y < y0 + t || y >= y0 + h - t;
            if (!edge || x < 0 || y < 0 || x >= dst.image.width || y >= dst.image.height) continue;
            dst.image.rgba[static_cast<size_t>((y * dst.image.width + x) * 4 + 3)] = 255;
        }
}

}  // namespace

size_t TextCache::KeyHash::operator()(const TextKey& k) const {
    size_t h = std::hash<std::string>{}(k.text);
    auto mix = [&](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    // Adding 1 maps a face of -1 to 0 before the cast to an unsigned type.
    mix(static_cast<size_t>(k.face + 1));
    mix(static_cast<size_t>(k.pixelSize));
    mix(static_cast<size_t>(k.wrapWidth));
    mix(std::hash<float>{}(k.lineSpacing));
    // Packs two fields without collisions: centred and shaped gives 1 * 2 + 1 = 3.
    mix(static_cast<size_t>(k.halign * 2 + (k.shapeArabic ? 1 : 0)));
    return h;
}

TextCache& TextCache::instance() {
    static TextCache cache;
    return cache;
}

void TextCache::clear() { entries_.clear(); }

// Each call counts as one frame. An erased entry drops only the cache's share of the image, so a
// holder of the shared pointer can go on drawing it.
void TextCache::Trim(int frames) {
    ++clock_;
    // A small cache is left alone however old its entries are.
    if (entries_.size() < 64) return;
    for (auto it = entries_.begin(); it != entries_.end();)
        if (clock_ - it->second.lastUse > static_cast<uint64_t>(frames))
            it = entries_.erase(it);
        else
            ++it;
}

// Lays the text out afresh on each call and neither reads nor fills the cache, so callers should
// avoid repeating it. Without a usable font the size is zero.
Vector2 TextCache::Measure(const TextKey& key) {
    Layouter lay(key);
    if (!lay.ok()) return {0, 0};
    auto lines = lay.lines(key.text);
    int w = 0;
    for (const auto& l : lines) w = std::max(w, lay.width(l));
    return {static_cast<float>(w), static_cast<float>(lay.lineHeight() * static_cast<int>(lines.size()))};
}

std::vector<std::string> TextCache::Lines(const TextKey& key) {
    std::vector<std::string> out;
    Layouter lay(key);
    if (!lay.ok()) return out;
    for (const auto& l : lay.lines(key.text)) out.push_back(Utf8::Encode(l.data(), l.data() + l.size()));
    return out;
}

// A hit renews the entry's age. With no usable font it returns null and stores nothing, so a later
// call tries again.
std::shared_ptr<const TextImage> TextCache::Get(const TextKey& key) {
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUse = clock_;
        return it->second.image;
    }
    Layouter lay(key);
    if (!lay.ok()) return nullptr;
    ++renders_;
    const std::vector<std::u32string> visual = lay.lines(key.text);
    std::vector<int> widths;
    // Starts at 1 so that a text with no visible width still gets a valid image.
    int width = 1;
    for (const auto& l : visual) {
        widths.push_back(lay.width(l));
        width = std::max(width, widths.back());
    }
    width = std::min(width, kMaxImageSide);
    int lineH = lay.lineHeight();
    auto img = std::make_shared<TextImage>();
    img->lineCount = static_cast<int>(visual.size());
    img->image.id = NewUiImageId();
    img->image.version = 1;
    img->image.width = width;
    img->image.height = std::clamp(lineH * img->lineCount, 1, kMaxImageSide);
    // White everywhere; only alpha carries the glyphs, so vertex colour tints them.
    img->image.rgba.assign(static_cast<size_t>(img->image.width * img->image.height) * 4, 255);
    for (size_t i = 3; i < img->image.rgba.size(); i += 4) img->image.rgba[i] = 0;

    FontLibrary& lib = FontLibrary::instance();
    const SDL_Color white{255, 255, 255, 255};
    for (size_t li = 0; li < visual.size(); ++li) {
        // In a 200 px image a centred line of 120 starts at 40. A line wider than the size limit
        // gets a negative start when centred or right-aligned, and the drawing helpers clip it.
        int x = key.halign == 1 ? (width - widths[li]) / 2 : key.halign == 2 ? width - widths[li] : 0;
        int top = static_cast<int>(li) * lineH;
        // Splits again because measuring the lines above reused scratch_.
        lay.splitRuns(visual[li].data(), visual[li].data() + visual[li].size(), lay.scratch_);
        for (const Run& r : lay.scratch_) {
            int w = lay.runWidth(r);
            if (r.face == kBoxFace) {
                // At 40 px a box is 24 wide and 28 high with a frame of 2, standing on the
                // baseline. It is drawn 22 wide, leaving one pixel free on each side.
                int bw = lay.boxWidth(), bh = std::max(3, key.pixelSize * 7 / 10);
                int t = std::max(1, key.pixelSize / 16);
                for (size_t k = 0; k < r.chars.size(); ++k)
                    Box(*img, x + static_cast<int>(k) * bw + 1, top + lay.ascent() - bh, bw - 2, bh, t);
                img->missingGlyphs += static_cast<int>(r.chars.size());
            } else if (TTF_Font* f = lib.font(r.face, key.pixelSize)) {
                std::string s = Utf8::Encode(r.chars.data(), r.chars.data() + r.chars.size());
                // A failed render returns null and leaves a gap, because x still moves on by the
                // run's width.
                if (SDL_Surface* surf = TTF_RenderUTF8_Blended(f, s.c_str(), white)) {
                    // Faces differ in ascent: line them up on the base face's baseline.
                    BlitAlpha(surf, *img, x, top + lay.ascent() - TTF_FontAscent(f));
                    SDL_FreeSurface(surf);
                }
            }
            // Advances by the same width that was summed for alignment, so the line ends where its
            // measured width says.
            x += w;
        }
    }
    std::shared_ptr<const TextImage> out = img;
    // The key is copied into the map, so the caller's key need not outlive this call.
    entries_[key] = {out, clock_};
    return out;
}

}  // namespace engine::ui
