// The object model's accessors and setters: wrong kinds and bad slots are typed errors.

#include "ByteBuilder.h"

#include "engine/nrbf/ClassInfo.h"
#include "engine/nrbf/DotNetList.h"
#include "engine/nrbf/Graph.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine::nrbf;

namespace {

// Declares one member for each of four type forms, so that a single object can exercise the
// different setter rules.
std::shared_ptr<ClassInfo> Record() {
    auto info = std::make_shared<ClassInfo>();
    info->name = "tovelKit.Rec";
    info->libraryName = nrbf_test::kLibrary;
    info->members = {MemberInfo::Primitive("gold", PrimitiveType::Int32), MemberInfo::String("name"),
                     MemberInfo::PrimitiveArray("keys", PrimitiveType::Int32),
                     MemberInfo::SystemClass("list", nrbf_test::kStringList)};
    return info;
}

// Matches only a fragment, so the wording around it may change while the code and the named detail
// may not.
void ExpectError(const Error& error, ErrorCode code, std::string_view fragment) {
    EXPECT_EQ(error.code, code) << error.message;
    EXPECT_NE(error.message.find(fragment), std::string::npos) << error.message;
}

TEST(NrbfValue, AccessorsNameTheKindFound) {
    ExpectError(Value::Int32(1).asString().error(), ErrorCode::WrongKind, "expected String, found Int32");
    ExpectError(Value().asInt32().error(), ErrorCode::WrongKind, "expected Int32, found Null");
    // Int16 would fit in Int32, yet the accessor demands the exact kind and does not widen.
    ExpectError(Value::Int16(1).asInt32().error(), ErrorCode::WrongKind, "found Int16");
    ExpectError(Value::Int32(1).member("x").error(), ErrorCode::WrongKind, "expected Class");
    ExpectError(Value::Int32(1).length().error(), ErrorCode::WrongKind, "expected an array");
    EXPECT_TRUE(Value().isNull());
    // A zero number is still a value, distinct from Null.
    EXPECT_FALSE(Value::Int32(0).isNull());
}

TEST(NrbfValue, NewClassObjectsStartAtZeroAndNull) {
    auto graph = Graph::Create();
    Value rec = graph->makeClass(Record());
    // A primitive member starts at zero because it can never be Null, whereas a string member has
    // no object yet.
    EXPECT_EQ(rec.member("gold").andThen(&Value::asInt32).value(), 0);
    EXPECT_TRUE(rec.member("name").value().isNull());
    ExpectError(rec.member("silver").error(), ErrorCode::NoSuchMember,
                "class tovelKit.Rec has no member \"silver\"");
    // The explicit size_t selects lookup by index. The class has four members, so 9 is out of
    // range.
    ExpectError(rec.member(std::size_t{9}).error(), ErrorCode::OutOfRange, "member index 9");
}

TEST(NrbfValue, SettersCheckTheDeclaredType) {
    auto graph = Graph::Create();
    // A second graph supplies a string of the right kind but the wrong owner, which the type check
    // alone would accept.
    auto other = Graph::Create();
    Value rec = graph->makeClass(Record());
    Value text = graph->makeString("a");
    Value strings = graph->makeStringArray(1);
    // The rows cover wrong primitive types, Null in a primitive, wrong object kinds, a foreign
    // object and an unknown name. The error code tells them apart: WrongKind for type mismatches,
    // Invalid for the foreign graph and NoSuchMember for the missing name.
    const struct {
        const char* member;
        Value value;
        ErrorCode code;
        const char* fragment;
    } bad[] = {
        {"gold", Value::Int64(1), ErrorCode::WrongKind, "declared Primitive Int32 but holds Int64"},
        {"gold", Value(), ErrorCode::WrongKind, "holds Null"},
        {"name", Value::Int32(1), ErrorCode::WrongKind, "declared String but holds Int32"},
        {"keys", strings, ErrorCode::WrongKind, "holds StringArray"},
        {"keys", graph->makePrimitiveArray(PrimitiveType::Int16, 1), ErrorCode::WrongKind,
         "holds PrimitiveArray of Int16"},
        {"list", Value::Int32(1), ErrorCode::WrongKind, "declared SystemClass but holds Int32"},
        {"name", other->makeString("x"), ErrorCode::Invalid, "another object graph"},
        {"nope", Value(), ErrorCode::NoSuchMember, "no member \"nope\""},
    };
    for (const auto& c : bad) {
        Status s = rec.setMember(c.member, c.value);
        ASSERT_FALSE(s.ok()) << c.fragment;
        ExpectError(s.error(), c.code, c.fragment);
    }
    EXPECT_TRUE(rec.setMember("name", text).ok());
    // The member must refer to the very string that was set, not to a copy with equal text.
    EXPECT_TRUE(rec.member("name").value().sameObject(text));
    // Null is valid for a string member, unlike for "gold" above, and it clears the earlier value.
    EXPECT_TRUE(rec.setMember("name", Value()).ok());
    EXPECT_TRUE(rec.member("name").value().isNull());
}

TEST(NrbfValue, ArrayElementsCheckTheirKind) {
    auto graph = Graph::Create();
    Value ints = graph->makePrimitiveArray(PrimitiveType::Int32, 2);
    Value strings = graph->makeStringArray(2);
    ExpectError(ints.setElement(0, Value::Byte(1)).error(), ErrorCode::WrongKind, "must be Int32, not Byte");
    // Primitive arrays have no Null slots, while string arrays accept String or Null.
    ExpectError(ints.setElement(0, Value()).error(), ErrorCode::WrongKind, "not Null");
    ExpectError(strings.setElement(1, Value::Int32(1)).error(), ErrorCode::WrongKind,
                "must be String or Null");
    // Index 2 equals the length, which makes it the first index out of range.
    ExpectError(ints.setElement(2, Value::Int32(1)).error(), ErrorCode::OutOfRange,
                "index 2 is past the end of an array of 2");
    ASSERT_TRUE(ints.setElement(1, Value::Int32(-4)).ok());
    EXPECT_EQ(ints.element(1).andThen(&Value::asInt32).value(), -4);
}

TEST(NrbfValue, ValuesKeepTheirGraphAlive) {
    // Declared outside the inner block so that it outlives both the graph pointer and the record.
    // After the block it is the only handle left, so it must itself keep the storage alive.
    Value member;
    {
        auto graph = Graph::Create();
        Value rec = graph->makeClass(Record());
        ASSERT_TRUE(rec.setMember("name", graph->makeString("kept")).ok());
        member = rec.member("name").value();
    }
    EXPECT_EQ(member.asString().value(), "kept");  // ASan would catch a dangling node here
}

TEST(NrbfDotNetList, MakeAndItemsAreBounded) {
    auto graph = Graph::Create();
    Value items = graph->makeStringArray(3);
    ASSERT_TRUE(items.setElement(0, graph->makeString("a")).ok());
    // The size may be smaller than the backing array. Only the first of the three slots then
    // counts as an item.
    Value list = DotNetList::Make(*graph, items, 1).value();
    EXPECT_EQ(list.className().value(), nrbf_test::kStringList);
    EXPECT_EQ(DotNetList::Items(list).value().size(), 1u);
    // The list type name follows from the kind of the backing array, and an empty array is enough
    // to decide it.
    EXPECT_EQ(
        DotNetList::Make(*graph, graph->makePrimitiveArray(PrimitiveType::Int32, 0), 0)->className().value(),
        nrbf_test::kIntList);

    // Four items cannot fit in three slots, so no list is made.
    ExpectError(DotNetList::Make(*graph, items, 4).error(), ErrorCode::OutOfRange,
                "list size 4 does not fit a backing array of 3");
    ExpectError(DotNetList::Make(*graph, Value::Int32(1), 0).error(), ErrorCode::WrongKind, "needs an array");

    // A damaged list: _size past the array, then negative, then an array that is missing.
    auto raw = std::make_shared<ClassInfo>();
    // The class is put together by hand because Make refuses a size beyond its array. Each field
    // on its own passes the setter checks; the damage lies only in how _size relates to _items.
    raw->name = nrbf_test::kStringList;
    raw->members = {MemberInfo::StringArray("_items"), MemberInfo::Primitive("_size", PrimitiveType::Int32),
                    MemberInfo::Primitive("_version", PrimitiveType::Int32)};
    Value broken = graph->makeClass(raw);
    ASSERT_TRUE(broken.setMember("_items", items).ok());
    ASSERT_TRUE(broken.setMember("_size", Value::Int32(4)).ok());
    ExpectError(DotNetList::Items(broken).error(), ErrorCode::OutOfRange,
                "list _size 4 exceeds its backing array of 3");
    // The negative size needs its own check, since converting -1 to an unsigned count would give a
    // huge number.
    ASSERT_TRUE(broken.setMember("_size", Value::Int32(-1)).ok());
    ExpectError(DotNetList::Items(broken).error(), ErrorCode::OutOfRange, "_size -1 is negative");
    // With no backing array, a _size of 0 still makes a valid empty list, so Items must return
    // before it needs the array.
    ASSERT_TRUE(broken.setMember("_items", Value()).ok());
    ASSERT_TRUE(broken.setMember("_size", Value::Int32(0)).ok());
    EXPECT_TRUE(DotNetList::Items(broken).value().empty());
    ExpectError(DotNetList::Items(Value::Int32(1)).error(), ErrorCode::WrongKind, "expected Class");
}

}  // namespace
