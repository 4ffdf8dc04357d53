#pragma once
// Writes an object graph as one MS-NRBF stream in the form the platform's binary serializer uses
// with its default settings: full member types on every class record, a ClassWithId for every
// further object of a class already written, strings as string records (a string met again as a
// reference), every other object deferred behind a reference and written afterwards in the order
// first met. Object ids follow that same order, starting at 1 for the root.

#include "engine/nrbf/Result.h"
#include "engine/nrbf/Value.h"

#include <cstdint>
#include <vector>

namespace engine::nrbf {

struct WriterOptions {
    bool compressNullRuns = true;  // false: one ObjectNull per null array element
};

// Fails (writing nothing) for a root that is not an object, or text that is not valid UTF-8.
Result<std::vector<std::uint8_t>> Write(const Value& root, const WriterOptions& options = {});

}  // namespace engine::nrbf
