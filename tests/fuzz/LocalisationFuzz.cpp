// The localisation table and its fallback dictionary format.
#include "FuzzSupport.h"

#include "engine/core/ContentError.h"
#include "game/data/ContentCheck.h"
#include "game/data/LocalisationSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    const std::string text = fuzz::Text(data, size);
    (void)LocalisationSystem::ReadRecords(text);
    (void)LocalisationSystem::ReadDictionary(text);
    // The two readers above run outside the try, so an exception from either one stops the fuzzer.
    // Only the table check may refuse its input, and only with a ContentError.
    try {
        ContentCheck::LocalisationTable(text, "fuzz.csv");
    } catch (const engine::ContentError&) {
    }
    return 0;
}
