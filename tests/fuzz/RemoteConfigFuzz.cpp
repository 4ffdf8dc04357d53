// The remote configuration document as the server might answer it.
#include "FuzzSupport.h"

#include "game/data/RemoteConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    (void)RemoteConfig::ParseConfig(fuzz::Text(data, size));
    return 0;
}
