// The byte layout of the save records and what their reader accepts and refuses.

#include "SaveTestSupport.h"

#include "engine/nrbf/DotNetList.h"
#include "engine/nrbf/Graph.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"
#include "game/data/SaveRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::nrbf::DotNetList;
using engine::nrbf::Graph;
using engine::nrbf::MemberInfo;
using engine::nrbf::PrimitiveType;
using engine::nrbf::Value;
using savetest::Bytes;
using namespace tovelKit;

// Goes from a record to its Value and then to bytes. The checks are EXPECT because gtest's ASSERT
// macros return without a value and so fit only void functions.
template <class T>
Bytes Encode(const T& record) {
    auto root = RecordCodec<T>::ToValue(record);
    EXPECT_TRUE(root.ok()) << root.error().message;
    auto bytes = engine::nrbf::Write(*root);
    EXPECT_TRUE(bytes.ok()) << bytes.error().message;
    return *bytes;
}

// The reverse of Encode, in two stages: Read parses the bytes and FromValue matches the root
// against T. An error from either stage is passed on unchanged, so the tests can look for its
// message.
template <class T>
engine::nrbf::Result<T> Decode(const Bytes& bytes) {
    auto root = engine::nrbf::Read(bytes);
    if (!root) return root.error();
    return RecordCodec<T>::FromValue(*root);
}

// Each byte becomes two lowercase digits and a space, so 0x0A gives "0a ". Comparing these strings
// instead of the vectors lets a failed check show the differing bytes readably.
std::string Hex(const Bytes& b) {
    std::string out;
    for (std::uint8_t c : b) out += fmt::format("{:02x} ", c);
    return out;
}

// The expected bytes are spelled out by hand in the savetest helpers and do not come from the
// writer, so a mistake shared by writer and reader cannot hide here as it could in a round trip.
TEST(SaveRecordLayout, FirstLaunchRecordsAreWrittenByteForByte) {
    StageSaveDatas stage{1, 1};
    EXPECT_EQ(Hex(Encode(stage)), Hex(savetest::FreshStageFile()));

    GameOptionDatas options{true, true, true, "Korean", 3.0f, 3.0f, 0, 0};
    EXPECT_EQ(Hex(Encode(options)), Hex(savetest::FreshOptionsFile("Korean")));

    InventorySaveData inventory{"FBI White",
                                "Halvern",
                                "Applause",
                                std::vector<NullableString>{"FBI White"},
                                std::vector<NullableString>{"Halvern"},
                                std::vector<NullableString>{"Applause"}};
    EXPECT_EQ(Hex(Encode(inventory)), Hex(savetest::FreshInventoryFile()));

    // The list is present but empty, which is not the same as null: the expected file holds a list
    // object and a zero-length array for it.
    UnlockItemSaveDatas unlock{1, 0, std::vector<std::int32_t>{}};
    EXPECT_EQ(Hex(Encode(unlock)), Hex(savetest::FreshUnlockFile()));
}

TEST(SaveRecordLayout, MissingStringsAndListsAreObjectNull) {
    InventorySaveData empty;  // every member null
    savetest::StreamBytes s;
    s.begin().u8(0x05).i32(1).str("tovelKit.InventorySaveData").i32(6);
    for (const char* m : {"selectSkin", "selectWeapon", "selectDance", "skins", "weapons", "dances"}) {
        s.str(m);
    }
    // Type tags: 1 is a string, which needs no further information, and 3 is a system class, which
    // needs its name. That is why exactly three class names follow for six members.
    for (std::uint8_t t : {1, 1, 1, 3, 3, 3}) s.u8(t);
    s.str(savetest::kStringList).str(savetest::kStringList).str(savetest::kStringList).i32(2);
    // Each null member takes its own 0A record. The shorter run records for nulls belong to array
    // elements, not to class members.
    for (int i = 0; i < 6; ++i) s.u8(0x0A);
    s.u8(0x0B);
    EXPECT_EQ(Hex(Encode(empty)), Hex(s.bytes()));
}

TEST(SaveRecordRoundTrip, EveryFieldComesBackAsWritten) {
    // Values at the edges of their types: text of several scripts with a four-byte UTF-8
    // character, negative zero, the smallest subnormal float and both ends of the int32 range.
    GameOptionDatas options{false,
                            true,
                            false,
                            "Русский 한국어 🎯",
                            -0.0f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<std::int32_t>::min(),
                            std::numeric_limits<std::int32_t>::max()};
    auto o = Decode<GameOptionDatas>(Encode(options));
    ASSERT_TRUE(o.ok()) << o.error().message;
    EXPECT_EQ(*o, options);
    // Floating-point comparison treats -0 and +0 as equal, so an equality check cannot notice a
    // lost sign.
    EXPECT_TRUE(std::signbit(o->rotateSensi)) << "-0 keeps its sign";

    // Keeps apart what is easily merged: an empty string and a null one, an empty list and a
    // missing one. The two nulls in a row must come back as two elements, and the repeated "A"
    // must stay in both places.
    InventorySaveData inventory{"",
                                std::nullopt,
                                "Applause",
                                std::vector<NullableString>{"A", std::nullopt, std::nullopt, "A", ""},
                                std::vector<NullableString>{},
                                std::nullopt};
    auto i = Decode<InventorySaveData>(Encode(inventory));
    ASSERT_TRUE(i.ok()) << i.error().message;
    EXPECT_EQ(*i, inventory);

    UnlockItemSaveDatas unlock{-5, 0, std::vector<std::int32_t>{3, -1, 0, 7}};
    auto u = Decode<UnlockItemSaveDatas>(Encode(unlock));
    ASSERT_TRUE(u.ok()) << u.error().message;
    EXPECT_EQ(*u, unlock);

    // The null counterpart of an empty list; it must come back as nullopt and not as an empty
    // vector.
    UnlockItemSaveDatas noList{2, 9, std::nullopt};
    auto n = Decode<UnlockItemSaveDatas>(Encode(noList));
    ASSERT_TRUE(n.ok()) << n.error().message;
    EXPECT_EQ(*n, noList);

    SystemDailyDatas daily{20261223, -1, 0};
    auto d = Decode<SystemDailyDatas>(Encode(daily));
    ASSERT_TRUE(d.ok()) << d.error().message;
    EXPECT_EQ(*d, daily);
}

// What another writer may produce: spare capacity, a string element that is a reference to the
// selection, and two empty lists sharing one element array.
TEST(SaveRecordReader, AcceptsSpareCapacityReferencesAndSharedArrays) {
    auto graph = Graph::Create();
    Value root = graph->makeClass(RecordCodec<InventorySaveData>::Info());
    // This one Value is used both as the selection and as a list element, which makes the second
    // use a reference to the same string object.
    Value ghost = graph->makeString("Ghost");
    ASSERT_TRUE(root.setMember("selectSkin", ghost).ok());

    Value skinItems = graph->makeStringArray(8);  // capacity 8, 2 in use, then a null run
    ASSERT_TRUE(skinItems.setElement(0, graph->makeString("FBI White")).ok());
    ASSERT_TRUE(skinItems.setElement(1, ghost).ok());
    // The count 2 is smaller than the capacity 8, so the decoded list must have two entries,
    // without the six unused slots as trailing nulls.
    ASSERT_TRUE(root.setMember("skins", DotNetList::Make(*graph, skinItems, 2).value()).ok());

    Value shared = graph->makeStringArray(0);
    ASSERT_TRUE(root.setMember("weapons", DotNetList::Make(*graph, shared, 0).value()).ok());
    ASSERT_TRUE(root.setMember("dances", DotNetList::Make(*graph, shared, 0).value()).ok());

    Bytes bytes = engine::nrbf::Write(root).value();
    // Sanity of the fixture: the element really is written as a reference, the run as one record.
    const std::string hex = Hex(bytes);
    // Object ids run root 1, library 2, "Ghost" 3. So 09 03 00 00 00 is the reference to "Ghost"
    // in slot 1, and 0d 06 is one record for the remaining 8 - 2 = 6 nulls.
    EXPECT_NE(hex.find("09 03 00 00 00 0d 06"), std::string::npos) << hex;

    auto read = Decode<InventorySaveData>(bytes);
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ(read->selectSkin, "Ghost");
    EXPECT_EQ(read->skins, (std::vector<NullableString>{"FBI White", "Ghost"}));
    // Comparing with an empty vector also proves that the list is present, since a nullopt would
    // not be equal to it.
    EXPECT_EQ(read->weapons, std::vector<NullableString>{});
    EXPECT_EQ(read->dances, std::vector<NullableString>{});

    auto intGraph = Graph::Create();
    Value unlock = intGraph->makeClass(RecordCodec<UnlockItemSaveDatas>::Info());
    // Slots of an int array cannot be null, so only the count passed to Make, 1 of 4, tells the
    // used slot from the spare ones.
    Value keys = intGraph->makePrimitiveArray(PrimitiveType::Int32, 4);
    ASSERT_TRUE(keys.setElement(0, Value::Int32(12)).ok());
    ASSERT_TRUE(unlock.setMember("unlockSaveKey", DotNetList::Make(*intGraph, keys, 1).value()).ok());
    auto u = Decode<UnlockItemSaveDatas>(engine::nrbf::Write(unlock).value());
    ASSERT_TRUE(u.ok()) << u.error().message;
    EXPECT_EQ(u->unlockSaveKey, std::vector<std::int32_t>{12});
}

// A record class whose members are those of StageSaveDatas with one changed.
Value StageLike(Graph& graph, std::vector<MemberInfo> members,
                std::string className = "tovelKit.StageSaveDatas") {
    // The class description is built by hand with the save library's name, so that in the cases
    // below only the member list differs from the real record.
    auto info = std::make_shared<engine::nrbf::ClassInfo>();
    info->name = std::move(className);
    info->libraryName = std::string(kSaveLibraryName);
    info->members = std::move(members);
    return graph.makeClass(info);
}

TEST(SaveRecordReader, RefusesWhatIsNotTheRecordAndNamesTheMember) {
    struct Case {
        const char* what;
        std::function<Value(Graph&)> make;
        // A part of the expected error text, searched for with find, so wording around it may
        // change without breaking the case.
        const char* message;
    };
    const Case cases[] = {
        {"another root class", [](Graph& g) { return g.makeClass(RecordCodec<SystemDailyDatas>::Info()); },
         "the root is the class tovelKit.SystemDailyDatas, not tovelKit.StageSaveDatas"},
        {"a string root", [](Graph& g) { return g.makeString("x"); },
         "the root is String, not the class tovelKit.StageSaveDatas"},
        {"a missing member",
         [](Graph& g) { return StageLike(g, {MemberInfo::Primitive("rankStage", PrimitiveType::Int32)}); },
         "tovelKit.StageSaveDatas has no member sceneStage"},
        {"a member of another type",
         [](Graph& g) {
             // Names, order and member count are right here; only the primitive type of sceneStage
             // differs. The expected text stops at the colon, which pins the member named but not
             // the explanation after it.
             return StageLike(g, {MemberInfo::Primitive("rankStage", PrimitiveType::Int32),
                                  MemberInfo::Primitive("sceneStage", PrimitiveType::Single)});
         },
         "tovelKit.StageSaveDatas.sceneStage:"},
    };
    for (const Case& c : cases) {
        auto graph = Graph::Create();
        // Every case is written out and read back, so the refusal is tested on bytes, as it would
        // be for a file. A fixture that cannot be written fails at value() and does not pass as a
        // refusal.
        auto read = Decode<StageSaveDatas>(engine::nrbf::Write(c.make(*graph)).value());
        ASSERT_FALSE(read.ok()) << c.what;
        EXPECT_NE(read.error().message.find(c.message), std::string::npos)
            << c.what << ": " << read.error().message;
    }
}

TEST(SaveRecordReader, RefusesListsOfTheWrongClassOrElements) {
    // An int list where a string list belongs.
    auto g1 = Graph::Create();
    // Copies the description before editing it, so the one that Info() refers to keeps its string
    // list.
    auto info = std::make_shared<engine::nrbf::ClassInfo>(*RecordCodec<InventorySaveData>::Info());
    // Index 3 is skins, after the three selections. Its declared class is changed together with
    // its value, so the file agrees with itself and only disagrees with the record.
    info->members[3] = MemberInfo::SystemClass("skins", savetest::kIntList);
    Value root = g1->makeClass(info);
    Value ints = g1->makePrimitiveArray(PrimitiveType::Int32, 1);
    ASSERT_TRUE(root.setMember("skins", DotNetList::Make(*g1, ints, 1).value()).ok());
    auto wrongClass = Decode<InventorySaveData>(engine::nrbf::Write(root).value());
    ASSERT_FALSE(wrongClass.ok());
    // The text ends right after the element type, which is the part that tells an int list from a
    // string list.
    EXPECT_NE(wrongClass.error().message.find("tovelKit.InventorySaveData.skins: holds the class "
                                              "System.Collections.Generic.List`1[[System.Int32"),
              std::string::npos)
        << wrongClass.error().message;

    // A list whose _size runs past its array.
    auto g2 = Graph::Create();
    Value unlock = g2->makeClass(RecordCodec<UnlockItemSaveDatas>::Info());
    Value keys = g2->makePrimitiveArray(PrimitiveType::Int32, 2);
    Value list = DotNetList::Make(*g2, keys, 2).value();
    // Make receives the true count 2, and _size is raised to 3 only afterwards, so the bytes carry
    // a count one larger than the array. The reader must refuse it rather than read a third
    // element.
    ASSERT_TRUE(list.setMember("_size", Value::Int32(3)).ok());
    ASSERT_TRUE(unlock.setMember("unlockSaveKey", list).ok());
    auto tooLong = Decode<UnlockItemSaveDatas>(engine::nrbf::Write(unlock).value());
    ASSERT_FALSE(tooLong.ok());
    EXPECT_NE(tooLong.error().message.find("unlockSaveKey: list _size 3 exceeds its backing array of 2"),
              std::string::npos)
        << tooLong.error().message;
}

}  // namespace
