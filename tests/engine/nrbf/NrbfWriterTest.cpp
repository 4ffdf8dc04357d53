// The writer's exact bytes for the game's layouts, and round trips through the reader.

#include "ByteBuilder.h"
#include "PrimitiveEquals.h"

#include "engine/nrbf/ClassInfo.h"
#include "engine/nrbf/DotNetList.h"
#include "engine/nrbf/Graph.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine::nrbf;
using nrbf_test::ByteBuilder;
using nrbf_test::kLibrary;
using nrbf_test::kStringList;

namespace {

// EXPECT is used because ASSERT cannot appear in a function that returns a value. After a failed
// write the caller gets an empty vector, so its own comparison fails too instead of value() being
// called on an error.
std::vector<std::uint8_t> WriteOk(const Value& root, const WriterOptions& options = {}) {
    auto bytes = Write(root, options);
    EXPECT_TRUE(bytes.ok()) << (bytes.ok() ? "" : bytes.error().message);
    return bytes.ok() ? bytes.value() : std::vector<std::uint8_t>{};
}

Value StageRecord(Graph& graph) {
    auto info = std::make_shared<ClassInfo>();
    info->name = "tovelKit.StageSaveDatas";
    info->libraryName = kLibrary;
    info->members = {MemberInfo::Primitive("rankStage", PrimitiveType::Int32),
                     MemberInfo::Primitive("sceneStage", PrimitiveType::Int32)};
    Value record = graph.makeClass(info);
    EXPECT_TRUE(record.setMember("rankStage", Value::Int32(1)).ok());
    EXPECT_TRUE(record.setMember("sceneStage", Value::Int32(1)).ok());
    return record;
}

TEST(NrbfWriter, WorkedExampleByteForByte) {
    auto graph = Graph::Create();
    ByteBuilder expected;
    // The root takes id 1 and its library id 2, yet the library record stands first in the stream,
    // ahead of the class record that refers to it.
    expected.header().library(2).u8(0x05);
    expected.classHead(1, "tovelKit.StageSaveDatas", {"rankStage", "sceneStage"});
    // After the class head come one type byte per member, one primitive type byte per member, the
    // library id 2 and then the two member values.
    expected.u8(0).u8(0).u8(8).u8(8).i32(2).i32(1).i32(1).end();
    const std::vector<std::uint8_t> bytes = WriteOk(StageRecord(*graph));
    EXPECT_EQ(bytes, expected.bytes);
    // The builder's header against the literal layout, so the two cannot be wrong together.
    const std::vector<std::uint8_t> head = {0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0,
                                            0,    0, 0, 0, 0, 0,    0x0C, 2,    0,    0, 0};
    // std::equal reads head.size() bytes from bytes.begin(), so a shorter result has to end the
    // test here. The literal is 22 bytes: 17 of stream header and 5 of library record.
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
    EXPECT_EQ(bytes.back(), 0x0B);
}

// selectSkin and selectDance are one string object; skins and weapons are two lists of the same
// class; dances is missing.
struct Inventory {
    std::shared_ptr<Graph> graph = Graph::Create();
    Value record;
    Value skin;
};

Inventory MakeInventory() {
    Inventory inv;
    Graph& g = *inv.graph;
    auto info = std::make_shared<ClassInfo>();
    info->name = "tovelKit.InventorySaveData";
    info->libraryName = kLibrary;
    info->members = {MemberInfo::String("selectSkin"),
                     MemberInfo::String("selectWeapon"),
                     MemberInfo::String("selectDance"),
                     MemberInfo::SystemClass("skins", kStringList),
                     MemberInfo::SystemClass("weapons", kStringList),
                     MemberInfo::SystemClass("dances", kStringList)};
    inv.record = g.makeClass(info);
    inv.skin = g.makeString("basic");
    Value rifle = g.makeString("rifle");

    Value skinItems = g.makeStringArray(5);  // basic, null, x, null, null
    EXPECT_TRUE(skinItems.setElement(0, inv.skin).ok());
    EXPECT_TRUE(skinItems.setElement(2, g.makeString("x")).ok());
    // The 299 nulls are more than one byte can count, so they need the longer form of a null run;
    // the two trailing nulls of skinItems cover the short form.
    Value weaponItems = g.makeStringArray(300);  // rifle then 299 nulls
    EXPECT_TRUE(weaponItems.setElement(0, rifle).ok());

    EXPECT_TRUE(inv.record.setMember("selectSkin", inv.skin).ok());
    EXPECT_TRUE(inv.record.setMember("selectWeapon", rifle).ok());
    EXPECT_TRUE(inv.record.setMember("selectDance", inv.skin).ok());
    // Size 3 of 5 slots: the last two are spare capacity, not items. The 7 ends up in _version.
    EXPECT_TRUE(inv.record.setMember("skins", DotNetList::Make(g, skinItems, 3, 7).value()).ok());
    EXPECT_TRUE(inv.record.setMember("weapons", DotNetList::Make(g, weaponItems, 1).value()).ok());
    return inv;
}

// Ids are given at first mention: the record 1, its library 2, the strings 3 and 4, the lists 5
// and 6, their arrays 7 and 8, and "x" 9 once array 7 is written. Strings stand in place at first
// use, while lists and arrays are referenced first and follow in id order.
TEST(NrbfWriter, TwoListsOfOneClassAndASharedString) {
    Inventory inv = MakeInventory();
    ByteBuilder e;
    e.header().library(2).u8(0x05);
    e.classHead(1, "tovelKit.InventorySaveData",
                {"selectSkin", "selectWeapon", "selectDance", "skins", "weapons", "dances"});
    // Six type bytes, then extra information for the three list members alone, namely their class
    // name, since strings need none. The library id closes the layout.
    e.raw({1, 1, 1, 3, 3, 3}).str(kStringList).str(kStringList).str(kStringList).i32(2);
    e.string(3, "basic").string(4, "rifle").ref(3).ref(5).ref(6).null();
    e.u8(0x04).classHead(5, kStringList, {"_items", "_size", "_version"});
    e.raw({6, 0, 0, 8, 8}).ref(7).i32(3).i32(7);
    // This list has the same class as object 5, so it points back to that layout and carries its
    // own id 6, its array 8 and its values.
    e.listWithId(6, 5, 8, 1);
    // The lone null at index 1 is a plain null record; the two at indexes 3 and 4 are folded into
    // a run with a one-byte count.
    e.u8(0x11).i32(7).i32(5).ref(3).null().string(9, "x").u8(0x0D).u8(2);
    e.u8(0x11).i32(8).i32(300).ref(4).u8(0x0E).i32(299).end();
    EXPECT_EQ(WriteOk(inv.record), e.bytes);
}

TEST(NrbfWriter, NullRunsCanBeWrittenOneByOne) {
    auto graph = Graph::Create();
    Value items = graph->makeStringArray(3);
    ByteBuilder e;
    e.header().u8(0x11).i32(1).i32(3).null().null().null().end();
    EXPECT_EQ(WriteOk(items, WriterOptions{.compressNullRuns = false}), e.bytes);
}

// An empty array still has an identity: both lists must refer to id 4, and the array follows once,
// with length 0, after the lists.
TEST(NrbfWriter, SharedEmptyArrayIsReferencedNotRepeated) {
    auto graph = Graph::Create();
    Value empty = graph->makePrimitiveArray(PrimitiveType::Int32, 0);
    Value list = graph->makeObjectArray(2);
    ASSERT_TRUE(list.setElement(0, DotNetList::Make(*graph, empty, 0).value()).ok());
    ASSERT_TRUE(list.setElement(1, DotNetList::Make(*graph, empty, 0).value()).ok());
    ByteBuilder e;
    e.header().u8(0x10).i32(1).i32(2).ref(2).ref(3);
    e.listClass(2, true, 4, 0).listWithId(3, 2, 4, 0).u8(0x0F).i32(4).i32(0).u8(8).end();
    EXPECT_EQ(WriteOk(list), e.bytes);
}

TEST(NrbfRoundTrip, InventoryKeepsValuesListsAndIdentity) {
    Inventory inv = MakeInventory();
    const std::vector<std::uint8_t> first = WriteOk(inv.record);
    auto read = Read(first);
    ASSERT_TRUE(read.ok()) << read.error().message;
    const Value& root = read.value();
    EXPECT_TRUE(root.member("selectSkin").value().sameObject(root.member("selectDance").value()));
    EXPECT_EQ(root.member("selectWeapon").andThen(&Value::asString).value(), "rifle");
    EXPECT_TRUE(root.member("dances").value().isNull());
    auto skins = DotNetList::Items(root.member("skins").value()).value();
    // Items stops at _size 3, although the backing array has five slots.
    ASSERT_EQ(skins.size(), 3u);
    EXPECT_TRUE(skins[0].sameObject(root.member("selectSkin").value()));
    EXPECT_TRUE(skins[1].isNull());
    EXPECT_EQ(skins[2].asString().value(), "x");
    EXPECT_EQ(root.member("skins").value().member("_version").andThen(&Value::asInt32).value(), 7);
    // Equal bytes also cover what the checks above do not look at: the spare slots of skins, the
    // 300-slot array and the order of ids.
    EXPECT_EQ(WriteOk(root), first);  // reading loses nothing the writer put there
}

// Values are stored in two ways: a typed member has its type in the class record, while an object
// slot declares none, so the type must travel with the value. Both ways get the same samples.
TEST(NrbfRoundTrip, EveryPrimitiveInMembersArraysAndObjectSlots) {
    // The samples sit where a wrong width or sign shows. Byte 200, UInt16 60000, UInt32 4000000000
    // and the UInt64 exceed the signed range of their size; -70000 needs more than 16 bits and
    // -(1ll << 40) more than 32. The Decimal is the largest one .NET can hold.
    const std::vector<Value> samples = {Value::Boolean(true),
                                        Value::Byte(200),
                                        Value::Char(U'\U0001F600'),
                                        Value::Decimal("79228162514264337593543950335"),
                                        Value::Double(-0.1),
                                        Value::Int16(-2),
                                        Value::Int32(-70000),
                                        Value::Int64(-(1ll << 40)),
                                        Value::SByte(-5),
                                        Value::Single(3.25f),
                                        Value::TimeSpan(-600000000),
                                        Value::DateTime(0x48D3F2A1B0C0D0E0ull),
                                        Value::UInt16(60000),
                                        Value::UInt32(4000000000u),
                                        Value::UInt64(18000000000000000000ull)};
    auto graph = Graph::Create();
    auto info = std::make_shared<ClassInfo>();
    info->name = "System.AllPrimitives";
    for (std::size_t i = 0; i < samples.size(); ++i) {
        info->members.push_back(
            MemberInfo::Primitive("m" + std::to_string(i), *PrimitiveOf(samples[i].kind())));
    }
    // Appended last, so that member index i below still matches samples[i].
    info->members.push_back(MemberInfo::Object("boxed"));
    Value record = graph->makeClass(info);
    Value boxed = graph->makeObjectArray(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        ASSERT_TRUE(record.setMember(i, samples[i]).ok());
        ASSERT_TRUE(boxed.setElement(i, samples[i]).ok());
    }
    ASSERT_TRUE(record.setMember("boxed", boxed).ok());

    auto read = Read(WriteOk(record));
    ASSERT_TRUE(read.ok()) << read.error().message;
    Value readBoxed = read->member("boxed").value();
    for (std::size_t i = 0; i < samples.size(); ++i) {
        SCOPED_TRACE(KindName(samples[i].kind()));
        EXPECT_TRUE(nrbf_test::PrimitiveEquals(read->member(i).value(), samples[i]));
        EXPECT_TRUE(nrbf_test::PrimitiveEquals(readBoxed.element(i).value(), samples[i]));
    }
}

// Two nodes form a cycle: a refers forward to b, whose record comes later, and b refers back to a.
// The reader has to resolve both directions to the same two objects.
TEST(NrbfRoundTrip, CyclesAndObjectsOfOtherLibraries) {
    auto graph = Graph::Create();
    auto node = std::make_shared<ClassInfo>();
    node->name = "Game.Node";
    node->libraryName = "GameLib";
    node->members = {MemberInfo::Class("next", "Game.Node", "GameLib"),
                     MemberInfo::PrimitiveArray("weights", PrimitiveType::Single)};
    Value a = graph->makeClass(node), b = graph->makeClass(node);
    ASSERT_TRUE(a.setMember("next", b).ok());
    ASSERT_TRUE(b.setMember("next", a).ok());
    Value weights = graph->makePrimitiveArray(PrimitiveType::Single, 2);
    ASSERT_TRUE(weights.setElement(1, Value::Single(0.5f)).ok());
    ASSERT_TRUE(b.setMember("weights", weights).ok());

    auto read = Read(WriteOk(a));
    ASSERT_TRUE(read.ok()) << read.error().message;
    Value readB = read->member("next").value();
    EXPECT_TRUE(readB.member("next").value().sameObject(read.value()));
    EXPECT_EQ(readB.member("weights").value().element(1).andThen(&Value::asSingle).value(), 0.5f);
    EXPECT_EQ(read->classInfo()->members[0].libraryName, "GameLib");
}

// makeString takes the malformed bytes and setElement reports ok for the bad Char, so it is Write
// that must refuse them, with code Invalid.
TEST(NrbfWriter, RefusesWhatCannotBeWritten) {
    auto graph = Graph::Create();
    // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 is not a continuation byte, which would lie
    // in 0x80 to 0xBF.
    Value bad = graph->makeString("\xC3\x28");
    Value badChar = graph->makeObjectArray(1);
    ASSERT_TRUE(badChar.setElement(0, Value::Char(0xD800)).ok());
    // Each fragment needs to be only a part of the message. The bad string is itself the root,
    // hence id 1 in its text.
    const struct {
        Value root;
        const char* fragment;
    } cases[] = {
        {Value::Int32(3), "root must be a string, class object or array, not Int32"},
        {Value(), "not Null"},
        {bad, "string id 1 is not valid UTF-8"},
        {badChar, "Char U+D800 is not a Unicode scalar value"},
    };
    for (const auto& c : cases) {
        auto out = Write(c.root);
        ASSERT_FALSE(out.ok()) << c.fragment;
        EXPECT_EQ(out.error().code, ErrorCode::Invalid);
        EXPECT_NE(out.error().message.find(c.fragment), std::string::npos) << out.error().message;
    }
}

}  // namespace
