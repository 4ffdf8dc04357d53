// Hand-assembled streams, one per form the reader must accept.

#include "ByteBuilder.h"
#include "PrimitiveEquals.h"

#include "engine/nrbf/ClassInfo.h"
#include "engine/nrbf/DotNetList.h"
#include "engine/nrbf/Reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine::nrbf;
using nrbf_test::ByteBuilder;
using nrbf_test::kLibrary;

namespace {

// Records a test failure and returns a Null value when the stream is rejected. It uses EXPECT
// because the ASSERT macros cannot be used in a function that returns a value.
Value ReadOk(const std::vector<std::uint8_t>& bytes) {
    auto result = Read(bytes);
    EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error().message);
    return result.ok() ? result.value() : Value();
}

// Turns nulls into the text "<null>" so that a whole list can be compared in one expectation.
std::vector<std::string> Strings(const std::vector<Value>& values) {
    std::vector<std::string> out;
    for (const Value& v : values) out.push_back(v.isNull() ? "<null>" : v.asString().value());
    return out;
}

TEST(NrbfReader, ReadsTheStageRecord) {
    ByteBuilder b;
    b.header().library(2).u8(0x05).classHead(1, "tovelKit.StageSaveDatas", {"rankStage", "sceneStage"});
    // Both member types (Primitive, Primitive) come before both type codes (Int32, Int32). Then
    // come the library id and the two values.
    b.u8(0).u8(0).u8(8).u8(8).i32(2).i32(7).i32(-3).end();
    Value root = ReadOk(b.bytes);
    ASSERT_TRUE(root.isClass());
    EXPECT_EQ(root.className().value(), "tovelKit.StageSaveDatas");
    EXPECT_EQ(root.classInfo()->libraryName, kLibrary);
    EXPECT_EQ(root.member("rankStage").andThen(&Value::asInt32).value(), 7);
    EXPECT_EQ(root.member("sceneStage").andThen(&Value::asInt32).value(), -3);
}

TEST(NrbfReader, ClassWithIdReusesEarlierMetadata) {
    ByteBuilder b;
    // Member "a" is an Int32 and "b" is an Object, so each object can refer to the next one and
    // form a chain of three.
    b.header().library(2).u8(0x05).classHead(1, "Pair", {"a", "b"}).u8(0).u8(2).u8(8).i32(2);
    b.i32(10).ref(3);
    b.u8(0x05).classHead(3, "Pair", {"a", "b"}).u8(0).u8(2).u8(8).i32(2).i32(20).ref(4);
    // Object 4 takes its layout from object 3, which is not the first class in the stream. Only
    // its id, the metadata id and the values are written, so its name, member types and library
    // must all come from there.
    b.u8(0x01).i32(4).i32(3).i32(30).null().end();
    Value root = ReadOk(b.bytes);
    Value second = root.member("b").value();
    Value third = second.member("b").value();
    EXPECT_EQ(third.className().value(), "Pair");
    EXPECT_EQ(third.classInfo()->libraryName, kLibrary);
    EXPECT_EQ(third.member("a").andThen(&Value::asInt32).value(), 30);
    EXPECT_TRUE(third.member("b").value().isNull());
}

TEST(NrbfReader, SharedStringsKeepTheirIdentity) {
    ByteBuilder b;
    b.header().library(2).u8(0x05).classHead(1, "T", {"x", "y", "z"}).u8(1).u8(1).u8(1).i32(2);
    // The second member refers back to string 3, while the third is a new string with the same
    // text. Merging equal strings would break the last check.
    b.string(3, "same").ref(3).string(4, "same").end();
    Value root = ReadOk(b.bytes);
    Value x = root.member("x").value(), y = root.member("y").value(), z = root.member("z").value();
    EXPECT_EQ(y.asString().value(), "same");
    EXPECT_TRUE(x.sameObject(y));
    EXPECT_FALSE(x.sameObject(z));  // equal text, another object
}

TEST(NrbfReader, ForwardReferencesResolveAfterTheStream) {
    // An object array whose elements name a string and an array written after it.
    ByteBuilder b;
    // When the elements are read, ids 2 and 3 are still undefined and id 1 is the array being
    // read. The reader therefore cannot resolve references on sight.
    b.header().u8(0x10).i32(1).i32(3).ref(2).ref(3).ref(1).string(2, "later");
    b.u8(0x0F).i32(3).i32(2).u8(8).i32(5).i32(6).end();
    Value root = ReadOk(b.bytes);
    EXPECT_EQ(root.element(0).andThen(&Value::asString).value(), "later");
    Value ints = root.element(1).value();
    EXPECT_EQ(ints.elementType(), PrimitiveType::Int32);
    EXPECT_EQ(ints.element(1).andThen(&Value::asInt32).value(), 6);
    EXPECT_TRUE(root.element(2).value().sameObject(root));  // a cycle back to the root
}

TEST(NrbfReader, ListsSharingOneEmptyArray) {
    ByteBuilder b;
    b.header().library(2).u8(0x05).classHead(1, "Inv", {"a", "b"}).u8(3).u8(3);
    b.str(nrbf_test::kStringList).str(nrbf_test::kStringList).i32(2).ref(3).ref(4);
    // Both lists name array 5 before it appears, and the second list borrows the metadata of the
    // first.
    b.listClass(3, false, 5, 0).listWithId(4, 3, 5, 0).u8(0x11).i32(5).i32(0).end();
    Value root = ReadOk(b.bytes);
    Value a = root.member("a").value(), bList = root.member("b").value();
    // The shared array must remain one object; giving each list its own copy would lose the
    // sharing.
    EXPECT_TRUE(a.member("_items").value().sameObject(bList.member("_items").value()));
    EXPECT_TRUE(DotNetList::Items(bList).value().empty());
    EXPECT_EQ(bList.className().value(), nrbf_test::kStringList);
}

TEST(NrbfReader, NullRunsExpandAndTheListStopsAtSize) {
    ByteBuilder b;
    b.header().listClass(1, false, 2, 4);
    // Slots 0 to 2 hold a, null and b, and the short run fills slots 3 and 4.
    b.u8(0x11).i32(2).i32(300).string(3, "a").null().string(4, "b").u8(0x0D).u8(2);
    // Slot 5 holds c, and 294 more nulls fill slots 6 to 299. That count does not fit in one byte,
    // hence the record with a 4-byte count.
    b.string(5, "c").u8(0x0E).i32(294).end();
    Value list = ReadOk(b.bytes);
    Value items = list.member("_items").value();
    ASSERT_EQ(items.length().value(), 300u);
    // _size is 4, so the list ends inside the run of two nulls, although the backing array goes on
    // to hold c.
    EXPECT_EQ(Strings(DotNetList::Items(list).value()),
              (std::vector<std::string>{"a", "<null>", "b", "<null>"}));
    EXPECT_EQ(items.element(5).andThen(&Value::asString).value(), "c");
    EXPECT_TRUE(items.element(299).value().isNull());
}

TEST(NrbfReader, IntListBackingArrayLongerThanSize) {
    ByteBuilder b;
    // The backing array has four slots but _size is 2, so the two trailing zeros are spare
    // capacity and not items.
    b.header().listClass(1, true, 2, 2).u8(0x0F).i32(2).i32(4).u8(8);
    b.i32(11).i32(-12).i32(0).i32(0).end();
    auto items = DotNetList::Items(ReadOk(b.bytes)).value();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].asInt32().value(), -12);
}

TEST(NrbfReader, ClassesWithoutTypeInformationReadMembersAsRecords) {
    ByteBuilder b;
    // Record 0x03 gives the member names and a library id but no types, so each value must be a
    // record that describes itself.
    b.header().library(5).u8(0x03).classHead(1, "Loose", {"n", "s", "inner"}).i32(5);
    // The integer is wrapped in a typed primitive record: 0x08, the code for Int32, then the
    // value.
    b.u8(0x08).u8(8).i32(42).string(2, "hi");
    // Record 0x02 is the system form and has no library id, so the values start directly after the
    // names.
    b.u8(0x02).classHead(3, "System.Inner", {"flag"}).u8(0x08).u8(1).u8(1).end();
    Value root = ReadOk(b.bytes);
    EXPECT_EQ(root.classInfo()->libraryName, kLibrary);
    // With no declared type in the stream, the member is reported as Object, which admits values
    // of different kinds.
    EXPECT_EQ(root.classInfo()->members[0].type, BinaryType::Object);
    EXPECT_EQ(root.member("n").andThen(&Value::asInt32).value(), 42);
    EXPECT_EQ(root.member("s").andThen(&Value::asString).value(), "hi");
    Value inner = root.member("inner").value();  // written inline, as value types are
    EXPECT_TRUE(inner.classInfo()->isSystem());
    EXPECT_TRUE(inner.member("flag").andThen(&Value::asBool).value());
}

TEST(NrbfReader, LibrariesMayStandBeforeAnInlineRecord) {
    ByteBuilder b;
    // The member type names library 7 before that library is defined, so its name can only be
    // filled in later.
    b.header().u8(0x04).classHead(1, "System.Holder", {"o"}).u8(4).str("Other").i32(7);
    // The library record sits where the member value is expected. It must be taken in without
    // counting as the value, which is the class record after it.
    b.library(7, "OtherLib").u8(0x05).classHead(2, "Other", {}).i32(7).end();
    Value root = ReadOk(b.bytes);
    EXPECT_EQ(root.classInfo()->members[0].libraryName, "OtherLib");
    EXPECT_EQ(root.member("o").value().classInfo()->libraryName, "OtherLib");
}

TEST(NrbfReader, BinaryArraysOfRankOne) {
    ByteBuilder b;
    b.header().u8(0x10).i32(1).i32(3).ref(2).ref(3).ref(4);
    // The bytes after the id are the array type, the rank, the length, the element type and its
    // primitive code. 0xFFFF must then read as -1.
    b.u8(0x07).i32(2).u8(0).i32(1).i32(2).u8(0).u8(7).le(0xFFFF, 2).le(5, 2);  // Int16
    // The offset form adds a lower bound of 0 after the length. String elements need no extra type
    // information, so the element records follow at once.
    b.u8(0x07).i32(3).u8(3).i32(1).i32(2).i32(0).u8(1).string(5, "s").null();  // offset form
    b.u8(0x07).i32(4).u8(1).i32(1).i32(1).u8(7).u8(8).ref(2).end();            // jagged int[][]
    Value root = ReadOk(b.bytes);
    Value shorts = root.element(0).value();
    EXPECT_EQ(shorts.elementType(), PrimitiveType::Int16);
    EXPECT_EQ(shorts.element(0).andThen(&Value::asInt16).value(), -1);
    Value strings = root.element(1).value();
    // The kind follows from the element type: strings give a StringArray, and an array of arrays
    // gives an ObjectArray.
    EXPECT_EQ(strings.kind(), Kind::StringArray);
    EXPECT_EQ(strings.element(0).andThen(&Value::asString).value(), "s");
    Value jagged = root.element(2).value();
    EXPECT_EQ(jagged.kind(), Kind::ObjectArray);
    EXPECT_TRUE(jagged.element(0).value().sameObject(shorts));
}

// The bytes hold only the encoded value; the test puts the type code in front of it.
struct PrimitiveCase {
    const char* name;
    std::uint8_t code;
    std::vector<std::uint8_t> bytes;
    Value expected;
};

class NrbfPrimitive : public testing::TestWithParam<PrimitiveCase> {};

TEST_P(NrbfPrimitive, ReadsAsMemberPrimitiveTypedAndAsArrayElement) {
    const PrimitiveCase& c = GetParam();
    // The same payload is read in two places: boxed in an object array, where the code precedes
    // the value, and in a primitive array, where one code after the length serves all the
    // elements.
    ByteBuilder typed;
    typed.header().u8(0x10).i32(1).i32(1).u8(0x08).u8(c.code);
    typed.bytes.insert(typed.bytes.end(), c.bytes.begin(), c.bytes.end());
    typed.end();
    ByteBuilder array;
    array.header().u8(0x0F).i32(1).i32(1).u8(c.code);
    array.bytes.insert(array.bytes.end(), c.bytes.begin(), c.bytes.end());
    array.end();
    for (const auto* stream : {&typed.bytes, &array.bytes}) {
        Value v = ReadOk(*stream).element(0).value();
        EXPECT_TRUE(nrbf_test::PrimitiveEquals(v, c.expected)) << KindName(v.kind());
        // Reading as a byte succeeds only for the Byte kind, even when another number would fit.
        EXPECT_EQ(v.asByte().ok(), v.kind() == Kind::Byte);  // no silent widening
    }
}

// Multi-byte numbers are little-endian, so Int16 bytes 00 80 mean 0x8000, or -32768. Decimal is
// length-prefixed text, and Char is UTF-8 of varying width, which is why the Hangul case takes
// three bytes.
INSTANTIATE_TEST_SUITE_P(
    AllTypes, NrbfPrimitive,
    testing::Values(
        PrimitiveCase{"Boolean", 1, {1}, Value::Boolean(true)},
        PrimitiveCase{"Byte", 2, {0xFE}, Value::Byte(0xFE)},
        PrimitiveCase{"CharAscii", 3, {'A'}, Value::Char(U'A')},
        PrimitiveCase{"CharHangul", 3, {0xEA, 0xB0, 0x80}, Value::Char(U'\uAC00')},
        PrimitiveCase{"Decimal", 5, {5, '-', '1', '.', '2', '5'}, Value::Decimal("-1.25")},
        PrimitiveCase{"Double", 6, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}, Value::Double(1.5)},
        PrimitiveCase{"Int16", 7, {0x00, 0x80}, Value::Int16(-32768)},
        PrimitiveCase{"Int32", 8, {0xFF, 0xFF, 0xFF, 0x7F}, Value::Int32(2147483647)},
        PrimitiveCase{"Int64", 9, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, Value::Int64(-1)},
        PrimitiveCase{"SByte", 10, {0x80}, Value::SByte(-128)},
        PrimitiveCase{"Single", 11, {0, 0, 0x20, 0xC0}, Value::Single(-2.5f)},
        PrimitiveCase{"TimeSpan", 12, {0x10, 0x27, 0, 0, 0, 0, 0, 0}, Value::TimeSpan(10000)},
        PrimitiveCase{"DateTime", 13, {1, 0, 0, 0, 0, 0, 0, 0x40}, Value::DateTime(0x4000000000000001ull)},
        PrimitiveCase{"UInt16", 14, {0xFF, 0xFF}, Value::UInt16(65535)},
        PrimitiveCase{"UInt32", 15, {0, 0, 0, 0x80}, Value::UInt32(0x80000000u)},
        PrimitiveCase{"UInt64", 16, {0, 0, 0, 0, 0, 0, 0, 0x80}, Value::UInt64(1ull << 63)}),
    [](const testing::TestParamInfo<PrimitiveCase>& p) { return p.param.name; });

TEST(NrbfReader, UnsignedAndDateValuesKeepAllBits) {
    ByteBuilder b;
    b.header().u8(0x10).i32(1).i32(3);
    // The top two bits are set beside a small count. The accessor returns the raw 64 bits, so
    // neither part may be masked off.
    b.u8(0x08).u8(13).le(0xC000000000000007ull, 8);
    // Passing this through a signed 32-bit integer would give -1.
    b.u8(0x08).u8(15).le(0xFFFFFFFFu, 4);
    b.u8(0x08).u8(16).le(0xFFFFFFFFFFFFFFFFull, 8).end();
    Value root = ReadOk(b.bytes);
    EXPECT_EQ(root.element(0).andThen(&Value::asDateTime).value(), 0xC000000000000007ull);
    EXPECT_EQ(root.element(1).andThen(&Value::asUInt32).value(), 0xFFFFFFFFu);
    EXPECT_EQ(root.element(2).andThen(&Value::asUInt64).value(), 0xFFFFFFFFFFFFFFFFull);
}

TEST(NrbfReader, LongStringsUseMultiByteLengths) {
    // 20000 needs 15 bits, one more than two 7-bit groups can hold, so the prefix is A0 9C 01.
    const std::string text(20000, 'x');  // a three-byte length prefix
    ByteBuilder b;
    b.header().string(1, text).end();
    EXPECT_EQ(ReadOk(b.bytes).asString().value(), text);
}

}  // namespace
