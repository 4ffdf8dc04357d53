/*
 * Keeps one screen size for the whole process in static members: setSize replaces both numbers or
 * neither, and reset restores the default.
 */
#include "engine/input/Screen.h"

namespace engine {

namespace {
constexpr int kDefaultWidth = 540;
constexpr int kDefaultHeight = 960;
}  // namespace

int Screen::width_ = kDefaultWidth;
int Screen::height_ = kDefaultHeight;

bool Screen::setSize(int width, int height) {
    if (width < 1 || height < 1) return false;
    width_ = width;
    height_ = height;
    return true;
}

void Screen::reset() {
    width_ = kDefaultWidth;
    height_ = kDefaultHeight;
}

}  // namespace engine
