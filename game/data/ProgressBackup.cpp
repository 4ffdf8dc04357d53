/*
 * Turns the save files of a folder into one line of text and such text back into files. Export
 * builds the container in memory, refuses a file that does not read as its record, then appends
 * the checksum and encodes the whole. Decode takes the same steps backwards and returns entries
 * only when all its checks have passed; Import calls it before touching the folder. The position
 * in kNames ties the two directions together: it fixes the order in the container, the name
 * expected at each place and the record type ReadableAs tries.
 */
#include "game/data/ProgressBackup.h"

#include "engine/nrbf/Reader.h"
#include "game/data/RecordCodec.h"
#include "game/data/SaveFile.h"
#include "game/data/SaveRecords.h"
#include "game/data/TovelFunc.h"

#include <array>
#include <fstream>
#include <system_error>
#include <tuple>

namespace tovelKit {

namespace {

using engine::nrbf::ErrorCode;
using engine::nrbf::MakeError;

constexpr std::array<char, 4> kMagic = {'S', 'N', 'P', 'B'};
// Codes are typed or pasted: anything longer than a few times the real size is not one.
constexpr std::size_t kMaxCodeChars = 64 * 1024;

// The index is the contract: ReadableAs switches on it and Decode compares names by position.
// Reordering or inserting here needs the same change there, and codes already handed out would no
// longer be accepted.
const char* const kNames[] = {"GameOptionSettings.data", "StageSaveDatas.data", "InventorySaveDatas.data",
                              "UnlockItemSaveDatas.data", "SystemDailySettings.data"};

// Parses the bytes and builds the record only to see whether both succeed; the record is thrown
// away and the first error is passed on.
template <class T>
engine::nrbf::Status Readable(const std::vector<std::uint8_t>& bytes) {
    auto root = engine::nrbf::Read(bytes);
    if (!root) return root.error();
    auto record = RecordCodec<T>::FromValue(*root);
    if (!record) return record.error();
    return {};
}

// Whether `bytes` read as the record of container entry `index` (kNames order).
engine::nrbf::Status ReadableAs(std::size_t index, const std::vector<std::uint8_t>& bytes) {
    switch (index) {
        case 0: return Readable<GameOptionDatas>(bytes);
        case 1: return Readable<StageSaveDatas>(bytes);
        case 2: return Readable<InventorySaveData>(bytes);
        case 3: return Readable<UnlockItemSaveDatas>(bytes);
        case 4: return Readable<SystemDailyDatas>(bytes);
        default: return MakeError(ErrorCode::WrongKind, "no such entry");
    }
}

// Lowest byte first, whatever the machine's own order: 0x01020304 goes out as 04 03 02 01.
// Cursor::U32 is the reverse.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Reads forward through a vector it only refers to, so the vector must outlive it. U8, U32 and
// Skip do not check bounds: the caller has to compare pos() with its own end first, as Decode
// does.
class Cursor {
public:
    explicit Cursor(const std::vector<std::uint8_t>& b) : b_(b) {}
    bool Take(std::size_t n) const { return pos_ + n <= b_.size(); }
    std::uint8_t U8() { return b_[pos_++]; }
    std::uint32_t U32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(b_[pos_++]) << (8 * i);
        return v;
    }
    std::size_t pos() const { return pos_; }
    void Skip(std::size_t n) { pos_ += n; }

private:
    const std::vector<std::uint8_t>& b_;
    std::size_t pos_ = 0;
};

engine::nrbf::Error Bad(const std::string& why) {
    return MakeError(ErrorCode::Malformed, "the backup code is not valid: " + why);
}

}  // namespace

const std::vector<std::string>& ProgressBackup::FileNames() {
    static const std::vector<std::string> names(std::begin(kNames), std::end(kNames));
    return names;
}

// Works bit by bit, without a table. `0u - (crc & 1u)` is all ones when the low bit is set and
// zero otherwise, so the polynomial is applied without a branch. Empty input gives 0, because the
// start value is inverted again at the end.
std::uint32_t ProgressBackup::Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string ProgressBackup::Base64Encode(const std::vector<std::uint8_t>& bytes) {
    static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes form 24 bits, cut into four 6-bit indexes; missing bytes count as zero. The
        // two bytes 0x4D 0x61 give n = 0x4D6100, so the indexes 19, 22 and 4 and one '=': "TWE=".
        const std::uint32_t n = (static_cast<std::uint32_t>(bytes[i]) << 16) |
                                (i + 1 < bytes.size() ? static_cast<std::uint32_t>(bytes[i + 1]) << 8 : 0u) |
                                (i + 2 < bytes.size() ? static_cast<std::uint32_t>(bytes[i + 2]) : 0u);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
    }
    return out;
}

engine::nrbf::Result<std::vector<std::uint8_t>> ProgressBackup::Base64Decode(std::string_view text) {
    // Surrounding white space (a pasted line) is fine; inside the code it is not.
    while (!text.empty() &&
           (text.front() == ' ' || text.front() == '\n' || text.front() == '\r' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\n' || text.back() == '\r' || text.back() == '\t'))
        text.remove_suffix(1);
    if (text.empty()) return Bad("it is empty");
    // Refused before decoding starts, which bounds the output too: 65536 characters give at most
    // 49152 bytes.
    if (text.size() > kMaxCodeChars)
        return Bad("it is longer than " + std::to_string(kMaxCodeChars) + " characters");
    if (text.size() % 4 != 0) return Bad("its length is not a multiple of 4");
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + k];
            const bool last = i + 4 == text.size();
            // '=' is padding only in the last group, at the fourth place, or at the third when the
            // fourth is '=' as well. Anywhere else it goes on to value(), which returns -1 and so
            // ends in the error below.
            if (c == '=' && last && k >= 2 && (k == 3 || text[i + 3] == '=')) {
                v[k] = 0;
                ++pad;
                continue;
            }
            v[k] = value(c);
            if (v[k] < 0 || pad > 0)
                return Bad("character " + std::to_string(i + k + 1) + " ('" + std::string(1, c) +
                           "') is not base64");
        }
        const std::uint32_t n = (static_cast<std::uint32_t>(v[0]) << 18) |
                                (static_cast<std::uint32_t>(v[1]) << 12) |
                                (static_cast<std::uint32_t>(v[2]) << 6) | static_cast<std::uint32_t>(v[3]);
        out.push_back(static_cast<std::uint8_t>(n >> 16));
        // One '=' leaves two real bytes and two leave one: "TWE=" gives back 0x4D and 0x61, and
        // the zero third byte is dropped.
        if (pad < 2) out.push_back(static_cast<std::uint8_t>(n >> 8));
        if (pad < 1) out.push_back(static_cast<std::uint8_t>(n));
    }
    return out;
}

engine::nrbf::Result<std::string> ProgressBackup::Export(const std::filesystem::path& dir) {
    std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
    out.push_back(kVersion);
    out.push_back(static_cast<std::uint8_t>(FileNames().size()));
    for (std::size_t i = 0; i < FileNames().size(); ++i) {
        const std::string& name = FileNames()[i];
        out.push_back(static_cast<std::uint8_t>(name.size()));
        out.insert(out.end(), name.begin(), name.end());
        const std::filesystem::path file = dir / name;
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) {
            // The name is already written, so an absent file still takes its place and the count
            // and order stay fixed.
            out.push_back(0);
            continue;
        }
        auto bytes = SaveFile::Read(file, TovelFunc::kMaxSaveFileBytes);
        if (!bytes) return bytes.error();
        // Decode applies the same test, so a file that fails here would give a code that no import
        // accepts.
        if (auto ok = ReadableAs(i, *bytes); !ok)
            return MakeError(ok.error().code,
                             file.string() + " is not a readable save: " + ok.error().message);
        out.push_back(1);
        PutU32(out, static_cast<std::uint32_t>(bytes->size()));
        out.insert(out.end(), bytes->begin(), bytes->end());
    }
    // Has to come last, as it covers everything collected so far. The checksum is computed before
    // PutU32 starts to append, so it does not include itself.
    PutU32(out, Crc32(out.data(), out.size()));
    return Base64Encode(out);
}

engine::nrbf::Result<std::string> ProgressBackup::ExportToFile(const std::filesystem::path& dir) {
    auto code = Export(dir);
    if (!code) return code;
    // The newline is only in the file, not in the returned code. Base64Decode trims it, so the
    // whole text of the file can be pasted back.
    std::string text = *code + "\n";
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    // A failed write fails the whole call, even though the code itself was built.
    if (auto ok = SaveFile::WriteWhole(dir / std::string(kExportFileName), bytes); !ok) return ok.error();
    return code;
}

engine::nrbf::Result<std::vector<ProgressBackup::Entry>> ProgressBackup::Decode(std::string_view code) {
    auto decoded = Base64Decode(code);
    if (!decoded) return decoded.error();
    const std::vector<std::uint8_t>& b = *decoded;
    // Four magic bytes, version, count and a 4-byte checksum make 10. With fewer, the fixed reads
    // below and `b.size() - 4` would leave the buffer.
    if (b.size() < kMagic.size() + 2 + 4) return Bad("it is too short");
    if (!std::equal(kMagic.begin(), kMagic.end(), b.begin())) return Bad("it is not a progress backup");
    const std::uint32_t stored = static_cast<std::uint32_t>(b[b.size() - 4]) |
                                 (static_cast<std::uint32_t>(b[b.size() - 3]) << 8) |
                                 (static_cast<std::uint32_t>(b[b.size() - 2]) << 16) |
                                 (static_cast<std::uint32_t>(b[b.size() - 1]) << 24);
    // Compared before any length field is used, so a copying error ends here with one clear
    // message. The bounds checks below are still needed: a matching checksum does not prove that
    // the lengths fit.
    if (Crc32(b.data(), b.size() - 4) != stored)
        return Bad("its checksum does not match (a character was changed or lost)");
    Cursor c(b);
    c.Skip(kMagic.size());
    const std::uint8_t version = c.U8();
    if (version != kVersion)
        return Bad("it is of version " + std::to_string(version) + "; this game reads version " +
                   std::to_string(kVersion));
    const std::uint8_t count = c.U8();
    if (count != FileNames().size())
        return Bad("it holds " + std::to_string(count) + " saves, not " + std::to_string(FileNames().size()));
    // Entries have to stop here; the last four bytes are the checksum.
    const std::size_t end = b.size() - 4;
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < count; ++i) {
        if (c.pos() + 1 > end) return Bad("it ends inside save " + std::to_string(i + 1));
        const std::uint8_t nameLength = c.U8();
        // The + 1 is the presence byte, so the U8 that follows the name needs no check of its own.
        if (c.pos() + nameLength + 1 > end) return Bad("it ends inside save " + std::to_string(i + 1));
        Entry e;
        e.name.assign(reinterpret_cast<const char*>(b.data() + c.pos()), nameLength);
        c.Skip(nameLength);
        if (e.name != FileNames()[i])
            return Bad("save " + std::to_string(i + 1) + " is \"" + e.name + "\", not \"" + FileNames()[i] +
                       "\"");
        const std::uint8_t present = c.U8();
        if (present > 1) return Bad(e.name + " has a presence byte of " + std::to_string(present));
        e.present = present == 1;
        if (e.present) {
            if (c.pos() + 4 > end) return Bad("it ends inside " + e.name);
            const std::uint32_t length = c.U32();
            // The length must fit between the current position and the checksum: with pos 60 and
            // end 100, 40 passes and 41 does not.
            if (length > TovelFunc::kMaxSaveFileBytes || c.pos() + length > end)
                return Bad(e.name + " claims " + std::to_string(length) + " bytes, more than the code holds");
            e.bytes.assign(b.begin() + static_cast<std::ptrdiff_t>(c.pos()),
                           b.begin() + static_cast<std::ptrdiff_t>(c.pos() + length));
            c.Skip(length);
            if (auto ok = ReadableAs(i, e.bytes); !ok)
                return Bad(e.name + " does not read: " + ok.error().message);
        }
        entries.push_back(std::move(e));
    }
    if (c.pos() != end) return Bad(std::to_string(end - c.pos()) + " bytes follow the last save");
    return entries;
}

// Works through the entries in container order: the current file is moved aside, then the new one
// is written. For an entry marked absent only the first step happens, so that save is gone from
// the folder afterwards. An error stops the loop at that file, with the earlier ones already
// replaced; `movedAside` then lists what was moved up to that point.
engine::nrbf::Status ProgressBackup::Import(const std::filesystem::path& dir, std::string_view code,
                                            std::vector<std::filesystem::path>* movedAside) {
    auto entries = Decode(code);
    if (!entries) return entries.error();
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec))
        return MakeError(ErrorCode::Invalid, dir.string() + " is not a folder");
    for (const Entry& e : *entries) {
        const std::filesystem::path file = dir / e.name;
        if (std::filesystem::exists(file, ec)) {
            auto aside = SaveFile::MoveAside(file, "replaced");
            if (!aside) return aside.error();
            if (movedAside) movedAside->push_back(*aside);
        }
        if (e.present)
            if (auto ok = SaveFile::WriteWhole(file, e.bytes); !ok) return ok;
    }
    return {};
}

}  // namespace tovelKit
