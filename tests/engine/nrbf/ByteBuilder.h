/*
 * Builds MS-NRBF byte streams for the tests through chained calls that append to one growing
 * buffer. Small writers for bytes, little-endian integers and prefixed strings feed the record
 * writers above them. Nothing is validated, so a test can also produce wrong ids, counts or record
 * orders; the caller supplies the header first and the end record last.
 */
#pragma once
// Assembles test streams record by record, so each fixture reads like the layout it stands for.

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace nrbf_test {

inline const char* const kLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline const char* const kStringList =
    "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, "
    "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
inline const char* const kIntList =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, "
    "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";

class ByteBuilder {
public:
    ByteBuilder& u8(std::uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    ByteBuilder& raw(std::initializer_list<std::uint8_t> v) {
        bytes.insert(bytes.end(), v);
        return *this;
    }
    // Writes the low n bytes, lowest first. n must not exceed 8, since a shift by 64 bits or more
    // is undefined.
    ByteBuilder& le(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    ByteBuilder& i32(std::int32_t v) { return le(static_cast<std::uint32_t>(v), 4); }
    // Length-prefixed UTF-8 text: 7 bits of the length per byte, low bits first.
    ByteBuilder& str(std::string_view s) {
        // A length of 300 becomes 0xAC 0x02: the low seven bits with the continuation bit set,
        // then 300 >> 7 = 2. The loop tests at the bottom so that an empty string still writes its
        // single zero byte.
        std::size_t n = s.size();
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            u8(n ? (b | 0x80) : b);
        } while (n);
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }

    // Takes 17 bytes: the record type, root id, header id -1, then major version 1 and minor
    // version 0.
    ByteBuilder& header(std::int32_t root = 1) { return u8(0x00).i32(root).i32(-1).i32(1).i32(0); }
    ByteBuilder& library(std::int32_t id, std::string_view name = kLibrary) {
        return u8(0x0C).i32(id).str(name);
    }
    ByteBuilder& string(std::int32_t id, std::string_view s) { return u8(0x06).i32(id).str(s); }
    ByteBuilder& ref(std::int32_t id) { return u8(0x09).i32(id); }
    ByteBuilder& null() { return u8(0x0A); }
    ByteBuilder& end() { return u8(0x0B); }
    // ClassInfo: id, name, count, member names.
    ByteBuilder& classHead(std::int32_t id, std::string_view name,
                           std::initializer_list<std::string_view> members) {
        i32(id).str(name).i32(static_cast<std::int32_t>(members.size()));
        for (auto m : members) str(m);
        return *this;
    }
    // SystemClassWithMembersAndTypes of a List<string> or List<int> and its three values.
    ByteBuilder& listClass(std::int32_t id, bool ints, std::int32_t items, std::int32_t size) {
        u8(0x04).classHead(id, ints ? kIntList : kStringList, {"_items", "_size", "_version"});
        u8(ints ? 7 : 6).u8(0).u8(0);
        // A primitive array member (7) carries its element type, here Int32, whereas a string
        // array member (6) carries nothing. The next two codes are for _size and _version.
        if (ints) u8(8);
        return u8(8).u8(8).ref(items).i32(size).i32(0);
    }
    // The metadata id must name a class with the same three members, since this record repeats no
    // names or types.
    ByteBuilder& listWithId(std::int32_t id, std::int32_t metadata, std::int32_t items, std::int32_t size) {
        return u8(0x01).i32(id).i32(metadata).ref(items).i32(size).i32(0);
    }

    std::vector<std::uint8_t> bytes;
};

}  // namespace nrbf_test
