// The localisation table: reading records, choosing the language, fallbacks, Arabic shaping,
// composite formats, and the single-language fallback files.

#include "engine/core/Log.h"
#include "engine/text/ArabicShaper.h"
#include "game/data/LocalisationSystem.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using L = LocalisationSystem;

// Each row exercises one reading rule: quoted holds doubled quotes and a real line break inside a
// cell, newline holds a backslash and an n as two characters, only_english and trailing end in
// empty cells, and short stops before the Korean column. Only hello has Arabic text. Several tests
// share these rows, so editing one changes what they expect.
const char* const kTable =
    "KEY,English,Korean,Arabic\n"
    "hello,Hello,안녕,مرحبا\n"
    "only_english,Just English,,\n"
    "quoted,\"a, \"\"b\"\"\nc\",\"x\"\n"
    "newline,one\\ntwo,하나\\n둘\n"
    "trailing,last,\n"
    "short,Short\n"
    "price,\"{0:#,###} coins\",\"{0:#,###} 코인\"\n"
    "pair,{0} {1},{1} {0}\n"
    "broken,{1} only,{1}\n"
    "tap Mobile,Tap,탭\n";

// LocalisationSystem is used through static calls, so its state would carry over from one test to
// the next; the fixture resets it on both sides. The callbacks capture the fixture and must not
// run once it is gone, which is why TearDown resets as well. SetUp only installs callbacks and
// looks nothing up, so a test can still change the stored language or the resources before its
// first lookup.
class LocalisationTest : public ::testing::Test {
protected:
    void SetUp() override {
        L::ResetForTests();
        // The getter reads the member when it is called, not when it is installed, so assigning
        // stored at the top of a test is enough to choose the starting language.
        L::SetPlayerOptionStore([this] { return stored; },
                                [this](const std::string& v) {
                                    stored = v;
                                    ++storeWrites;
                                });
        // A name that is not in the map gives nullopt, which is how a test makes a resource
        // missing. The map is searched on each call, so entries replaced after SetUp are the ones
        // read.
        L::SetLoadFunction([this](const std::string& name) -> std::optional<std::string> {
            auto it = resources.find(name);
            if (it == resources.end()) return std::nullopt;
            return it->second;
        });
        resources["Localization"] = kTable;
        L::AddOnLocalize([this] { ++notified; });
    }
    void TearDown() override { L::ResetForTests(); }

    std::string stored = "English";
    int storeWrites = 0;
    int notified = 0;
    std::map<std::string, std::string> resources;
};

TEST_F(LocalisationTest, LooksUpInTheStoredLanguage) {
    // This has to come before the first Get, which loads the table and picks the stored language.
    stored = "Korean";
    EXPECT_EQ(L::Get("hello"), "안녕");
    EXPECT_EQ(L::language(), "Korean");
    // The KEY heading is not counted as a language, and the others keep their column order.
    EXPECT_EQ(L::knownLanguages(), (std::vector<std::string>{"English", "Korean", "Arabic"}));
    EXPECT_TRUE(L::isActive());
}

// One key with the text expected under each language. Where the Korean cell is empty or absent,
// the korean member repeats the English text, because the first column is the fallback.
struct LookupCase {
    const char* key;
    const char* english;
    const char* korean;
};

TEST_F(LocalisationTest, RecordsAndFallbacks) {
    const LookupCase cases[] = {
        {"only_english", "Just English", "Just English"},  // empty cell: the first language
        {"quoted", "a, \"b\"\nc", "x"},
        {"newline", "one\ntwo", "하나\n둘"},
        {"trailing", "last", "last"},  // the empty last cell falls back too
        {"short", "Short", "Short"},   // a row shorter than the column
        {"missing_key", "missing_key", "missing_key"},
    };
    for (const char* lang : {"English", "Korean"}) {
        L::setLanguage(lang);
        // An assertion rather than an expectation: if the switch failed, every row below would be
        // compared with the wrong language.
        ASSERT_EQ(L::language(), lang);
        for (const LookupCase& c : cases)
            EXPECT_EQ(L::Get(c.key), std::string(lang) == "English" ? c.english : c.korean)
                << lang << " " << c.key;
    }
    // An empty key gives an empty text, and so does not differ from the rule that an unknown key
    // comes back as itself.
    EXPECT_EQ(L::Get(""), "");
}

TEST_F(LocalisationTest, SelectionIsStoredAndAnnounced) {
    // This lookup loads the table first, so any notification caused by loading is already in the
    // count and only the switch is measured.
    L::Get("hello");
    const int before = notified;
    L::setLanguage("Korean");
    EXPECT_EQ(stored, "Korean");
    // The index starts at 0 and leaves out the KEY column: English is 0, Korean 1.
    EXPECT_EQ(L::languageIndex(), 1);
    EXPECT_GT(notified, before);
}

TEST_F(LocalisationTest, UnknownLanguageLeavesTheSelection) {
    // Korean is not the first column, so a fall back to the first language could not pass for an
    // unchanged selection.
    L::setLanguage("Korean");
    engine::LogCapture log;
    // LoadAndSelect reports the unknown name through its result, while setLanguage is called only
    // for its effect; neither may touch the selection or the stored option.
    EXPECT_FALSE(L::LoadAndSelect("Klingon"));
    L::setLanguage("Klingon");
    EXPECT_EQ(L::language(), "Korean");
    EXPECT_EQ(stored, "Korean");
    EXPECT_EQ(L::Get("hello"), "안녕");
    EXPECT_TRUE(log.contains("Language not found: Klingon"));
}

TEST_F(LocalisationTest, StoredLanguageTheTableLacksFallsToTheFirstColumn) {
    // Unlike an unknown name given to setLanguage, there is no earlier selection to keep here, so
    // English, the first column, is used.
    stored = "French";
    engine::LogCapture log;
    EXPECT_EQ(L::Get("hello"), "Hello");
    EXPECT_TRUE(log.contains("Language not found: French"));
}

TEST_F(LocalisationTest, ArabicIsShapedOthersAreNot) {
    L::setLanguage("Arabic");
    const std::string shaped = L::Get("hello");
    EXPECT_EQ(shaped, engine::ArabicShaper::Shape("مرحبا"));
    // Without this line the check above would also pass if Shape returned its input unchanged.
    EXPECT_NE(shaped, "مرحبا");
    L::setLanguage("English");
    EXPECT_EQ(L::Get("hello"), "Hello");
}

TEST_F(LocalisationTest, AnyLanguageNamedArabicIsShaped) {
    // The name is more than the bare word Arabic, so a test for equality would leave this column
    // unshaped.
    resources["Localization"] = "KEY,English,Arabic (Egypt)\nhello,Hello,مرحبا\n";
    L::setLanguage("Arabic (Egypt)");
    EXPECT_EQ(L::Get("hello"), engine::ArabicShaper::Shape("مرحبا"));
}

TEST_F(LocalisationTest, OverridesWinAndCanBeRemoved) {
    L::ReplaceKey("hello", "Howdy");
    EXPECT_EQ(L::Get("hello"), "Howdy");
    // An empty replacement removes the override instead of showing an empty text.
    L::ReplaceKey("hello", "");
    EXPECT_EQ(L::Get("hello"), "Hello");
    L::ReplaceKey("hello", "Howdy");
    L::ClearReplacements();
    EXPECT_EQ(L::Get("hello"), "Hello");
}

// Exists also accepts a key that is present only with the Mobile suffix, as tap is in the table. A
// replacement counts as present for Has even when no row carries the key.
TEST_F(LocalisationTest, HasAndExists) {
    EXPECT_TRUE(L::Has("hello"));
    EXPECT_FALSE(L::Has("nothing"));
    EXPECT_TRUE(L::Exists("tap"));  // only as "tap Mobile"
    EXPECT_TRUE(L::Exists("hello"));
    EXPECT_FALSE(L::Exists("nothing"));
    L::ReplaceKey("nothing", "now");
    EXPECT_TRUE(L::Has("nothing"));
}

TEST_F(LocalisationTest, RepeatedKeyKeepsTheLaterTextWithAWarning) {
    resources["Localization"] = "KEY,English\nk,first\nk,second\n";
    engine::LogCapture log;
    EXPECT_EQ(L::Get("k"), "second");
    EXPECT_TRUE(log.contains("Localization key 'k' is already present"));
}

TEST_F(LocalisationTest, CrLfInsideAQuotedCellGivesAnEmptyLinePerBreak) {
    // Inside quotes the carriage return and the line feed each become a line break, so a, CR, LF,
    // b reads as a, an empty line, b. Outside quotes the pair ends one record, and the row after
    // it still reads normally.
    resources["Localization"] = "KEY,English\r\nk,\"a\r\nb\"\r\nl,LF\r\n";
    EXPECT_EQ(L::Get("k"), "a\n\nb");
    EXPECT_EQ(L::Get("l"), "LF");
}

TEST_F(LocalisationTest, RecordReaderRules) {
    struct Case {
        const char* bytes;
        std::vector<std::vector<std::string>> records;
    };
    // A trailing comma yields an empty last cell. Blank lines yield no record, yet leading spaces
    // belong to the cell. A quoted cell at the end of a line must end its record there, or the
    // next line would be joined to it.
    const Case cases[] = {
        {"a,b,\n", {{"a", "b", ""}}},
        {"\n\n  a,b\n", {{"  a", "b"}}},  // only control characters are skipped
        {"\"q,1\",x\n", {{"q,1", "x"}}},
        {"a,\"end\"\nb,c\n", {{"a", "end"}, {"b", "c"}}},
        {"a,\"two\nlines\",z\n", {{"a", "two\nlines", "z"}}},
        {"a\\nb,c\n", {{"a\nb", "c"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(L::ReadRecords(c.bytes), c.records) << c.bytes;
}

TEST_F(LocalisationTest, BadTablesAreRefused) {
    // Nothing at all, a heading without a language, and blank lines only: none of them gives a
    // language column to load.
    for (const char* bytes : {"", "KEY\n", "\n\n"}) EXPECT_FALSE(L::LoadCSV(bytes)) << bytes;
}

TEST_F(LocalisationTest, Formats) {
    EXPECT_EQ(L::Format("price", 1500), "1,500 coins");
    EXPECT_EQ(L::Format("price", 0), " coins");  // the pattern forces no digit
    EXPECT_EQ(L::Format("pair", "LEVEL", 3), "LEVEL 3");
    EXPECT_EQ(L::Format("missing {0}", 7), "missing 7");  // a missing key is its own format
    // Surplus arguments are ignored: the text uses 0 and 1, so the third value is dropped without
    // an error.
    EXPECT_EQ(L::Format("pair", std::vector<L::Arg>{"a", "b", "c"}), "a b");
    L::setLanguage("Korean");
    // The Korean text names the placeholders in reverse, so the arguments follow their index and
    // not their position in the text.
    EXPECT_EQ(L::Format("pair", "LEVEL", 3), "3 LEVEL");
}

TEST_F(LocalisationTest, FormatErrorsLogAndGiveTheKey) {
    engine::LogCapture log;
    // The text is "{1} only" and a single argument has index 0, so filling it fails and the key is
    // returned. The number in the log line is the count of arguments passed.
    EXPECT_EQ(L::Format("broken", 1), "broken");
    EXPECT_TRUE(log.contains("string.Format(1): broken"));
    EXPECT_EQ(L::Format("broken", std::vector<L::Arg>{}), "broken");
    EXPECT_TRUE(log.contains("string.Format(0): broken"));
    // A missing key serves as its own format, which lets a malformed format be passed in directly:
    // here an unclosed brace, below a lone closing one.
    EXPECT_EQ(L::Format("{0", 1, 2), "{0");
    EXPECT_TRUE(log.contains("string.Format(2): {0"));
    EXPECT_EQ(L::Format("a}b", 1, 2, 3), "a}b");
    EXPECT_TRUE(log.contains("string.Format(3): a}b"));
}

TEST_F(LocalisationTest, CompositeFormatCases) {
    struct Case {
        const char* format;
        std::vector<L::Arg> args;
        // Empty when the format must be refused: an index past the arguments, a name in place of
        // an index, or an unknown specifier.
        std::optional<std::string> out;
    };
    // In "{{{0}}}" the outer pairs are literal braces around the placeholder, so 1 gives "{1}". A
    // positive width pads on the left and a negative one on the right: 7 in width 4 gets three
    // spaces before it, a in width -3 gets two after it.
    const Case cases[] = {
        {"{0}", {42}, "42"},
        {"ZOOM\nX{0}", {4}, "ZOOM\nX4"},
        {"{0}%", {75}, "75%"},
        {"{{{0}}}", {1}, "{1}"},
        {"{0,4}|{1,-3}|", {7, "a"}, "   7|a  |"},
        {"{0:N0}", {1234567}, "1,234,567"},
        {"{0:F2}", {2.5}, "2.50"},
        {"{0:D3}", {7}, "007"},
        {"{0:#,###}", {1000000}, "1,000,000"},
        {"{0} {1}\r\n {2}", {"LEVEL", 3, "FAILED"}, "LEVEL 3\r\n FAILED"},
        {"{2}", {1, 2}, std::nullopt},
        {"{x}", {1}, std::nullopt},
        {"{0:Q}", {1}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(L::CompositeFormat(c.format, c.args), c.out) << c.format;
}

TEST_F(LocalisationTest, SingleLanguageFileWhenTheTableIsMissing) {
    resources.erase("Localization");
    // Without the table, the resource named after the stored language is read as key=value lines.
    // Spaces around key and value are trimmed and a written backslash n becomes a line break. The
    // comment line, though it has an equals sign, adds no entry, and a key without a value looks
    // up as itself.
    resources["Korean"] = "// comment = ignored\nhello = 안녕 \nmulti=a\\nb\nnoequals\n=novalue\nkeyonly=\n";
    stored = "Korean";
    EXPECT_EQ(L::Get("hello"), "안녕");
    EXPECT_EQ(L::Get("multi"), "a\nb");
    EXPECT_EQ(L::Get("// comment"), "// comment");
    EXPECT_EQ(L::Get("keyonly"), "keyonly");
    EXPECT_EQ(L::knownLanguages(), std::vector<std::string>{"Korean"});
    EXPECT_EQ(stored, "Korean");
}

TEST_F(LocalisationTest, NothingToLoad) {
    resources.clear();
    engine::LogCapture log;
    // With no data at all the result is empty, not the key as for a missing row.
    EXPECT_EQ(L::Get("hello"), "");
    EXPECT_TRUE(log.contains("No localization data present"));
}

TEST_F(LocalisationTest, SetAddsTextsAndLanguages) {
    // A language the table lacks is appended as a new last column.
    L::Set("Spanish", "hello", "Hola");
    EXPECT_EQ(L::knownLanguages().back(), "Spanish");
    L::setLanguage("Spanish");
    EXPECT_EQ(L::Get("hello"), "Hola");
    EXPECT_EQ(L::Get("only_english"), "Just English");  // new column copies the first language
    L::Set("fresh", "Fresh");
    EXPECT_EQ(L::Get("fresh"), "Fresh");
}

TEST_F(LocalisationTest, ReloadMergesNewColumns) {
    // Selecting a language loads the first table, so Reload has columns to merge into.
    L::setLanguage("Korean");
    resources["Localization"] = "KEY,Japanese,Korean\nhello,こんにちは,여보세요\nnew,新しい,새\n";
    EXPECT_TRUE(L::Reload());
    EXPECT_EQ(L::Get("hello"), "여보세요");
    EXPECT_EQ(L::Get("new"), "새");
    // Columns are matched by name: Japanese comes first in the new file but is appended after the
    // existing languages, and Korean keeps its place while its text is replaced.
    EXPECT_EQ(L::knownLanguages(), (std::vector<std::string>{"English", "Korean", "Arabic", "Japanese"}));
    L::setLanguage("Japanese");
    EXPECT_EQ(L::Get("hello"), "こんにちは");
    EXPECT_EQ(L::Get("only_english"), "Just English");
}

}  // namespace
