/*
 * Checks a target path ahead of a run and later replaces the file there in one step, returning
 * failures as text for the caller to show.
 */
#include "game/replay/WriteFileWhole.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace replay {

std::optional<std::string> WriteFileWhole(const std::string& file, const std::string& text) {
    namespace fs = std::filesystem;
    const fs::path target(file);
    // Being in the target's folder keeps the rename within one file system; the process id keeps
    // two processes from sharing a temporary file.
    const fs::path temp = target.string() + ".partial-" + std::to_string(::getpid());
    std::FILE* out = std::fopen(temp.c_str(), "wb");
    if (!out) return "cannot create " + temp.string();
    // The data must reach the disk before the rename gives it the final name.
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size() &&
                         std::fflush(out) == 0 && ::fsync(::fileno(out)) == 0;
    const bool closed = std::fclose(out) == 0;
    std::error_code ec;
    if (!written || !closed) {
        fs::remove(temp, ec);
        return "cannot write " + temp.string();
    }
    fs::rename(temp, target, ec);
    if (ec) {
        // A second error code keeps the cleanup from overwriting the one reported below.
        std::error_code ignored;
        fs::remove(temp, ignored);
        return "cannot move " + temp.string() + " to " + file + ": " + ec.message();
    }
    return std::nullopt;
}

std::optional<std::string> CannotCreate(const std::string& file) {
    namespace fs = std::filesystem;
    if (file.empty()) return std::string("the file name is empty");
    const fs::path path(file);
    std::error_code ec;
    if (fs::is_directory(path, ec)) return "\"" + file + "\" is a folder";
    // A bare name such as "run.json" has no parent path, so the current folder is checked.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) return "the folder \"" + folder.string() + "\" does not exist";
    return std::nullopt;
}

}  // namespace replay
