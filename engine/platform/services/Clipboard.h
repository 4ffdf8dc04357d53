#pragma once
// Text on the clipboard: the system's (through SDL) while a window runs, otherwise a copy kept
// in the process, so headless runs and tests copy and paste the same way.

#include <string>
#include <string_view>

namespace engine {

class Clipboard {
public:
    static void SetText(std::string_view text);
    // Empty when nothing is there.
    static std::string GetText();
};

}  // namespace engine
