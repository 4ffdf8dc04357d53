#pragma once
// Size of the screen (or the headless frame) in pixels. Portrait 540 x 960 until the platform
// says otherwise.

namespace engine {

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    // Sizes below 1 are refused (false) and leave the size as it was.
    static bool setSize(int width, int height);
    static void reset();

private:
    static int width_;
    static int height_;
};

}  // namespace engine
