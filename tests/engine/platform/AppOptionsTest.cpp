/*
 * Checks how command line arguments become AppOptions, mostly through tables of argument lists.
 * ParseArgs returns either options or an error text, so the loops look at ok() first and then read
 * the matching half. Good lists carry a lambda that inspects the options, and bad ones a piece of
 * text that must occur in the error. The later tests pass in an app's own flags from ProbeFlags,
 * judge new flags with AppFlagProblem and read the help made by UsageText.
 */
#include "engine/platform/AppOptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <array>
#include <string>
#include <vector>

namespace engine::test {
namespace {

// The check runs after the list has parsed. An ASSERT inside it ends the lambda alone, which is
// enough to guard the dereference that follows.
struct GoodCase {
    std::vector<std::string> args;
    std::function<void(const AppOptions&)> check;
};

TEST(ParseArgsTest, GoodArgumentListsGiveTheirOptions) {
    // The table also fixes defaults and edges that are still accepted. A headless run without
    // --frames stops after 600 frames, while an explicit 0 stays 0 and is not taken for a missing
    // value. A dt of exactly 1 passes, and so does 4294967295, the largest 32-bit seed. A value
    // may be the next argument or follow an equals sign.
    const std::vector<GoodCase> cases = {
        {{},
         [](const AppOptions& o) {
             EXPECT_FALSE(o.headless);
             EXPECT_DOUBLE_EQ(o.dt, 1.0 / 60.0);
             EXPECT_FALSE(o.frameLimit()) << "a window runs until closed";
         }},
        {{"--headless"}, [](const AppOptions& o) { EXPECT_EQ(o.frameLimit(), 600); }},
        {{"--headless", "--frames", "0"}, [](const AppOptions& o) { EXPECT_EQ(o.frameLimit(), 0); }},
        {{"--headless", "--scene", "Stage 1", "--frames", "120", "--dt", "0.02", "--seed", "4294967295"},
         [](const AppOptions& o) {
             EXPECT_EQ(o.scene, "Stage 1");
             EXPECT_EQ(o.frames, 120);
             EXPECT_DOUBLE_EQ(o.dt, 0.02);
             EXPECT_EQ(o.seed, 4294967295u);
         }},
        {{"--dt=1", "--frames=3"},
         [](const AppOptions& o) {
             EXPECT_DOUBLE_EQ(o.dt, 1.0);
             EXPECT_EQ(o.frames, 3);
         }},
        {{"--data-dir", "/tmp/x", "--input", "in.json", "--dump", "out.json", "--screenshot", "a.png",
          "--screenshot-frame", "9", "--window", "720x1280"},
         [](const AppOptions& o) {
             EXPECT_EQ(o.dataDir, "/tmp/x");
             EXPECT_EQ(o.inputScript, "in.json");
             EXPECT_EQ(o.dumpFile, "out.json");
             EXPECT_EQ(o.screenshotFile, "a.png");
             EXPECT_EQ(o.screenshotFrame, 9);
             ASSERT_TRUE(o.window);
             // The first number is the width and the second the height.
             EXPECT_EQ(o.window->first, 720);
             EXPECT_EQ(o.window->second, 1280);
         }},
        {{"--help"}, [](const AppOptions& o) { EXPECT_TRUE(o.help); }},
        {{"--safe-area", "88,34.5,0,12"},
         [](const AppOptions& o) {
             ASSERT_TRUE(o.safeArea);
             // The order is top, bottom, left, right, and fractions of a pixel are accepted.
             EXPECT_EQ(*o.safeArea, (std::array<float, 4>{88, 34.5f, 0, 12}));
         }},
        {{"--headless"}, [](const AppOptions& o) { EXPECT_FALSE(o.safeArea); }},
    };
    for (const auto& c : cases) {
        // The joined arguments go into the trace, so a failure shows which list it came from.
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        ParsedArgs r = ParseArgs(c.args);
        ASSERT_TRUE(r.ok()) << r.error;
        c.check(r.options);
    }
}

// The fragment is searched for anywhere in the error, so the wording around it can change without
// touching the table.
struct BadCase {
    std::vector<std::string> args;
    std::string fragment;  // the error names the flag and the problem
};

TEST(ParseArgsTest, BadArgumentListsAreRefusedNamingTheFlag) {
    // An argument that starts with two dashes is not taken as a value, so --frames before
    // --headless lacks one, while -1 is read as a value and refused for its sign. The screenshot
    // frame of -1 comes with --screenshot, so that its sign is the one thing wrong. Byte positions
    // count from 1: S and c are bytes 1 and 2, which puts the two-byte character after them at 3.
    const std::vector<BadCase> cases = {
        {{"--fast"}, "--fast: unknown flag"},
        {{"headless"}, "unexpected argument \"headless\""},
        {{"--frames"}, "--frames: missing value"},
        {{"--frames", "--headless"}, "--frames: missing value"},
        {{"--frames", "ten"}, "--frames: \"ten\" is not a whole number"},
        {{"--frames", "10x"}, "--frames: \"10x\" is not a whole number"},
        {{"--frames", "-1"}, "--frames: must not be negative"},
        {{"--frames", "99999999999999999999"}, "--frames: \"99999999999999999999\" is not a whole number"},
        {{"--dt", "0"}, "--dt: must be more than 0"},
        {{"--dt", "-0.1"}, "--dt: must be more than 0"},
        {{"--dt", "1.5"}, "--dt: must be more than 0 and at most 1"},
        {{"--dt", "nan"}, "--dt: \"nan\" is not a number"},
        {{"--dt", "fast"}, "--dt: \"fast\" is not a number"},
        {{"--dt="}, "--dt: the value is empty"},
        {{"--seed", "-2"}, "--seed: must not be negative"},
        {{"--seed", "4294967296"}, "--seed: must be at most 4294967295"},
        {{"--screenshot-frame", "-1", "--screenshot", "a.png"}, "--screenshot-frame: must not be negative"},
        {{"--screenshot-frame", "3"}, "--screenshot-frame: needs --screenshot"},
        {{"--window", "720"}, "--window: \"720\" is not WIDTHxHEIGHT"},
        {{"--window", "0x100"}, "--window: each side must be"},
        {{"--safe-area", "88,34,0"}, "--safe-area: \"88,34,0\" is not TOP,BOTTOM,LEFT,RIGHT"},
        {{"--safe-area", "88,34,0,0,1"}, "--safe-area: \"88,34,0,0,1\" is not TOP,BOTTOM,LEFT,RIGHT"},
        {{"--safe-area", "88,-3,0,0"}, "--safe-area: \"-3\" is not a pixel count"},
        {{"--safe-area", "88,x,0,0"}, "--safe-area: \"x\" is not a pixel count"},
        {{"--safe-area", "88,,0,0"}, "--safe-area: \"\" is not a pixel count"},
        {{"--scene", "../etc/passwd"}, "--scene: \"../etc/passwd\" is not a scene name"},
        // The whole character is named, never the first byte of it; a long value is cut.
        {{"--scene", "Sc\xC3\xA8ne"},
         "--scene: \"Sc\xC3\xA8ne\" is not a scene name: the name holds the character \"\xC3\xA8\" at byte "
         "3"},
        {{"--scene", "\xE6\x97\xA5"}, "the name holds the character \"\xE6\x97\xA5\" at byte 1"},
        {{"--scene", std::string(100000, 'a')},
         "a\"… (100000 bytes) is not a scene name: the name is longer than 512"},
        {{"--headless", "--headless"}, "--headless: given twice"},
        {{"--headless=yes"}, "--headless: takes no value"},
        {{"--input", ""}, "--input: the value is empty"},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        ParsedArgs r = ParseArgs(c.args);
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
        // The scene name of 100000 bytes puts this limit to work: its error must give the length
        // and a cut piece instead of the whole value.
        EXPECT_LT(r.error.size(), 400u) << "a message quotes only a short piece of a value";
    }
}

// Two flags of an app: a switch and one with a checked value.
std::vector<AppFlag> ProbeFlags() {
    // An empty second field makes --bot a switch that takes no value. The check on --probe-url
    // returns nullopt to accept a value, or else the problem, which the parser puts after the
    // flag's name and a colon.
    return {{"--bot", "", "let the bot play", {}},
            {"--probe-url", "URL", "where to probe", [](const std::string& v) -> std::optional<std::string> {
                 // A backward search from position 0 can match at the very start alone, so this is
                 // a prefix test.
                 if (v.rfind("https://", 0) == 0) return std::nullopt;
                 return "\"" + v + "\" is not an https address";
             }}};
}

TEST(ParseArgsTest, AnAppsFlagsAreParsedBesideTheEnginesAndCheckedTheSameWay) {
    struct Case {
        std::vector<std::string> args;
        std::string error;  // empty: accepted
        bool bot;
        // Holds nullopt when the flag was not given. Rows with an error leave both this and bot
        // unread, since the loop moves on after checking the message.
        std::optional<std::string> url;
    };
    const std::vector<Case> cases = {
        {{"--headless"}, "", false, std::nullopt},
        {{"--bot", "--headless"}, "", true, std::nullopt},
        {{"--probe-url", "https://example.org/c.json", "--bot"}, "", true, "https://example.org/c.json"},
        {{"--probe-url=https://a.b"}, "", false, "https://a.b"},
        {{"--probe-url", "file:///etc/passwd"},
         "--probe-url: \"file:///etc/passwd\" is not an https address",
         false,
         {}},
        {{"--probe-url"}, "--probe-url: missing value", false, {}},
        {{"--probe-url="}, "--probe-url: the value is empty", false, {}},
        {{"--bot=yes"}, "--bot: takes no value", false, {}},
        {{"--bot", "--bot"}, "--bot: given twice", false, {}},
        {{"--boot"}, "--boot: unknown flag", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        ParsedArgs r = ParseArgs(c.args, ProbeFlags());
        if (!c.error.empty()) {
            ASSERT_FALSE(r.ok());
            EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
            continue;
        }
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.options.has("--bot"), c.bot);
        EXPECT_EQ(r.options.value("--probe-url"), c.url);
    }
    // The app's list counts for the call it is passed to, so nothing is remembered from the loop
    // above.
    EXPECT_FALSE(ParseArgs({"--bot"}).ok()) << "unknown without the app's list";
}

TEST(ParseArgsTest, AnAppFlagMustBeWellNamedAndNew) {
    const std::vector<AppFlag> taken = ProbeFlags();
    struct Case {
        AppFlag flag;
        std::string problem;  // empty: fine
    };
    // After the two dashes a name may hold lower-case letters, digits and inner dashes, as
    // --stats-2 does, but not a third leading dash, a capital or a space. A well-formed name is
    // still refused when the engine or the taken list has it, or when its help text is empty.
    const std::vector<Case> cases = {
        {{"--record", "FILE", "record the run", {}}, ""},
        {{"--stats-2", "", "show figures", {}}, ""},
        {{"record", "", "x", {}}, "is not a flag name"},
        {{"--", "", "x", {}}, "is not a flag name"},
        {{"---x", "", "x", {}}, "is not a flag name"},
        {{"--Record", "", "x", {}}, "is not a flag name"},
        {{"--rec ord", "", "x", {}}, "is not a flag name"},
        {{"--frames", "N", "x", {}}, "--frames is one of the engine's flags"},
        {{"--help", "", "x", {}}, "--help is one of the engine's flags"},
        {{"--bot", "", "x", {}}, "--bot is added twice"},
        {{"--quiet", "", "", {}}, "--quiet has no help line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag.name);
        // The taken list stays the same throughout, so an accepted row has no effect on later
        // ones, and --bot clashes with the entry from ProbeFlags.
        const std::optional<std::string> why = AppFlagProblem(c.flag, taken);
        if (c.problem.empty()) {
            // The streamed *why is evaluated only when the check fails, and in that case there is
            // a text to show.
            EXPECT_FALSE(why) << *why;
        } else {
            ASSERT_TRUE(why);
            EXPECT_NE(why->find(c.problem), std::string::npos) << *why;
        }
    }
    const std::string usage = UsageText("probe", taken);
    EXPECT_EQ(usage.rfind("usage: probe [options]\n", 0), 0u) << usage;
    // Flag and value name are padded together so that both help texts begin in the same column. A
    // change of that width breaks these strings.
    EXPECT_NE(usage.find("  --bot                    let the bot play\n"), std::string::npos) << usage;
    EXPECT_NE(usage.find("  --probe-url URL          where to probe\n"), std::string::npos) << usage;
}

TEST(ParseArgsTest, TheProgramNameIsSkipped) {
    // The array has no null at its end, so the count of 4 is what bounds it. If the first entry
    // were parsed, it would be refused as an unexpected argument, like the bare word headless
    // above.
    const char* argv[] = {"sniper", "--headless", "--frames", "5"};
    ParsedArgs r = ParseArgs(4, argv);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 5);
}

}  // namespace
}  // namespace engine::test
