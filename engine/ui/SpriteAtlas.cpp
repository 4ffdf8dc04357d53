/*
 * Turns a folder of SVG files into one RGBA page plus a map of named sprites that point into it.
 * The first lookup triggers Load, which rasterises each file, packs the images on shelves and
 * copies their rows into the page. Changing the assets root clears the atlas, so the next lookup
 * loads again from the new folder. Broken content surfaces as a ContentError from whichever call
 * caused the load.
 */
#include "engine/ui/SpriteAtlas.h"

#include "engine/core/ContentError.h"
#include "engine/ui/DrawListBuilder.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace engine::ui {

namespace {
// The environment is read once, on first use. Returning a reference lets setAssetsRoot overwrite
// the same slot.
std::filesystem::path& RootSlot() {
    static std::filesystem::path root = [] {
        if (const char* env = std::getenv("SNIPER_ASSETS")) return std::filesystem::path(env);
        return std::filesystem::path(SNIPER_UI_ASSETS_DIR);
    }();
    return root;
}

std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(file.string(), "", "cannot read the sprite file");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// data-slice="l b r t" on the root element, if any.
Vector4 ReadBorder(const std::string& svg, const std::string& file) {
    auto at = svg.find("data-slice=\"");
    if (at == std::string::npos) return Vector4(0.0f);
    // 12 is the length of the searched text including its opening quote, so the stream holds just
    // what lies between the quotes.
    std::istringstream ss(svg.substr(at + 12, svg.find('"', at + 12) - at - 12));
    Vector4 b;
    if (!(ss >> b.x >> b.y >> b.z >> b.w) || b.x < 0 || b.y < 0 || b.z < 0 || b.w < 0)
        throw ContentError(file, "", "data-slice needs four non-negative numbers");
    return b;
}
}  // namespace

SpriteAtlas& SpriteAtlas::instance() {
    static SpriteAtlas atlas;
    return atlas;
}

void SpriteAtlas::setAssetsRoot(std::filesystem::path root) {
    RootSlot() = std::move(root);
    instance().clear();
}

std::filesystem::path SpriteAtlas::assetsRoot() { return RootSlot(); }

// The map owns the sprites, so pointers handed out earlier by Find or Require dangle after this
// call.
void SpriteAtlas::clear() {
    loaded_ = false;
    sprites_.clear();
    page_ = UiImage{};
}

// Reads the file once and uses the text both for the border and for librsvg. The handle and
// surface are C objects, so each failure path releases what it holds before throwing. A null
// border skips the data-slice check.
UiImage SpriteAtlas::Rasterise(const std::filesystem::path& file, Vector4* border) {
    std::string text = Slurp(file);
    if (border) *border = ReadBorder(text, file.string());
    GError* err = nullptr;
    RsvgHandle* h =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &err);
    if (!h) {
        std::string why = err ? err->message : "unreadable SVG";
        if (err) g_error_free(err);
        throw ContentError(file.string(), "", "broken SVG: " + why);
    }
    gdouble w = 0, hgt = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(h, &w, &hgt) || w < 1 || hgt < 1 || w > 4096 ||
        hgt > 4096) {
        g_object_unref(h);
        throw ContentError(file.string(), "", "SVG needs a width and height between 1 and 4096 px");
    }
    // A fractional size is rounded up, 24.5 to 25, and the document is rendered into a viewport of
    // those whole pixels.
    int iw = static_cast<int>(std::ceil(w)), ih = static_cast<int>(std::ceil(hgt));
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, iw, ih);
    cairo_t* cr = cairo_create(surf);
    RsvgRectangle viewport{0, 0, static_cast<double>(iw), static_cast<double>(ih)};
    bool ok = rsvg_handle_render_document(h, cr, &viewport, &err);
    cairo_destroy(cr);
    g_object_unref(h);
    if (!ok) {
        std::string why = err ? err->message : "render failed";
        if (err) g_error_free(err);
        cairo_surface_destroy(surf);
        throw ContentError(file.string(), "", "broken SVG: " + why);
    }
    // Cairo requires a flush before its pixels are read directly.
    cairo_surface_flush(surf);
    UiImage img;
    img.width = iw;
    img.height = ih;
    img.rgba.resize(static_cast<size_t>(iw * ih) * 4);
    const unsigned char* data = cairo_image_surface_get_data(surf);
    int stride = cairo_image_surface_get_stride(surf);
    for (int y = 0; y < ih; ++y)
        for (int x = 0; x < iw; ++x) {
            // Cairo keeps premultiplied BGRA in native order; the UI wants straight RGBA.
            uint32_t px;
            // Rows are stride bytes apart, which may be more than iw * 4. Reading the pixel as one
            // native-order word makes the shifts below right on either byte order.
            std::memcpy(&px, data + y * stride + x * 4, 4);
            uint8_t a = static_cast<uint8_t>(px >> 24);
            // Divides alpha back out, with a / 2 added to round to nearest: alpha 128 and stored
            // 64 give (16320 + 64) / 128 = 128. Zero alpha has no colour to recover and gives 0.
            auto un = [a](uint32_t c) {
                return static_cast<uint8_t>(a ? std::min<uint32_t>(255, (c * 255 + a / 2) / a) : 0);
            };
            uint8_t* o = &img.rgba[static_cast<size_t>((y * iw + x) * 4)];
            o[0] = un((px >> 16) & 0xFF);
            o[1] = un((px >> 8) & 0xFF);
            o[2] = un(px & 0xFF);
            o[3] = a;
        }
    cairo_surface_destroy(surf);
    return img;
}

// Work is gathered in local lists first. loaded_ is set at the very end, so a ContentError from a
// broken file leaves the atlas unloaded and the next lookup tries again.
void SpriteAtlas::Load() {
    if (loaded_) return;
    namespace fs = std::filesystem;
    fs::path dir = assetsRoot() / "sprites";
    std::vector<fs::path> files;
    std::error_code ec;
    // A missing folder is no error here: the list stays empty and the atlas loads with no sprites.
    if (fs::is_directory(dir, ec))
        for (const auto& e : fs::recursive_directory_iterator(dir, ec))
            if (e.is_regular_file() && e.path().extension() == ".svg") files.push_back(e.path());
    // Directory iteration has no defined order; sorting gives the packer the same input each time.
    std::sort(files.begin(), files.end());

    struct Loaded {
        std::string name;
        UiImage img;
        Vector4 border;
    };
    std::vector<Loaded> all;
    for (const auto& f : files) {
        Loaded l;
        l.img = Rasterise(f, &l.border);
        // generic_string uses forward slashes on every platform, so names match those written in
        // scene files.
        l.name = fs::relative(f, dir).replace_extension().generic_string();
        all.push_back(std::move(l));
    }
    // Shelf packing, tallest first, 2 px apart so filtering never bleeds between sprites.
    std::vector<size_t> order(all.size());
    // Indices are sorted instead of the images, so all and at keep matching positions.
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return all[a].img.height > all[b].img.height; });
    // 1024 wide unless one sprite is wider: every sprite must fit a shelf whole.
    constexpr int kPad = 2;
    int kWidth = 1024;
    // Padding counts on both sides: a sprite 1100 px wide needs 1104, so the width doubles to
    // 2048.
    for (const auto& l : all)
        while (kWidth < l.img.width + 2 * kPad) kWidth *= 2;
    int x = kPad, y = kPad, shelf = 0;
    std::vector<Vector2Int> at(all.size());
    for (size_t i : order) {
        const UiImage& im = all[i].img;
        // Starts a new shelf when the sprite would cross the right edge. For 600 x 100 then 500 x
        // 80 on a 1024 page, the first sits at (2, 2) and x becomes 604; 604 + 500 + 2 is too
        // wide, so the second goes to (2, 104).
        if (x + im.width + kPad > kWidth) {
            x = kPad;
            y += shelf + kPad;
            shelf = 0;
        }
        at[i] = {x, y};
        x += im.width + kPad;
        shelf = std::max(shelf, im.height);
    }
    // Grows to the first power of two that holds the last shelf and its padding; the example above
    // needs 104 + 80 + 2 = 186 and gets 256.
    int height = 1;
    while (height < y + shelf + kPad) height *= 2;
    page_ = UiImage{};
    page_.id = NewUiImageId();
    page_.width = kWidth;
    page_.height = height;
    page_.version = 1;
    // Zero fill leaves the gaps between sprites fully transparent.
    page_.rgba.assign(static_cast<size_t>(kWidth * height) * 4, 0);
    for (size_t i = 0; i < all.size(); ++i) {
        const UiImage& im = all[i].img;
        for (int row = 0; row < im.height; ++row)
            std::memcpy(&page_.rgba[static_cast<size_t>(((at[i].y + row) * kWidth + at[i].x) * 4)],
                        &im.rgba[static_cast<size_t>(row * im.width * 4)], static_cast<size_t>(im.width) * 4);
        auto s = std::make_unique<Sprite>();
        s->name = all[i].name;
        // Points at the member itself, so sprites rely on the atlas staying at one address, as the
        // single static instance does.
        s->page = &page_;
        s->pixels = Rect(static_cast<float>(at[i].x), static_cast<float>(at[i].y),
                         static_cast<float>(im.width), static_cast<float>(im.height));
        s->border = all[i].border;
        sprites_[s->name] = std::move(s);
    }
    loaded_ = true;
}

const Sprite* SpriteAtlas::Find(std::string_view name) {
    Load();
    // The map's transparent comparator looks up a string_view without building a std::string.
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second.get();
}

const Sprite* SpriteAtlas::Require(std::string_view name, const std::string& where) {
    if (const Sprite* s = Find(name)) return s;
    throw ContentError(where, "",
                       "no sprite \"" + std::string(name) + "\" (looked for " +
                           (assetsRoot() / "sprites" / name).string() + ".svg)");
}

}  // namespace engine::ui
