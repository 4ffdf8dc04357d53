#pragma once
// Shared by the fuzz targets: the parsers log every problem they meet, which would drown the
// fuzzer's own output, so logging is swallowed once per process.

#include "engine/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

inline void QuietLog() {
    static const bool once = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)once;
}

inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
