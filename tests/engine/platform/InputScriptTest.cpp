/*
 * Checks how InputScript turns JSON text into a list of events, and how it refuses text that
 * breaks the format. Bad scripts go through Parse under the made-up name in.json, and the message
 * of the ContentError is searched for the place and the problem. The file tests go through Load
 * instead, with real files in a temporary directory, to cover the size limit, a missing file and
 * one good script holding every event type. No event is played here; only the parsed fields are
 * looked at.
 */
#include "engine/core/ContentError.h"
#include "engine/platform/InputScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine::test {
namespace {

// Gives the message of the ContentError that Parse throws, or a fixed text when it throws none.
// That text contains none of the expected fragments, so a bad script that is accepted fails its
// case. Other exception types are not caught and fail the test themselves.
std::string ParseError(const std::string& text) {
    try {
        InputScript::Parse(text, "in.json");
    } catch (const ContentError& e) {
        return e.what();
    }
    return "(no error)";
}

struct BadScript {
    // A std::string rather than a C string, because one case holds a NUL byte in the middle.
    std::string text;
    // Only has to occur somewhere in the message, so a case can leave out the file name or the end
    // of a list of choices.
    std::string fragment;
};

TEST(InputScriptTest, BadScriptsAreRefusedNamingTheFileThePlaceAndTheProblem) {
    const std::vector<BadScript> cases = {
        {"", "in.json: line 1, column 1: not valid JSON: syntax error"},
        {"{\"events\": [\n  {\"frame\": 1,, }\n]}",
         "in.json: line 2, column 15: not valid JSON: syntax error"},
        {"[]", "in.json: must be an object, not an array"},
        {"{}", "in.json: missing field 'events'"},
        {R"({"events": {}})", "in.json: events: must be an array, not an object"},
        {R"({"events": [], "speed": 2})", "in.json: speed: unknown field"},
        {R"({"events": [3]})", "events[0]: must be an object, not a number"},
        {R"({"events": [{"frame": 1}]})", "events[0]: missing field 'type'"},
        {R"({"events": [{"frame": 1, "type": 4}]})", "events[0].type: must be a string, not a number"},
        {R"({"events": [{"frame": 1, "type": "swipe"}]})", "events[0].type: unknown event type \"swipe\""},
        {R"({"events": [{"type": "tap", "x": 1, "y": 2}]})", "events[0]: missing field 'frame' (or 'time')"},
        {R"({"events": [{"frame": 1, "time": 1, "type": "tap", "x": 1, "y": 2}]})",
         "either 'frame' or 'time'"},
        {R"({"events": [{"frame": -3, "type": "tap", "x": 1, "y": 2}]})",
         "events[0].frame: must not be negative"},
        {R"({"events": [{"frame": 1.5, "type": "tap", "x": 1, "y": 2}]})",
         "events[0].frame: must be a whole number"},
        {R"({"events": [{"frame": "1", "type": "tap", "x": 1, "y": 2}]})",
         "events[0].frame: must be a whole number, not a string"},
        {R"({"events": [{"frame": 2000000000, "type": "tap", "x": 1, "y": 2}]})",
         "events[0].frame: must be between 0 and 1000000000"},
        {R"({"events": [{"time": -0.5, "type": "tap", "x": 1, "y": 2}]})",
         "events[0].time: must not be negative"},
        {R"({"events": [{"frame": 0, "type": "tap", "x": 1}]})", "events[0]: missing field 'y'"},
        {R"({"events": [{"frame": 0, "type": "tap", "x": "1", "y": 2}]})",
         "events[0].x: must be a number, not a string"},
        {R"({"events": [{"frame": 0, "type": "tap", "x": 1e999, "y": 2}]})",
         "in.json: line 1, column 46: number \"1e999\" is out of range"},
        {R"({"events": [{"frame": 0, "type": "tap", "x": 1, "y": 2, "z": 3}]})",
         "events[0].z: unknown field for a tap event"},
        {R"({"events": [{"frame": 0, "type": "tap", "x": 1, "y": 2, "finger": 10}]})",
         "events[0].finger: must be between 0 and 9"},
        {R"({"events": [{"frame": 0, "type": "touch", "phase": "press", "x": 1, "y": 2}]})",
         "events[0].phase: \"press\" is not one of \"down\", \"move\", \"up\""},
        {R"({"events": [{"frame": 0, "type": "drag", "from": [1], "to": [2, 2], "frames": 3}]})",
         "events[0].from: must be an array [x, y], not an array of 1"},
        {R"({"events": [{"frame": 0, "type": "drag", "from": [1, 1], "to": [2, null], "frames": 3}]})",
         "events[0].to[1]: must be a number, not null"},
        {R"({"events": [{"frame": 0, "type": "drag", "from": [1, 1], "to": [2, 2], "frames": 0}]})",
         "events[0].frames: must be between 1 and 100000"},
        {R"({"events": [{"frame": 0, "type": "pinch", "center": [1, 1], "from": -1, "to": 2, "frames": 3}]})",
         "events[0].from: a distance must not be negative"},
        {R"({"events": [{"frame": 0, "type": "pinch", "center": [1, 1], "from": 1, "to": 2, "frames": 3,
             "fingers": [1, 1]}]})",
         "events[0].fingers: the two fingers must differ"},
        {R"({"events": [{"frame": 0, "type": "pinch", "center": [1, 1], "from": 1, "to": 2, "frames": 3,
             "turn": 4000}]})",
         "events[0].turn: must be within +-3600 degrees"},
        {R"({"events": [{"frame": 0, "type": "pinch", "center": [1, 1], "from": 1, "to": 2, "frames": 3,
             "move": [1]}]})",
         "events[0].move: must be an array [x, y], not an array of 1"},
        {R"({"events": [{"frame": 0, "type": "wheel"}]})", "events[0]: missing field 'y' (or 'x')"},
        {R"({"events": [{"frame": 0, "type": "wheel", "y": "up"}]})",
         "events[0].y: must be a number, not a string"},
        {R"({"events": [{"frame": 0, "type": "wheel", "x": 2000}]})",
         "events[0].x: must be within +-1000 notches"},
        {R"({"events": [{"frame": 0, "type": "key", "key": "", "action": "down"}]})",
         "events[0].key: is empty"},
        {R"({"events": [{"frame": 0, "type": "key", "key": "a", "action": "hold"}]})",
         "events[0].action: \"hold\" is not one of"},
        {R"({"events": [{"frame": 0, "type": "tapUI"}]})", "events[0]: missing field 'path'"},
        {R"({"events": [{"frame": 0, "type": "aim", "target": 7}]})", "events[0].target: must be a string"},
        {R"({"events": [{"frame": 0, "type": "tap", "x": 1, "y": 2}, {"frame": 1, "type": "tap", "x": 1}]})",
         "events[1]: missing field 'y'"},
        {std::string(40, '[') + std::string(40, ']'), "nested deeper than 16 levels"},
        {std::string(20000, '[') + std::string(20000, ']'),
         "in.json: line 1, column 17: nested deeper than 16 levels"},
        {R"({"events": [{"frame": 0, "type": "key", "key": "hyperspace", "action": "press"}]})",
         "events[0].key: \"hyperspace\" is not a key name"},
        {R"({"events": [{"frame": 0, "type": "key", "key": "\u00e9", "action": "press"}]})",
         "events[0].key: \"\u00e9\" is not a key name"},
        {std::string("{\"events\": []}\0{\"events\": 5}", 28),
         "in.json: line 1, column 15: holds a NUL byte"},
        {"{\"events\": [{\"frame\": 1e400, \"type\": \"tap\", \"x\": 1, \"y\": 2}]}",
         "in.json: line 1, column 23: number \"1e400\" is out of range"},
        {R"({"events": [{"frame": 0, "type": "mouse", "button": "side", "action": "down", "x": 1, "y": 2}]})",
         "events[0].button: \"side\" is not one of \"left\", \"right\", \"middle\""},
        {R"({"events": [{"frame": 0, "type": "mouse", "action": "down", "x": 1, "y": 2}]})",
         "events[0]: missing field 'button'"},
        {R"({"events": [{"frame": 0, "type": "mouse", "button": "left", "action": "move", "x": 1, "y": 2}]})",
         "events[0].button: a move names no button"},
        {R"({"events": [{"frame": 0, "type": "mouse", "button": "left", "action": "down", "x": 1}]})",
         "events[0]: missing field 'y'"},
        {R"({"events": [{"frame": 0, "type": "gamepad", "action": "down"}]})",
         "events[0]: give either 'button' or 'axis'"},
        {R"({"events": [{"frame": 0, "type": "gamepad", "button": "a", "axis": "leftx", "value": 1}]})",
         "events[0]: give either 'button' or 'axis'"},
        {R"({"events": [{"frame": 0, "type": "gamepad", "button": "turbo", "action": "down"}]})",
         "events[0].button: \"turbo\" is not a gamepad button"},
        {R"({"events": [{"frame": 0, "type": "gamepad", "axis": "wheel", "value": 1}]})",
         "events[0].axis: \"wheel\" is not a gamepad axis"},
        {R"({"events": [{"frame": 0, "type": "gamepad", "axis": "lefttrigger", "value": -0.5}]})",
         "events[0].value: must be between 0 and 1, not -0.5"},
        {R"({"events": [{"frame": 0, "type": "gamepad", "axis": "rightx", "value": 1.5}]})",
         "events[0].value: must be between -1 and 1, not 1.5"},
        {R"({"events": [{"frame": 0, "type": "gamepad", "axis": "rightx", "action": "down", "value": 1}]})",
         "events[0].action: an axis takes a 'value', not an action"},
        {R"({"events": [{"frame": 0, "type": "gamepad", "button": "a", "action": "down", "value": 1}]})",
         "events[0].value: a button takes an 'action', not a value"},
    };
    for (const auto& c : cases) {
        // The cases share one loop, so the trace shows which script a failure belongs to.
        SCOPED_TRACE(c.text);
        std::string error = ParseError(c.text);
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
}

// The events are empty objects, which would each fail for a missing field. Getting the count
// message instead shows that the limit is checked before any event is read.
TEST(InputScriptTest, TooManyEventsAreRefused) {
    std::string text = "{\"events\": [";
    // The <= makes one event more than the limit: 100001 for a limit of 100000. The first has no
    // comma before it.
    for (size_t i = 0; i <= InputScript::kMaxEvents; ++i) text += i ? ",{}" : "{}";
    text += "]}";
    EXPECT_NE(ParseError(text).find("events: more than 100000 events (100001)"), std::string::npos);
}

// Gives each test a directory under the system's temporary path. It is created by the first write,
// so a test that writes nothing works with a directory it never made.
class InputScriptFileTest : public ::testing::Test {
protected:
    void TearDown() override {
        std::error_code ec;
        // The error_code overload reports failure without throwing, and removing a directory that
        // was never created is no error.
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(dir_);
        auto path = dir_ / name;
        // Binary mode keeps the byte count exact, which the size test depends on. The stream is a
        // temporary, so it is flushed and closed at the end of this statement, before the caller
        // loads the file.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() /
        ("sniper-script-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
};

TEST_F(InputScriptFileTest, AFileOver4MegabytesIsRefusedBeforeParsing) {
    // One byte over the limit, and all spaces. Parsed, this would be a syntax error, so the size
    // message shows that the file was turned down before parsing.
    auto path = write("big.json", std::string(InputScript::kMaxFileBytes + 1, ' '));
    try {
        InputScript::Load(path);
        FAIL() << "no error";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("larger than 4 MB"), std::string::npos) << e.what();
        // The error also carries the path as a separate value, not just within its text.
        EXPECT_EQ(e.file(), path.string());
    }
}

TEST_F(InputScriptFileTest, AMissingFileIsAContentErrorNamingIt) {
    try {
        // Nothing has been written, so neither the file nor its directory was made by this test.
        InputScript::Load(dir_ / "none.json");
        FAIL() << "no error";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("none.json"), std::string::npos) << e.what();
    }
}

// The script also has a "comment" at the top level and inside one event. Both must be accepted,
// although other unknown fields are refused.
TEST_F(InputScriptFileTest, AGoodFileLoadsEveryKindOfEvent) {
    auto path = write("good.json", R"({"comment": "all kinds", "events": [
        {"frame": 10, "type": "tap", "x": 270, "y": 480},
        {"frame": 12, "type": "touch", "phase": "move", "finger": 2, "x": 1, "y": 2},
        {"frame": 20, "type": "drag", "finger": 1, "from": [0, 0], "to": [10, 20], "frames": 10},
        {"frame": 30, "type": "pinch", "center": [270, 480], "from": 200, "to": 400, "frames": 10},
        {"frame": 40, "type": "key", "key": "space", "action": "press"},
        {"frame": 50, "type": "tapUI", "path": "Canvas/Buttons/Fire"},
        {"time": 1.5, "type": "aim", "target": "Stages/Stage1/Zombie 1", "comment": "last"},
        {"frame": 60, "type": "wheel", "y": -2},
        {"frame": 70, "type": "pinch", "center": [9, 9], "from": 50, "to": 50, "frames": 4,
         "move": [10, -20], "turn": 45}]})");
    InputScript s = InputScript::Load(path);
    // Nine events for nine entries: a drag or a pinch stays a single event here and is not
    // expanded into one per frame.
    ASSERT_EQ(s.events().size(), 9u);
    // The events keep the order of the file. The timed one stays at index 6, between frames 50 and
    // 60.
    const auto& e = s.events();
    EXPECT_EQ(e[0].type, InputScript::Type::Tap);
    EXPECT_EQ(e[0].frame, 10);
    EXPECT_EQ(e[0].point, Vector2(270, 480));
    EXPECT_EQ(e[1].action, InputScript::Action::Move);
    EXPECT_EQ(e[1].finger, 2);
    EXPECT_EQ(e[2].to, Vector2(10, 20));
    EXPECT_EQ(e[2].frames, 10);
    // A pinch has distances in "from" and "to" where a drag has points, so its end value is held
    // in a field of its own.
    EXPECT_FLOAT_EQ(e[3].toDistance, 400.0f);
    EXPECT_EQ(e[4].key, "space");
    EXPECT_EQ(e[4].action, InputScript::Action::Press);
    EXPECT_EQ(e[5].path, "Canvas/Buttons/Fire");
    // An event placed by time leaves its frame unset, so whoever plays it must look at which of
    // the two is given.
    EXPECT_FALSE(e[6].frame);
    EXPECT_EQ(e[6].time, 1.5);
    // The target of an aim is stored in the same field as the path of a tapUI.
    EXPECT_EQ(e[6].path, "Stages/Stage1/Zombie 1");
    EXPECT_EQ(e[7].type, InputScript::Type::Wheel);
    // The script gives only y; the missing x reads as 0.
    EXPECT_EQ(e[7].wheel, Vector2(0, -2));
    EXPECT_EQ(e[8].move, Vector2(10, -20));
    EXPECT_FLOAT_EQ(e[8].turn, 45.0f);
}

}  // namespace
}  // namespace engine::test
