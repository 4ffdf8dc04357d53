// The table reader's grammar and the typed questions TableManager answers.

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/data/RemoteConfig.h"
#include "game/data/TableManager.h"
#include "game/data/TovelFunc.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Records = std::vector<std::vector<std::string>>;

// One input text and the records it must split into. The name becomes part of the test's name, so
// it has to be unique and made of letters and digits.
struct CsvCase {
    const char* name;
    std::string text;
    Records expected;  // header first; empty: no records at all
};

// Lines up to 2048 characters go through the regular expression, longer ones through the
// quote count; both must split the same.
std::string LongQuotedCell(int pairs) {
    std::string cell;
    // Each pair adds two characters, and each comma lies inside the quotes, so a single wrong
    // split changes the result.
    for (int i = 0; i < pairs; ++i) cell += "x,";
    return cell;
}

// The line is 2 * pairs + 6 characters long. With 1019 pairs that is 2044, just under the limit of
// 2048, and with 1500 pairs it is 3006, well over it.
std::string LongQuotedLine(int pairs) { return "1,\"" + LongQuotedCell(pairs) + "\",z"; }

// The suite has a single test body, so covering another rule of the grammar takes only another
// entry in the list below.
class CsvReadTest : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvReadTest, SplitsAsTheGrammarSays) {
    EXPECT_EQ(TovelFunc::CSVRead(GetParam().text), GetParam().expected);
}

const Records kHeaderAB{{"K", "A", "B"}};

// Puts the shared three-column header in front of the expected rows. The rows come in by value, so
// moving them out touches only this function's copy.
Records With(std::vector<std::vector<std::string>> rows) {
    Records r = kHeaderAB;
    for (auto& row : rows) r.push_back(std::move(row));
    return r;
}

// A header with no line break after it gives no records at all, while a header with one gives
// itself; the last data line needs no break. Quotes are stripped from both ends of a cell but not
// inside it, so the three closing quotes of "say ""hi""" all go and the doubled pair before hi
// stays. In the split CR LF case, the comma in 1,"a has one quote after it and does not separate,
// while the comma in b",c has none after it and does.
INSTANTIATE_TEST_SUITE_P(
    Lines, CsvReadTest,
    ::testing::Values(
        CsvCase{"Empty", "", {}}, CsvCase{"HeaderOnly", "K,A,B", {}},
        CsvCase{"HeaderAndNewline", "K,A,B\n", kHeaderAB},
        CsvCase{"OneRow", "K,A,B\n1,x,y", With({{"1", "x", "y"}})},
        CsvCase{"EmptyAndLeadingCommaLinesSkipped", "K,A,B\n\n,1,2\n2,x,y\n", With({{"2", "x", "y"}})},
        CsvCase{"QuotedComma", "K,A,B\n1,\"Hello,world\",z", With({{"1", "Hello,world", "z"}})},
        CsvCase{"CommaAndBreakMarkers", "K,A,B\n1,a<c>b,c<br>d", With({{"1", "a,b", "c\nd"}})},
        CsvCase{"BackslashRemovedProtectsNothing", "K,A,B\n1,a\\,b\\c", With({{"1", "a", "bc"}})},
        CsvCase{"InnerQuotesStay", "K,A,B\n1,\"say \"\"hi\"\"\",z", With({{"1", "say \"\"hi", "z"}})},
        CsvCase{"CrLf", "K,A,B\r\n1,x,y\r\n2,u,v", With({{"1", "x", "y"}, {"2", "u", "v"}})},
        CsvCase{"CrAlone", "K,A,B\r1,x,y\r2,u,v", With({{"1", "x", "y"}, {"2", "u", "v"}})},
        CsvCase{"LfCr", "K,A,B\n\r1,x,y\n\r2,u,v", With({{"1", "x", "y"}, {"2", "u", "v"}})},
        CsvCase{"ShortLineLacksColumns", "K,A,B\n1,x", With({{"1", "x"}})},
        CsvCase{"LongLineCutToHeader", "K,A,B\n1,x,y,extra,more", With({{"1", "x", "y"}})},
        CsvCase{"TrailingCommaGivesEmptyCell", "K,A,B\n1,x,", With({{"1", "x", ""}})},
        CsvCase{"KeyKeptAsWritten", "K,A,B\n 1,x,y\n\"2\",u,v",
                With({{" 1", "x", "y"}, {"\"2\"", "u", "v"}})},
        CsvCase{"SpacesAroundCellsStay", "K,A,B\n1, x ,\" y \"", With({{"1", " x ", " y "}})},
        CsvCase{"HeaderNotTrimmed", "K, A,\"B\"\n1,x,y", Records{{"K", " A", "\"B\""}, {"1", "x", "y"}}},
        // Quotes do not hold a line together: every line break ends a line, and a comma before
        // an odd number of quotes separates nothing.
        CsvCase{"CrLfInsideQuotesSplitsTheLine", "K,A,B\r\n1,\"a\r\nb\",c", With({{"1,\"a"}, {"b\"", "c"}})},
        CsvCase{"LineJustUnderTheLimit", "K,A,B\n" + LongQuotedLine(1019),
                With({{"1", LongQuotedCell(1019), "z"}})},
        CsvCase{"LongLineSameRule", "K,A,B\n" + LongQuotedLine(1500),
                With({{"1", LongQuotedCell(1500), "z"}})}),
    [](const auto& p) { return std::string(p.param.name); });

// --- TableManager ------------------------------------------------------------------------------

class TableManagerTest : public engine::test::WorldTest {
protected:
    // The data root and the two resets come before Instance(), so the tables are built from the
    // test data and not left over from another test. The reporter is in place before
    // Initialized(), so that a report made while loading is caught.
    void SetUp() override {
        WorldTest::SetUp();
        // The resource root is shared by the whole process, so the old value is kept here for
        // TearDown to put back.
        previousRoot = engine::Resources::root();
        engine::Resources::setRoot(std::string(SNIPER_TEST_DATA_DIR) + "/assets");
        RemoteConfig::ResetForTests();
        TableManager::ResetForTests();
        TableManager::SetStageTableReporter([this](const std::string& n) { reported.push_back(n); });
        tables = TableManager::Instance();
        // Stops the set-up here on null, before the next line would use the pointer.
        ASSERT_NE(tables, nullptr);
        tables->Initialized();
    }
    void TearDown() override {
        // The reporter holds a pointer to this fixture, so it must be gone before the fixture is
        // destroyed.
        TableManager::SetStageTableReporter(nullptr);
        TableManager::ResetForTests();
        RemoteConfig::ResetForTests();
        engine::Resources::setRoot(previousRoot);
        WorldTest::TearDown();
    }
    std::filesystem::path previousRoot;
    TableManager* tables = nullptr;
    // One entry for each call of the reporter, so a second load would show as a second entry.
    std::vector<std::string> reported;
};

// The getters return the cell's text unchanged, so even the shooting type is compared as the
// string "1" and not as a number.
TEST_F(TableManagerTest, StageCells) {
    EXPECT_EQ(tables->Stages().Count(), 4u);
    EXPECT_EQ(tables->GetStageName(1), "Alpha");
    EXPECT_EQ(tables->GetStageScene(3), "SceneB");
    EXPECT_EQ(tables->GetStageShootingType(2), "1");
    EXPECT_EQ(tables->GetStageTargetType(3), "Boss");
    EXPECT_EQ(tables->GetStageImage(2), "img_b");
    EXPECT_EQ(tables->GetWantedImage(4), "wanted_d");
    EXPECT_EQ(tables->GetStageWeapon(3), "Minigun");
    EXPECT_EQ(tables->GetBonusWeapon(2), "Rocket");
    // CR LF line ends leave nothing on the last cell.
    EXPECT_EQ(tables->GetBonusWeapon(1), "");
}

// A row that does not exist reads as "0", whereas an empty cell in an existing row reads as "".
// Key 5 is the first one past the four rows, and 0 is the one just before them.
TEST_F(TableManagerTest, MissingStageRowsReadAsZero) {
    for (int key : {0, 5, -1, 99}) {
        EXPECT_EQ(tables->GetStageTargetType(key), "0") << key;
        EXPECT_EQ(tables->GetStageImage(key), "0") << key;
        EXPECT_EQ(tables->GetStageShootingType(key), "0") << key;
        EXPECT_FALSE(tables->IsRouletteStage(key)) << key;
    }
}

TEST_F(TableManagerTest, StageKeyIsTheFirstRowInFileOrder) {
    EXPECT_EQ(tables->GetStageKey("Alpha"), 1);
    EXPECT_EQ(tables->GetStageKey("Beta"), 2);
    EXPECT_EQ(tables->GetStageKey("Delta"), 4);
    // An unknown name gives 1, which is also the key of "Alpha", so the result alone does not tell
    // a caller whether the name was found.
    EXPECT_EQ(tables->GetStageKey("Nowhere"), 1);
    EXPECT_EQ(tables->GetStageKey("alpha"), 1);  // not found either: the default
}

TEST_F(TableManagerTest, ExactComparisons) {
    struct Case {
        int key;
        bool roulette;
        bool stageWeapon;
    };
    // Stage 2 has the bonus weapon "Rocket" and still counts as having no stage weapon, so the two
    // columns must not be mixed up.
    for (const Case& c :
         {Case{1, false, false}, Case{2, true, false}, Case{3, false, true}, Case{4, false, true}}) {
        EXPECT_EQ(tables->IsRouletteStage(c.key), c.roulette) << c.key;     // "roulette" is not "Roulette"
        EXPECT_EQ(tables->HaveStageWeapon(c.key), c.stageWeapon) << c.key;  // "0" and "" are none
    }
}

// The table has rows 1 to 3. Keys 4 and 0 lie just outside on either side and must be reported as
// absent.
TEST_F(TableManagerTest, UnlockCells) {
    EXPECT_TRUE(tables->UnlockItemContains(1));
    EXPECT_TRUE(tables->UnlockItemContains(3));
    EXPECT_FALSE(tables->UnlockItemContains(4));
    EXPECT_FALSE(tables->UnlockItemContains(0));
    EXPECT_EQ(tables->GetUnlockItemName(2), "Skin B");
    EXPECT_EQ(tables->GetUnlockItemType(3), "Dance");
    EXPECT_EQ(tables->GetUnlockItemDesiredType(3), "Other");
    EXPECT_EQ(tables->GetUnlockItemDesiredValue(2), 90);
    EXPECT_EQ(tables->GetUnlockItemDesiredValueStep(1), 25);
    // Only the exact spelling "TRUE" counts.
    EXPECT_TRUE(tables->UnlockItemImmediately(1));
    // Rows 2 and 3 hold something other than the exact word, and that reads as false, not as an
    // error.
    EXPECT_FALSE(tables->UnlockItemImmediately(2));
    EXPECT_FALSE(tables->UnlockItemImmediately(3));
    EXPECT_FALSE(tables->UnlockItemNoAD(1));
    EXPECT_TRUE(tables->UnlockItemNoAD(2));
    EXPECT_FALSE(tables->UnlockItemNoAD(3));
}

TEST_F(TableManagerTest, NonNumericValueIsLoggedNamingTheCell) {
    // The capture starts after SetUp has loaded the tables, so the message must come from the
    // getter below: the cell is turned into a number when it is asked for, and a bad one reads as
    // 0.
    engine::LogCapture log;
    EXPECT_EQ(tables->GetUnlockItemDesiredValueStep(3), 0);
    EXPECT_TRUE(log.contains("row 3 column \"DesiredValueStep\" is not an integer: \"x5\""));
}

TEST_F(TableManagerTest, TablesLoadOnceAndReportTheStageTable) {
    // SetUp has already called this once. The second call must neither load again nor report
    // again, so the list still has its single entry.
    tables->Initialized();
    EXPECT_EQ(reported, std::vector<std::string>{"StageTable"});
    // The unlock table is loaded as well, yet its name is not in the reported list: the reporter
    // hears of the stage table only.
    EXPECT_EQ(tables->UnlockItems().Count(), 3u);
}

TEST_F(TableManagerTest, MissingTableIsAnErrorAndEmpty) {
    engine::LogCapture log;
    // Reads a table directly, without the instance, so the failure cannot disturb the tables the
    // fixture loaded.
    const TableManager::Table t = TableManager::ReadTable("NoSuchTable");
    EXPECT_TRUE(t.Empty());
    EXPECT_TRUE(log.contains("NoSuchTable"));
    // Exactly one error: the missing file is reported once and not again while the empty table is
    // built.
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
}

TEST_F(TableManagerTest, RepeatedKeyKeepsTheFirstRowAndSaysSo) {
    engine::LogCapture log;
    // The records go straight from the parser into the table, header first. Three data lines with
    // the keys 1, 1 and 2 leave two rows, and the second "1" is dropped without replacing "First".
    const TableManager::Table t =
        TableManager::BuildTable(TovelFunc::CSVRead("K,Stage\n1,First\n1,Second\n2,Third"), "dup");
    EXPECT_EQ(t.Count(), 2u);
    EXPECT_EQ(t.Find("1")->at("Stage"), "First");
    EXPECT_TRUE(log.contains("table \"dup\" has row key \"1\" twice"));
}

}  // namespace
