#pragma once
// Reads one MS-NRBF stream into an object graph and returns its root. Every length and count is
// checked against the bytes left and the limits below before anything is allocated, so a hostile
// or damaged file costs an error message, never a crash.

#include "engine/nrbf/Result.h"
#include "engine/nrbf/Value.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace engine::nrbf {

struct ReaderOptions {
    int maxDepth = 64;                         // objects written inside objects (clamped to 256)
    std::size_t maxObjects = 1'000'000;        // strings, class objects and arrays
    std::size_t maxArrayElements = 4'000'000;  // all arrays together (null runs count in full)
};

// Errors read "offset N: what was wrong".
Result<Value> Read(std::span<const std::uint8_t> bytes, const ReaderOptions& options = {});

}  // namespace engine::nrbf
