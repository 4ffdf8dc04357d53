#pragma once
// An RGBA8 image in memory, uploaded to the GPU by the renderer when first drawn (or warmed up).
// Loaded by name from assets/textures/<name>.png.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture {
public:
    Texture(std::string name, int width, int height, std::vector<uint8_t> rgba);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& rgba() const { return rgba_; }  // rows top to bottom
    uint64_t id() const { return id_; }

    // Throws ContentError when the file is missing or not a readable image.
    static std::shared_ptr<Texture> Find(const std::string& name);
    // Decodes PNG (or any stb_image format) bytes; throws ContentError naming `fileLabel`.
    static std::shared_ptr<Texture> Decode(const std::string& bytes, const std::string& fileLabel,
                                           const std::string& name);
    static void ClearCache();

private:
    std::string name_;
    int width_, height_;
    std::vector<uint8_t> rgba_;
    uint64_t id_;
};

}  // namespace engine
