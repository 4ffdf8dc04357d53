/*
 * Copies the window's framebuffer into memory as opaque RGBA and saves it as a PNG. Capture chains
 * the two steps: ReadPixels gives an empty vector when it cannot read, and WritePng turns a buffer
 * of the wrong size into an error string. The GL context must be current, and the capture belongs
 * before the buffer swap.
 */
#include "engine/render/gl/Screenshot.h"

#include "engine/render/gl/GlApi.h"

#include <stb/stb_image_write.h>

#include <cstring>
#include <filesystem>

namespace engine {

std::vector<uint8_t> Screenshot::ReadPixels(int width, int height) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    if (!gl.ReadPixels || rgba.empty()) return {};
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    // An alignment of 8 left by other code would pad rows: 3 pixels take 12 bytes but would be
    // written as 16, past the buffer's end.
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL's rows start at the bottom; images start at the top.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> tmp(row);
    // With height 5, rows 0 and 4 swap, then 1 and 3; row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = rgba.data() + static_cast<size_t>(y) * row;
        uint8_t* b = rgba.data() + static_cast<size_t>(height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    // Blending can leave alpha below 255 in the framebuffer, which would make the PNG see-through.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return rgba;
}

std::optional<std::string> Screenshot::WritePng(const std::string& file, int width, int height,
                                                const std::vector<uint8_t>& rgba) {
    if (width < 1 || height < 1 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return "no frame to write";
    const std::string temp = file + ".tmp";
    if (!stbi_write_png(temp.c_str(), width, height, 4, rgba.data(), width * 4)) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return "cannot write " + temp;
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return "cannot move " + temp + " to " + file + ": " + ec.message();
    }
    return std::nullopt;
}

std::optional<std::string> Screenshot::Capture(const std::string& file, int width, int height) {
    if (!gl.ReadPixels) return "no GL context";
    return WritePng(file, width, height, ReadPixels(width, height));
}

}  // namespace engine
