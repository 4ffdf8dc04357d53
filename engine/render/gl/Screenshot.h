#pragma once
// Reads the frame just drawn (before it is shown) and writes it as a PNG.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Screenshot {
public:
    // RGBA rows from the top, `width` x `height` of the default framebuffer.
    static std::vector<uint8_t> ReadPixels(int width, int height);
    // Written whole to FILE.tmp, then renamed; returns why it failed.
    static std::optional<std::string> WritePng(const std::string& file, int width, int height,
                                               const std::vector<uint8_t>& rgba);
    static std::optional<std::string> Capture(const std::string& file, int width, int height);
};

}  // namespace engine
