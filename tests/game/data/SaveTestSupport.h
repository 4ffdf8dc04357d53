/*
 * Builds expected save files by hand and gives each test its own data folder. StreamBytes appends
 * little-endian pieces, and the Fresh functions chain them into whole files whose object ids are
 * assigned by hand, so adding or moving an object means renumbering the references to it.
 * LocalFileTest owns a ScratchDir, points the platform's data path at it in SetUp and puts the
 * process-wide settings back in TearDown. The folder itself goes when the fixture is destroyed,
 * after TearDown.
 */
#pragma once
// Shared by the save tests: a scratch folder per test, whole-file helpers, the expected bytes of
// the fresh files, and a fixture that points LocalFile at a fresh data folder.

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/data/LocalFile.h"
#include "game/data/RecordCodec.h"
#include "engine/platform/services/SystemLanguage.h"
#include "game/data/TovelFunc.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace savetest {

using Bytes = std::vector<std::uint8_t>;

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchDir {
public:
    // mkdtemp replaces the six X characters in place and creates the folder, so it needs a
    // writable buffer and path_ is taken only afterwards.
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sniper-save-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    // The error_code overload reports a failed removal without throwing, as an exception leaving a
    // destructor would end the program.
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the same folder a second time, possibly while the other owner still uses
    // it.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string file(std::string_view name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// A file that cannot be opened gives an empty vector, the same as an empty file. Binary mode keeps
// every byte as stored.
inline Bytes ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces any earlier contents. The stream closes on return, so the caller can read the file
// straight away.
inline void WriteBytes(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Little-endian stream pieces, to spell out expected files byte by byte.
class StreamBytes {
public:
    StreamBytes& u8(std::uint8_t v) {
        bytes_.push_back(v);
        return *this;
    }
    // Shifts the unsigned form, lowest byte first: 3 becomes 03 00 00 00 and -1 becomes ff ff ff
    // ff.
    StreamBytes& i32(std::int32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes_.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    // Copies the bit pattern without converting the number: 3.0f is 0x40400000 and is written as
    // 00 00 40 40.
    StreamBytes& f32(float v) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, 4);
        return i32(static_cast<std::int32_t>(bits));
    }
    // LengthPrefixedString: 7-bit variable-length byte count, then the UTF-8 bytes.
    StreamBytes& str(std::string_view s) {
        // Seven bits per byte, low bits first, with 0x80 set while more follow: 127 is 7f, 128 is
        // 80 01. The do loop runs at least once, so an empty string still gets its 00.
        std::size_t n = s.size();
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            if (n) b |= 0x80;
            bytes_.push_back(b);
        } while (n);
        bytes_.insert(bytes_.end(), s.begin(), s.end());
        return *this;
    }
    // Header, then the record's library as id 2.
    StreamBytes& begin() {
        // The first id names object 1 as the root, so callers must give their record id 1 and
        // close its member types with library id 2.
        u8(0x00).i32(1).i32(-1).i32(1).i32(0);
        return u8(0x0C).i32(2).str(tovelKit::kSaveLibraryName);
    }
    StreamBytes& stringObject(std::int32_t id, std::string_view s) { return u8(0x06).i32(id).str(s); }
    // The id may belong to an object that comes later in the stream, as with the lists in
    // FreshInventoryFile.
    StreamBytes& reference(std::int32_t id) { return u8(0x09).i32(id); }
    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
};

inline const std::string kStringList =
    "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, "
    "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
inline const std::string kIntList =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, "
    "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";

// A freshly created stage file (both fields 1).
inline Bytes FreshStageFile() {
    StreamBytes s;
    s.begin().u8(0x05).i32(1).str("tovelKit.StageSaveDatas").i32(2);
    // Two primitive tags, then the Int32 code for each, then the library id. The values that
    // follow are bare, in member order.
    s.str("rankStage").str("sceneStage").u8(0).u8(0).u8(8).u8(8).i32(2);
    s.i32(1).i32(1).u8(0x0B);
    return s.bytes();
}

// A fresh options file with the given language.
inline Bytes FreshOptionsFile(std::string_view language) {
    StreamBytes s;
    s.begin().u8(0x05).i32(1).str("tovelKit.GameOptionDatas").i32(8);
    for (const char* m : {"isHaptic", "isBGM", "isSoundEffect", "language", "rotateSensi", "aimingSensi",
                          "gold", "headShotCount"}) {
        s.str(m);
    }
    for (std::uint8_t t : {0, 0, 0, 1, 0, 0, 0, 0}) s.u8(t);
    // Seven codes for eight members, because the string language has no primitive type: three
    // booleans, two singles, two int32.
    for (std::uint8_t p : {1, 1, 1, 11, 11, 8, 8}) s.u8(p);
    s.i32(2);
    s.u8(1).u8(1).u8(1).stringObject(3, language).f32(3.0f).f32(3.0f).i32(0).i32(0).u8(0x0B);
    return s.bytes();
}

// A fresh inventory file: the first list declares the class, the other two point at it.
inline Bytes FreshInventoryFile() {
    StreamBytes s;
    s.begin().u8(0x05).i32(1).str("tovelKit.InventorySaveData").i32(6);
    for (const char* m : {"selectSkin", "selectWeapon", "selectDance", "skins", "weapons", "dances"}) {
        s.str(m);
    }
    for (std::uint8_t t : {1, 1, 1, 3, 3, 3}) s.u8(t);
    s.str(kStringList).str(kStringList).str(kStringList).i32(2);
    s.stringObject(3, "FBI White").stringObject(4, "Halvern").stringObject(5, "Applause");
    // Strings sit inline as objects 3 to 5, while the lists are only referenced here and follow as
    // objects 6 to 8, then their arrays as 9 to 11.
    s.reference(6).reference(7).reference(8);
    s.u8(0x04).i32(6).str(kStringList).i32(3).str("_items").str("_size").str("_version");
    s.u8(6).u8(0).u8(0).u8(8).u8(8);
    s.reference(9).i32(1).i32(0);
    // Record 01 gives its own id, 7, and then the id of the object whose class description it
    // reuses, 6, so no names or types are repeated.
    s.u8(0x01).i32(7).i32(6).reference(10).i32(1).i32(0);
    s.u8(0x01).i32(8).i32(6).reference(11).i32(1).i32(0);
    // The element repeats the text of object 3 but is a new object, 12: equal strings are not
    // merged into a reference.
    s.u8(0x11).i32(9).i32(1).stringObject(12, "FBI White");
    s.u8(0x11).i32(10).i32(1).stringObject(13, "Halvern");
    s.u8(0x11).i32(11).i32(1).stringObject(14, "Applause");
    s.u8(0x0B);
    return s.bytes();
}

inline Bytes FreshUnlockFile() {
    StreamBytes s;
    s.begin().u8(0x05).i32(1).str("tovelKit.UnlockItemSaveDatas").i32(3);
    s.str("currentKey").str("currentValue").str("unlockSaveKey");
    s.u8(0).u8(0).u8(3).u8(8).u8(8).str(kIntList).i32(2);
    s.i32(1).i32(0).reference(3);
    s.u8(0x04).i32(3).str(kIntList).i32(3).str("_items").str("_size").str("_version");
    // 7 marks _items as a primitive array, which needs an element type of its own; hence three
    // Int32 codes, where the string list has two.
    s.u8(7).u8(0).u8(0).u8(8).u8(8).u8(8);
    s.reference(4).i32(0).i32(0);
    // Even an empty list has a backing array, with length 0 and its element type.
    s.u8(0x0F).i32(4).i32(0).u8(8);
    s.u8(0x0B);
    return s.bytes();
}

// LocalFile on a fresh data folder, with a fixed system language and no collaborators.
class LocalFileTest : public engine::test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        LocalFile::ResetForTests();
        // The returned optional holds a value on failure. ASSERT then ends SetUp, and gtest skips
        // the test body.
        ASSERT_FALSE(engine::Platform::usePersistentDataPath(dir.path()).has_value());
        engine::SystemLanguage::setOverride("English");
        LocalFile::SetApplyRotateSensiHook({});
        TovelFunc::SetAudioMixer({});
    }
    void TearDown() override {
        engine::SystemLanguage::setOverride(std::nullopt);
        LocalFile::SetApplyRotateSensiHook({});
        // Restores the engine's mixer, not the empty one set in SetUp, so later tests in the same
        // process do not inherit it.
        TovelFunc::SetAudioMixer(TovelFunc::EngineMixer());
        WorldTest::TearDown();
        LocalFile::ResetForTests();
    }
    LocalFile& local() { return *LocalFile::Instance(); }
    // Plain concatenation, with no separator added, so fileName must begin with one: folder /tmp/x
    // and name /a give /tmp/x/a.
    std::string path(std::string_view fileName) const { return dir.path().string() + std::string(fileName); }

    ScratchDir dir;
};

}  // namespace savetest
