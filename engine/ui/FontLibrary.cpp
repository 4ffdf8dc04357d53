/*
 * Resolves the faces through fontconfig once, opens them with SDL2_ttf on demand, and picks a face
 * for each character. FaceFor asks provides, which goes through font, and font calls ready, so the
 * first lookup triggers the whole start-up. An empty path in files_ marks a face as unavailable,
 * and font then returns null for it. Opened fonts stay cached in open_ until the destructor closes
 * them.
 */
#include "engine/ui/FontLibrary.h"

#include "engine/core/Log.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>

namespace engine::ui {

namespace {
struct FaceQuery {
    const char* family;
    const char* lang;  // asked for when the family itself is not installed
};
// Indexed by FontLibrary::Face, so the rows must stay in the order of that enum.
constexpr FaceQuery kQueries[FontLibrary::kFaceCount] = {{"DejaVu Sans", "en"},
                                                         {"NanumGothic", "ko"},
                                                         {"Noto Sans Arabic", "ar"},
                                                         {"WenQuanYi Micro Hei", "zh-cn"}};

// Makes family names comparable: "WenQuanYi Micro Hei" and "wenquanyi-micro-hei" both become
// "wenquanyimicrohei". The cast to unsigned char matters because tolower is undefined for negative
// char values.
std::string Squash(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '-' && c != '_')
            out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return out;
}

// One fontconfig match; the family found must be the one asked for unless matching by language.
bool Match(const char* family, const char* lang, std::string& file, int& index) {
    FcPattern* pat = FcPatternCreate();
    if (family) FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    if (lang) FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
    // FcFontMatch expects both substitutions to have been applied to the pattern first.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, pat, &result);
    FcPatternDestroy(pat);
    if (!found) return false;
    FcChar8* f = nullptr;
    FcChar8* fam = nullptr;
    bool ok = FcPatternGetString(found, FC_FILE, 0, &f) == FcResultMatch;
    // FcFontMatch returns the closest font it has, even when the family is not installed, so the
    // family name is checked here. A search by language passes a null family and takes whatever
    // comes back.
    if (ok && family && FcPatternGetString(found, FC_FAMILY, 0, &fam) == FcResultMatch)
        ok = Squash(reinterpret_cast<const char*>(fam)) == Squash(family);
    if (ok) {
        // f points into the found pattern, so the path is copied before that pattern is destroyed.
        // On failure neither file nor index is touched.
        file = reinterpret_cast<const char*>(f);
        int i = 0;
        if (FcPatternGetInteger(found, FC_INDEX, 0, &i) != FcResultMatch) i = 0;
        index = i;
    }
    FcPatternDestroy(found);
    return ok;
}

bool InRange(char32_t cp, char32_t lo, char32_t hi) { return cp >= lo && cp <= hi; }
}  // namespace

FontLibrary& FontLibrary::instance() {
    static FontLibrary lib;
    return lib;
}

FontLibrary::~FontLibrary() {
    if (ok_) {
        // Fonts have to be closed while SDL2_ttf is still running, hence before TTF_Quit.
        for (auto& o : open_) TTF_CloseFont(o.font);
        TTF_Quit();
    }
    // Releases fontconfig's parsed configuration, so leak checkers see a clean exit.
    if (tried_) FcFini();
}

// Start-up is tried once and its outcome kept, so a failure is neither retried nor logged again on
// later calls.
bool FontLibrary::ready() {
    if (!tried_) {
        tried_ = true;
        ok_ = start();
    }
    return ok_;
}

bool FontLibrary::start() {
    if (!FcInit()) {
        Log::Error("text: fontconfig did not start; texts will not draw");
        return false;
    }
    bool any = false;
    for (int f = 0; f < kFaceCount; ++f) {
        const FaceQuery& q = kQueries[f];
        // The language search runs only when the family search fails. One face is enough to go on;
        // a face that fails both searches keeps its empty path.
        if (Match(q.family, nullptr, files_[f], indices_[f]) ||
            Match(nullptr, q.lang, files_[f], indices_[f]))
            any = true;
        else
            Log::WarningF("text: no font for {} ({}) found through fontconfig", q.family, q.lang);
    }
    if (!any) {
        Log::Error("text: no usable font found; texts will not draw");
        return false;
    }
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Log::ErrorF("text: SDL2_ttf did not start: {}", TTF_GetError());
        return false;
    }
    return true;
}

// Compares against the names in kQueries, ignoring case, spaces, hyphens and underscores, so
// "Nanum-Gothic" gives kNanum. It does not check that the face was found.
int FontLibrary::FaceOfFamily(std::string_view family) {
    if (family.empty()) return -1;
    std::string want = Squash(family);
    for (int f = 0; f < kFaceCount; ++f)
        if (Squash(kQueries[f].family) == want) return f;
    return -1;
}

// The library owns the returned font, so callers must not close it. There is one cache entry per
// face and clamped size: requests for 600 and 512 share the entry for 512.
TTF_Font* FontLibrary::font(int face, int pixelSize) {
    if (!ready() || face < 0 || face >= kFaceCount || files_[face].empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 512);
    for (auto& o : open_)
        if (o.face == face && o.size == pixelSize) return o.font;
    TTF_Font* f = TTF_OpenFontIndex(files_[face].c_str(), pixelSize, indices_[face]);
    if (!f) {
        Log::ErrorF("text: cannot open {}: {}", files_[face], TTF_GetError());
        files_[face].clear();  // one message, not one per frame
        return nullptr;
    }
    open_.push_back({face, pixelSize, f});
    return f;
}

// Which characters a face covers does not depend on its size, so one fixed size serves all these
// checks.
bool FontLibrary::provides(int face, char32_t cp) {
    TTF_Font* f = font(face, 16);
    return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp)) != 0;
}

int FontLibrary::FaceFor(char32_t cp, int preferred) {
    int order[kFaceCount + 1];
    int n = 0;
    // The order of the tests matters: Hangul compatibility jamo such as U+3131 also lie inside the
    // wide 0x2E80 to 0x9FFF range below and would otherwise try WenQuanYi first.
    if (InRange(cp, 0x1100, 0x11FF) || InRange(cp, 0x3130, 0x318F) || InRange(cp, 0xAC00, 0xD7AF)) {
        order[n++] = kNanum;
    } else if (InRange(cp, 0xFB50, 0xFDFF) || InRange(cp, 0xFE70, 0xFEFF)) {
        order[n++] = kDejaVu;
        order[n++] = kNotoArabic;
    } else if (InRange(cp, 0x0600, 0x06FF) || InRange(cp, 0x0750, 0x077F)) {
        order[n++] = kNotoArabic;
        order[n++] = kDejaVu;
    } else if (InRange(cp, 0x2E80, 0x9FFF) || InRange(cp, 0xF900, 0xFAFF) || InRange(cp, 0xFF00, 0xFFEF)) {
        order[n++] = kWenQuanYi;
        order[n++] = kNanum;
    } else {
        // The preferred face counts only for characters outside the script ranges above.
        if (preferred >= 0) order[n++] = preferred;
        order[n++] = kDejaVu;
        order[n++] = kNanum;
        order[n++] = kWenQuanYi;
    }
    for (int i = 0; i < n; ++i)
        if (provides(order[i], cp)) return order[i];
    return -1;
}

}  // namespace engine::ui
