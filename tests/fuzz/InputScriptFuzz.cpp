// Input scripts: a broken one is a ContentError naming the place, never anything else.
#include "FuzzSupport.h"

#include "engine/core/ContentError.h"
#include "engine/platform/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    try {
        (void)engine::InputScript::Parse(fuzz::Text(data, size), "fuzz.json");
    } catch (const engine::ContentError&) {
    }
    return 0;
}
