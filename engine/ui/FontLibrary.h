#pragma once
// The four faces text is drawn with, found through fontconfig, and the choice of face per
// character: SDL2_ttf never falls back between fonts, so every run of a line picks its own.
//   Hangul                      NanumGothic
//   Arabic                      Noto Sans Arabic, then DejaVu Sans
//   Arabic presentation forms   DejaVu Sans, then Noto Sans Arabic
//   CJK and kana                WenQuanYi Micro Hei
//   anything else               the Text's own family if any, DejaVu Sans, NanumGothic
// A character no face provides is drawn as a placeholder box by the text cache.
// SDL2_ttf is started on first use; it needs no SDL video, so headless runs may measure too.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine::ui {

class FontLibrary {
public:
    static FontLibrary& instance();
    ~FontLibrary();

    enum Face : int { kDejaVu = 0, kNanum, kNotoArabic, kWenQuanYi, kFaceCount };

    // False (with one logged error) when SDL2_ttf cannot start or no face was found.
    bool ready();
    // The face that draws `cp` (given the Text's preferred face, or -1), or -1 for none.
    int FaceFor(char32_t cp, int preferred);
    // The face of a family name ("NanumGothic", "DejaVu Sans"...), matched through fontconfig;
    // -1 when it is none of ours (the caller then uses the per-script choice).
    int FaceOfFamily(std::string_view family);
    TTF_Font* font(int face, int pixelSize);
    const std::string& fileOf(int face) const { return files_[static_cast<size_t>(face)]; }

private:
    FontLibrary() = default;
    bool start();
    bool provides(int face, char32_t cp);

    bool tried_ = false, ok_ = false;
    std::string files_[kFaceCount];
    int indices_[kFaceCount] = {};
    struct Open {
        int face, size;
        TTF_Font* font;
    };
    std::vector<Open> open_;
};

}  // namespace engine::ui
