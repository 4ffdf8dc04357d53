/*
 * Decodes image bytes into RGBA8 textures and caches those found by name, so repeated Find() calls
 * share one object. Decode() on its own does not touch the cache.
 */
#include "engine/render/Texture.h"

#include "engine/core/ContentError.h"
#include "engine/core/Resources.h"

#include <stb/stb_image.h>

#include <atomic>
#include <map>

namespace engine {

namespace {
// Ids start at 1, and the atomic counter gives textures made on different threads different ids.
std::atomic<uint64_t> g_nextId{1};
std::map<std::string, std::shared_ptr<Texture>>& Cache() {
    static std::map<std::string, std::shared_ptr<Texture>> cache;
    return cache;
}
constexpr int kMaxSide = 8192;
}  // namespace

Texture::Texture(std::string name, int width, int height, std::vector<uint8_t> rgba)
    : name_(std::move(name)), width_(width), height_(height), rgba_(std::move(rgba)), id_(g_nextId++) {}

std::shared_ptr<Texture> Texture::Decode(const std::string& bytes, const std::string& file,
                                         const std::string& name) {
    // stb_image takes the length as an int, so this check has to come before the casts below.
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) throw ContentError(file, "", "file too large");
    int w = 0, h = 0, channels = 0;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    // Reads only the image header, so the size limits apply before memory for the pixels is
    // allocated.
    if (!stbi_info_from_memory(data, static_cast<int>(bytes.size()), &w, &h, &channels))
        throw ContentError(file, "", std::string("not a readable image: ") + stbi_failure_reason());
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide)
        throw ContentError(file, "",
                           "image size " + std::to_string(w) + "x" + std::to_string(h) + " is out of range");
    // The final 4 asks for RGBA output whatever the file holds; channels still receives the file's
    // own count, so the copy below multiplies by 4 instead.
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) throw ContentError(file, "", std::string("cannot decode image: ") + stbi_failure_reason());
    std::vector<uint8_t> rgba(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    return std::make_shared<Texture>(name, w, h, std::move(rgba));
}

std::shared_ptr<Texture> Texture::Find(const std::string& name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const std::string asset = "textures/" + name;
    if (!Resources::Exists(asset, ".png")) throw ContentError(asset + ".png", "", "no such texture");
    auto tex = Decode(Resources::ReadText(asset, ".png"), asset + ".png", name);
    // Stored only after decoding succeeded, so a failed load leaves no entry and the next Find()
    // tries again.
    cache[name] = tex;
    return tex;
}

// Textures still held elsewhere stay alive; a later Find() decodes the file again under a new id.
void Texture::ClearCache() { Cache().clear(); }

}  // namespace engine
