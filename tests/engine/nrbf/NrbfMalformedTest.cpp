// Broken and hostile streams: each must give an error naming the fault, never a crash.

#include "ByteBuilder.h"

#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace engine::nrbf;
using nrbf_test::ByteBuilder;

namespace {

// Class "T" (id 1) of the library with id 2, one member of the given binary type.
ByteBuilder OneMember(std::uint8_t binaryType) {
    ByteBuilder b;
    b.header().library(2).u8(0x05).classHead(1, "T", {"m"}).u8(binaryType);
    // Primitive (0) and PrimitiveArray (7) need a type code after them, and 8 is Int32. Other
    // binary types with extra information, such as a class name, are not handled here.
    if (binaryType == 0 || binaryType == 7) b.u8(8);
    // The stream stops right after the library id, so the next thing a caller appends is read as
    // the value of "m".
    b.i32(2);
    return b;
}

// Nests arrays of one element inside each other, with a null in the innermost. The outer array
// comes on top of the count, so DepthBomb(10) is 11 arrays deep.
ByteBuilder DepthBomb(int levels) {
    ByteBuilder b;
    b.header().u8(0x10).i32(1).i32(1);
    for (int i = 0; i < levels; ++i) b.u8(0x10).i32(i + 2).i32(1);
    b.null().end();
    return b;
}

// A stream that uses most forms: the base for truncation and mutation.
std::vector<std::uint8_t> RichStream() {
    ByteBuilder b;
    b.header().library(2).u8(0x05).classHead(1, "Inv", {"s", "a", "b", "n", "o"});
    // The five type codes come first, then the extra information only for members that need it: a
    // class name each for "a" and "b", and Int32 for "n". String and Object add nothing.
    b.raw({1, 3, 3, 0, 2}).str(nrbf_test::kStringList).str(nrbf_test::kIntList).u8(8).i32(2);
    // Member values follow in declaration order. References 4, 5 and 8 point forward to records
    // written below, and the accented letter makes the byte length of the string differ from its
    // character count.
    b.string(3, "héllo").ref(4).ref(5).i32(-9).ref(8);
    b.listClass(4, false, 6, 2).listClass(5, true, 7, 1);
    // The four slots are filled by a reference, an inline string and a run of two nulls.
    b.u8(0x11).i32(6).i32(4).ref(3).string(9, "w").u8(0x0D).u8(2);
    b.u8(0x0F).i32(7).i32(2).u8(8).i32(77).i32(0);
    b.u8(0x10).i32(8).i32(3).u8(0x08).u8(6).le(0x3FF0000000000000ull, 8);
    // Completes the three slots of array 8: the boxed double above, a list reusing the metadata of
    // object 4, and a null run of one.
    b.u8(0x01).i32(10).i32(4).ref(6).i32(0).i32(0).u8(0x0E).i32(1).end();
    return b.bytes;
}

// The name becomes part of the test name, so it must be unique and alphanumeric. The fragment is
// matched as a substring of the message, and it pins the position too where it includes an offset.
struct MalformedCase {
    const char* name;
    std::function<ByteBuilder()> build;
    const char* fragment;
};

// Most cases break one thing in an otherwise plausible stream, so that the intended check is the
// one that fires. The valid header takes 17 bytes, which is why a bad first record is reported at
// offset 17. BadVersion points at offset 9, where the major version follows one type byte and two
// 4-byte ids. Where a message counts 1 byte left, that byte is the closing MessageEnd.
const MalformedCase kCases[] = {
    {"Empty", [] { return ByteBuilder(); }, "offset 0: the stream is empty"},
    {"NoHeader", [] { return ByteBuilder().string(1, "x").end(); }, "not a SerializationHeader"},
    {"BadVersion", [] { return ByteBuilder().u8(0).i32(1).i32(-1).i32(2).i32(0).end(); },
     "offset 9: format version 2.0 is not 1.0"},
    {"UnknownRecord", [] { return ByteBuilder().header().u8(0x2A).end(); },
     "offset 17: record type 0x2A is not an MS-NRBF record"},
    {"MethodCall", [] { return ByteBuilder().header().u8(0x15).end(); }, "not supported"},
    {"ReferenceAtTopLevel", [] { return ByteBuilder().header().ref(1).end(); },
     "(MemberReference) cannot stand at the top level"},
    {"HugeString",
     [] {
         // The prefix decodes to 18 * 128 + 116 * 16384 + 1 * 2097152 = 4000000, a well-formed
         // length that far exceeds the data.
         return ByteBuilder().header().u8(0x06).i32(1).raw({0x80, 0x92, 0xF4, 0x01}).end();
     },
     "string length 4000000 exceeds the 1 bytes left"},
    {"SixByteLength",
     [] {
         // Five groups of seven bits already cover a 32-bit length, so a fifth byte that still
         // asks for another is an error.
         return ByteBuilder().header().u8(0x06).i32(1).raw({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}).end();
     },
     "more than 5 bytes"},
    {"BadUtf8", [] { return ByteBuilder().header().string(1, "a\xED\xA0\x80").end(); },
     "string is not valid UTF-8"},
    {"OverlongUtf8", [] { return ByteBuilder().header().string(1, "\xC0\xAF").end(); }, "not valid UTF-8"},
    {"NegativeArrayLength", [] { return ByteBuilder().header().u8(0x11).i32(1).i32(-1).end(); },
     "array length -1 is negative"},
    {"NegativeMemberCount", [] { return ByteBuilder().header().u8(0x04).i32(1).str("C").i32(-2).end(); },
     "member count -2 is negative"},
    {"HugeMemberCount", [] { return ByteBuilder().header().u8(0x04).i32(1).str("C").i32(1000000).end(); },
     "member count 1000000 exceeds the 1 bytes left"},
    {"PrimitiveArrayPastEnd", [] { return ByteBuilder().header().u8(0x0F).i32(1).i32(1000000).u8(8).end(); },
     "array of 1000000 Int32 needs 4000000 bytes, only 1 left"},
    {"DanglingReference", [] { return OneMember(1).ref(99).end(); },
     "reference to object id 99, which the stream never defines"},
    {"DuplicateId", [] { return OneMember(1).string(1, "again").end(); }, "object id 1 is defined twice"},
    {"DuplicateLibrary", [] { return OneMember(1).library(2).null().end(); },
     "library id 2 is defined twice"},
    {"UndefinedLibrary", [] { return ByteBuilder().header().u8(0x05).classHead(1, "C", {}).i32(9).end(); },
     "library id 9, which the stream never defines"},
    {"UnknownMetadata", [] { return ByteBuilder().header().u8(0x01).i32(1).i32(7).end(); }, "metadata id 7"},
    {"MissingMessageEnd", [] { return ByteBuilder().header().string(1, "x"); },
     "the stream ends without MessageEnd"},
    {"TrailingGarbage", [] { return ByteBuilder().header().string(1, "x").end().u8(0); },
     "1 bytes of trailing data after MessageEnd"},
    {"DepthBomb", [] { return DepthBomb(200); }, "nested deeper than 64 levels"},
    {"NullRunOverrun", [] { return ByteBuilder().header().u8(0x11).i32(1).i32(2).u8(0x0D).u8(5).end(); },
     "a run of 5 nulls overruns the array (2 elements left)"},
    {"ZeroNullRun", [] { return ByteBuilder().header().u8(0x11).i32(1).i32(2).u8(0x0D).u8(0).end(); },
     "a run of 0 nulls"},
    {"NegativeNullRun", [] { return ByteBuilder().header().u8(0x10).i32(1).i32(2).u8(0x0E).i32(-3).end(); },
     "null count -3 is negative"},
    {"NullRunAsMember", [] { return OneMember(2).u8(0x0D).u8(2).end(); },
     "(ObjectNullMultiple256) cannot stand as a member value"},
    {"PrimitiveInStringArray",
     [] { return ByteBuilder().header().u8(0x11).i32(1).i32(1).u8(0x08).u8(8).i32(1).end(); },
     "cannot stand in a string array"},
    {"StringArrayReferencesArray", [] { return ByteBuilder().header().u8(0x11).i32(1).i32(1).ref(1).end(); },
     "string array id 1 holds a StringArray"},
    {"StringMemberHoldsArray", [] { return OneMember(1).ref(3).u8(0x11).i32(3).i32(0).end(); },
     "object id 1 (T): member \"m\" is declared String but holds StringArray"},
    {"IntArrayMemberHoldsStrings", [] { return OneMember(7).ref(3).u8(0x11).i32(3).i32(0).end(); },
     "declared PrimitiveArray of Int32 but holds StringArray"},
    {"BadBoolean", [] { return ByteBuilder().header().u8(0x10).i32(1).i32(1).u8(0x08).u8(1).u8(2).end(); },
     "Boolean byte 2 is neither 0 nor 1"},
    {"BadPrimitiveCode", [] { return ByteBuilder().header().u8(0x0F).i32(1).i32(0).u8(4).end(); },
     "array element type 4 is not a primitive type"},
    {"BadBinaryType", [] { return ByteBuilder().header().u8(0x04).classHead(1, "C", {"m"}).u8(9).end(); },
     "member type 9 is not a binary type"},
    {"BadChar", [] { return ByteBuilder().header().u8(0x0F).i32(1).i32(1).u8(3).u8(0xFF).end(); },
     "Char is not valid UTF-8"},
    {"RankTwo",
     [] {
         // Apart from the rank the record is consistent: two lengths of 1, an Int32 element type
         // and a single value.
         return ByteBuilder().header().u8(0x07).i32(1).u8(2).i32(2).i32(1).i32(1).u8(0).u8(8).i32(0).end();
     },
     "arrays of rank 2 are not supported"},
    {"LowerBound",
     [] {
         // Array type 3 adds a lower bound after the length. Zero is accepted there, so only the 5
         // is at fault.
         return ByteBuilder().header().u8(0x07).i32(1).u8(3).i32(1).i32(1).i32(5).u8(0).u8(8).i32(0).end();
     },
     "arrays with lower bound 5 are not supported"},
    {"RootNamesNothing", [] { return ByteBuilder().header(5).string(1, "x").end(); },
     "the header's root id 5 names no object"},
    {"MessageEndInsideObject", [] { return OneMember(1).end(); },
     "(MessageEnd) cannot stand inside an object"},
};

class NrbfMalformed : public testing::TestWithParam<MalformedCase> {};

TEST_P(NrbfMalformed, ReportsTheFault) {
    const MalformedCase& c = GetParam();
    auto result = Read(c.build().bytes);
    // Asserted rather than expected, because the lines below use the error, which exists only on
    // failure.
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().code, ErrorCode::Malformed);
    EXPECT_NE(result.error().message.find(c.fragment), std::string::npos)
        << "got: " << result.error().message;
}

// The generator names each test after its case, so a failure shows the case name instead of an
// index.
INSTANTIATE_TEST_SUITE_P(Cases, NrbfMalformed, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<MalformedCase>& p) { return p.param.name; });

TEST(NrbfLimits, CapsFromTheOptions) {
    ByteBuilder nulls;  // five bytes that ask for two billion slots
    // The null run is exactly as long as the array, so the overrun check has nothing to object to
    // and the element cap must reject it.
    nulls.header().u8(0x10).i32(1).i32(0x7FFFFFFF).u8(0x0E).i32(0x7FFFFFFF).end();
    auto big = Read(nulls.bytes);
    ASSERT_FALSE(big.ok());
    EXPECT_NE(big.error().message.find("arrays hold more than 4000000 elements"), std::string::npos)
        << big.error().message;

    ByteBuilder three;
    three.header().u8(0x10).i32(1).i32(2).string(2, "a").string(3, "b").end();
    // The array and its two strings make three objects. The cap is inclusive: 3 passes, 2 fails.
    EXPECT_TRUE(Read(three.bytes, ReaderOptions{.maxObjects = 3}).ok());
    auto capped = Read(three.bytes, ReaderOptions{.maxObjects = 2});
    ASSERT_FALSE(capped.ok());
    EXPECT_NE(capped.error().message.find("more than 2 objects"), std::string::npos);

    // The bomb holds 11 nested arrays, so this pair fixes the depth limit as inclusive too.
    EXPECT_TRUE(Read(DepthBomb(10).bytes, ReaderOptions{.maxDepth = 11}).ok());
    EXPECT_FALSE(Read(DepthBomb(10).bytes, ReaderOptions{.maxDepth = 10}).ok());
}

TEST(NrbfMalformedStream, EveryTruncationIsAnError) {
    const std::vector<std::uint8_t> full = RichStream();
    // The full stream must be valid first; otherwise the prefixes could fail for a reason
    // unrelated to the cut.
    auto whole = Read(full);
    ASSERT_TRUE(whole.ok()) << whole.error().message;
    // Runs from the empty prefix to the one that lacks only the final MessageEnd byte.
    for (std::size_t n = 0; n < full.size(); ++n) {
        std::vector<std::uint8_t> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
        auto result = Read(cut);
        ASSERT_FALSE(result.ok()) << "prefix of " << n << " bytes was accepted";
        // With a start position of 0, rfind can match only at the beginning, so this tests for a
        // prefix.
        EXPECT_EQ(result.error().message.rfind("offset ", 0), 0u) << result.error().message;
    }
}

// Robustness only: random damage must end in a value or an error, and whatever is accepted
// must survive a write and a second read.
TEST(NrbfMalformedStream, SeededMutationsNeverCrash) {
    const std::vector<std::uint8_t> base = RichStream();
    // The fixed seed gives the same sequence on every run, so a reported iteration can be
    // reproduced.
    std::mt19937 rng(20240611);
    // Mixes values at the edges of signed and 7-bit ranges with record types for references, nulls
    // and null runs, which random bytes would seldom hit.
    const std::uint8_t extremes[] = {0x00, 0x01, 0x7F, 0x80, 0xFF, 0x0A, 0x0D, 0x0E, 0x09};
    int accepted = 0;
    for (int iteration = 0; iteration < 3000; ++iteration) {
        std::vector<std::uint8_t> bytes = base;
        const int edits = 1 + static_cast<int>(rng() % 4);
        // Erasing can shrink the buffer, and the emptiness test keeps the modulo below from
        // dividing by zero.
        for (int e = 0; e < edits && !bytes.empty(); ++e) {
            const std::size_t at = rng() % bytes.size();
            // Overwrites with a random byte, overwrites with an extreme, deletes, or inserts
            // before an existing byte. The last two shift everything after them, which misaligns
            // later records.
            switch (rng() % 4) {
                case 0: bytes[at] = static_cast<std::uint8_t>(rng()); break;
                case 1: bytes[at] = extremes[rng() % std::size(extremes)]; break;
                case 2: bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at)); break;
                default:
                    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                 static_cast<std::uint8_t>(rng()));
            }
        }
        auto result = Read(bytes);
        if (!result.ok()) {
            EXPECT_FALSE(result.error().message.empty());
            continue;
        }
        ++accepted;
        // Whatever the reader lets through must also be writable, so a failure here means that the
        // reader accepted a graph the writer rejects. The second read checks acceptance only; the
        // two graphs are not compared.
        auto rewritten = Write(result.value());
        ASSERT_TRUE(rewritten.ok()) << rewritten.error().message;
        EXPECT_TRUE(Read(rewritten.value()).ok()) << "iteration " << iteration;
    }
    EXPECT_LT(accepted, 3000);  // the mutations do reach the checks
    EXPECT_GT(accepted, 0);     // and the write-after-read path ran
}

}  // namespace
