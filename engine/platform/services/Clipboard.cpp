/*
 * Keeps the last text set in the process and also hands it to SDL while video is initialised;
 * reads then come from the system, so they include text copied in other programs.
 */
#include "engine/platform/services/Clipboard.h"

#include <SDL.h>

namespace engine {

namespace {
std::string& Local() {
    static std::string text;
    return text;
}
bool SystemClipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
}  // namespace

void Clipboard::SetText(std::string_view text) {
    Local().assign(text);
    if (SystemClipboard()) SDL_SetClipboardText(Local().c_str());
}

std::string Clipboard::GetText() {
    if (!SystemClipboard()) return Local();
    char* text = SDL_GetClipboardText();  // never null; an empty string on failure
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

}  // namespace engine
