#pragma once
// The file side of a save: a capped whole-file read, a write that never leaves a half file, and
// moving an unreadable file out of the way without losing it.

#include "engine/nrbf/Result.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace tovelKit {

class SaveFile {
public:
    enum class Flush {
        ToDisk,  // fsync the file before the rename and the folder after: survives power loss
        None,    // still never half-written for a crash of this process, but not for the device
    };

    // The whole file. A file above maxBytes is refused from its size alone, before any read.
    static engine::nrbf::Result<std::vector<std::uint8_t>> Read(const std::filesystem::path& file,
                                                                std::uintmax_t maxBytes);

    // Writes `bytes` to "<file>.tmp" in the same folder and renames it over `file`, so a reader
    // (or the next launch after a crash) sees the old content or the new, never a mix. On
    // failure the old file is untouched and the temporary one removed.
    static engine::nrbf::Status WriteWhole(const std::filesystem::path& file,
                                           std::span<const std::uint8_t> bytes, Flush flush = Flush::ToDisk);

    // Renames `file` to "<file>.<why>-YYYYMMDD-HHMMSS" (UTC; "-2", "-3"... when that is taken)
    // in its own folder and returns the new path.
    static engine::nrbf::Result<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                                                 std::string_view why);

    // Writes a copy of `file` beside it under the name MoveAside would give, leaving `file` as it
    // is; returns the copy's path.
    static engine::nrbf::Result<std::filesystem::path> KeepCopy(const std::filesystem::path& file,
                                                                std::string_view why);

    static std::filesystem::path TempPathOf(const std::filesystem::path& file);
};

}  // namespace tovelKit
