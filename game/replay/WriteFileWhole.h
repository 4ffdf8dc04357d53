#pragma once
// Writes a whole file or nothing: a temporary file beside it, flushed, then renamed over it, so
// a crash never leaves half a recording or report behind.

#include <optional>
#include <string>

namespace replay {

// Returns why the file could not be written; nullopt when it was.
std::optional<std::string> WriteFileWhole(const std::string& file, const std::string& text);

// Why a file could not be created at `file` (its folder missing, or not a folder); nullopt
// when it can. For checking a flag's value before the run starts.
std::optional<std::string> CannotCreate(const std::string& file);

}  // namespace replay
