#pragma once
// The progress backup: the five save files as one text code the player can copy, and back.
//
// The code is base64 of a small container: "SNPB", a version byte (1), the entry count (5),
// then per save file in a fixed order its name, a presence byte, a 32-bit length and its bytes,
// and last a CRC-32 of everything before it (all integers little-endian). A file that does not
// exist is carried as absent.
//
// Import checks the whole code first (base64, magic, version, names, lengths, checksum, and that
// every record reads as its record) and changes nothing when any of it is wrong. Only then are
// the files replaced, each written whole; every file replaced or removed is first moved aside
// ("<name>.replaced-<UTC stamp>"), never deleted.

#include "engine/nrbf/Result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tovelKit {

class ProgressBackup {
public:
    static constexpr std::uint8_t kVersion = 1;
    // The file the export also leaves in the data folder.
    static constexpr std::string_view kExportFileName = "progress-backup.txt";

    // The five file names ("GameOptionSettings.data", ...), in container order.
    static const std::vector<std::string>& FileNames();

    // The code of the save files in `dir`; a present file that cannot be read as its record is
    // refused (a backup of damage would restore damage).
    static engine::nrbf::Result<std::string> Export(const std::filesystem::path& dir);
    // Export, and write the code to kExportFileName in `dir`.
    static engine::nrbf::Result<std::string> ExportToFile(const std::filesystem::path& dir);

    struct Entry {
        std::string name;
        bool present = false;
        std::vector<std::uint8_t> bytes;
    };
    // The checked entries of a code, or why it is refused.
    static engine::nrbf::Result<std::vector<Entry>> Decode(std::string_view code);
    // Replaces the save files in `dir` with those of the code; the paths moved aside are listed in
    // `movedAside` when given.
    static engine::nrbf::Status Import(const std::filesystem::path& dir, std::string_view code,
                                       std::vector<std::filesystem::path>* movedAside = nullptr);

    static std::string Base64Encode(const std::vector<std::uint8_t>& bytes);
    static engine::nrbf::Result<std::vector<std::uint8_t>> Base64Decode(std::string_view text);
    static std::uint32_t Crc32(const std::uint8_t* data, std::size_t size);
};

}  // namespace tovelKit
