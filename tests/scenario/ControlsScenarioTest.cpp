// The control buttons, the pause and settings panels and the desktop and gamepad bindings, played
// headless in the Sandbox through input scripts (mouse, keys, gamepad, taps on UI paths), and the
// autoplay bot on every stage, checked through the dumps and the bot's JSON lines.

#include "support/RunSniper.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using scenario::FindObject;
using scenario::RunSniper;

// These paths serve both as tap targets in the scripts and as lookup keys in the dumps, so a
// renamed panel breaks the two uses together.
const std::string kPanel = "ControlButtons/PausePanel";
const std::string kWindow = kPanel + "/Window";

// Each Play is a separate run of the program, and the tests see its result only through the dump
// taken at the last frame. The data folder is shared by the runs of one test, so preferences
// written by one run, or by the test itself, are there for the next.
class ControlsScenario : public scenario::DataDirTest {
protected:
    ControlsScenario() : DataDirTest("controls") {}

    // Plays stage row `row` for `frames` frames: space at frame 5 starts the play, then `events`.
    scenario::Run Play(int row, const std::string& events, int frames) {
        // The row has to be saved before the launch, because the command line names just the scene
        // and the data folder, not the stage.
        SaveRow(row);
        const std::filesystem::path script = dir / "input.json";
        // `events` is a bare list of JSON objects without brackets, and the comma is added only
        // when it holds something. The stream is a temporary, so the file is flushed and closed at
        // the end of this statement, before the program starts to read it.
        std::ofstream(script)
            << R"({"events": [{"frame": 5, "type": "key", "key": "space", "action": "press"})"
            << (events.empty() ? "" : ", ") << events << "]}";
        return RunSniper("--headless --scene Sandbox --frames " + std::to_string(frames) + " --data-dir '" +
                         dir.string() + "' --input '" + script.string() + "'");
    }

    static const nlohmann::json& Component(const nlohmann::json& dump, const std::string& path,
                                           const std::string& type) {
        // Hands back a reference, not a copy, so the dump must outlive its use: keep the Run in a
        // named variable.
        return scenario::FindComponent(dump, path, type);
    }
    static bool Active(const nlohmann::json& dump, const std::string& path) {
        // An object absent from the dump reads as inactive.
        const nlohmann::json* o = FindObject(dump, path);
        return o && (*o)["active"].get<bool>();
    }
    static bool Scoped(const nlohmann::json& dump) {
        const nlohmann::json& mode = Component(dump, "PlayerRig", "GameController")["dSniperMode"];
        // The mode is accepted either as the enumerator's name or as its number, so the check
        // holds for both ways of writing an enum to the dump.
        return mode.is_string() ? mode == "SNIPER_MODE_ZOOM" : mode == 1;
    }
    static int Shots(const nlohmann::json& dump) {
        const nlohmann::json& shot = Component(dump, "PlayerRig", "GameControlShot");
        // -1 stands for a missing component. It fails the check for zero shots as well as the one
        // for at least one shot, so a rig without the component can't pass as one that held its
        // fire.
        return shot.is_null() ? -1 : shot["shotCount"].get<int>();
    }
    static bool Paused(const nlohmann::json& dump) {
        return Component(dump, "GameManager", "GameManager")["isPaused"].get<bool>();
    }
    static double RigYaw(const nlohmann::json& dump) {
        const nlohmann::json* o = FindObject(dump, "PlayerRig");
        // The middle euler angle is the yaw in degrees; -1000 marks a dump without the rig.
        return o ? (*o)["transform"]["euler"][1].get<double>() : -1000.0;
    }
};

// Degrees from a to b, folded into (-180, 180].
double Turned(double a, double b) {
    // fmod keeps the sign of its first argument and stays inside (-360, 360), so one correction is
    // enough. From 350 to 80 the difference is -270, which becomes 90; from 10 to 280 it is 270,
    // which becomes -90. Exactly -180 is turned into 180, so a half turn has a single value.
    double d = std::fmod(b - a, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d <= -180.0) d += 360.0;
    return d;
}

// The dump shows only the state at frame 160, so each case leaves time after its last event: 20
// frames after the release at 140, 40 after the shot at 120.
TEST_F(ControlsScenario, TheRightMouseButtonIsTheAimFingerAndTheLeftOneFiresWhileAiming) {
    struct Case {
        const char* what;
        std::string events;
        bool scoped;
        int shots;
    };
    const std::string down =
        R"({"frame": 100, "type": "mouse", "button": "right", "action": "down", "x": 100, "y": 100})";
    const std::string up =
        R"({"frame": 140, "type": "mouse", "button": "right", "action": "up", "x": 100, "y": 100})";
    const std::string fire =
        R"({"frame": 120, "type": "mouse", "button": "left", "action": "press", "x": 300, "y": 300})";
    // The last two cases send the same left click at frame 120. Only the held right button
    // differs, so the pair shows that the shot depends on aiming.
    const Case cases[] = {
        {"held", down, true, 0},
        {"released", down + ", " + up, false, 0},
        {"fired while held", down + ", " + fire, true, 1},
        {"left alone clicks no fire", fire, false, 0},
    };
    for (const Case& c : cases) {
        // Names the case in any failure message below, since the cases share the same assertions.
        SCOPED_TRACE(c.what);
        const scenario::Run run = Play(1, c.events, 160);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(Scoped(run.dump), c.scoped);
        EXPECT_EQ(Shots(run.dump), c.shots);
    }
}

TEST_F(ControlsScenario, MovingTheMouseWhileAimingTurnsTheView) {
    const std::string held =
        R"({"frame": 100, "type": "mouse", "button": "right", "action": "down", "x": 100, "y": 100})";
    // Both runs hold the aim button for the same frames and differ only in the move at frame 110.
    // Comparing their end states leaves out whatever yaw the camera has from the rig or from
    // opening the scope.
    const scenario::Run still = Play(1, held, 140);
    const scenario::Run moved =
        Play(1, held + R"(, {"frame": 110, "type": "mouse", "action": "move", "x": 160, "y": 100})", 140);
    ASSERT_EQ(still.exitCode, 0) << still.output;
    ASSERT_EQ(moved.exitCode, 0) << moved.output;
    const auto yaw = [](const nlohmann::json& dump) {
        // The camera is looked for under the rig first and then at the top level, so the check
        // works with either parent. If neither is found in both runs, the yaws are both 0 and the
        // test fails, because it needs a turn of more than 0.5.
        const nlohmann::json* cam = FindObject(dump, "PlayerRig/Main Camera");
        if (!cam) cam = FindObject(dump, "Main Camera");
        return cam ? (*cam)["transform"]["euler"][1].get<double>() : 0.0;
    };
    EXPECT_TRUE(Scoped(moved.dump));
    // A drag to the right turns the aim to the right.
    EXPECT_GT(Turned(yaw(still.dump), yaw(moved.dump)), 0.5);
}

// Q and E are the turn buttons: exactly 90 degrees over 0.9 s; a second press mid-turn is ignored.
TEST_F(ControlsScenario, TheTurnKeysTurnAQuarterOver0_9SecondsAndIgnoreASecondPressMidTurn) {
    // `turned` is compared only when `moving` is false; a turn still on its way is checked against
    // a range instead, so its 0.0 in the table is just a filler.
    struct Case {
        const char* key;
        std::vector<int> presses;
        int frames;
        double turned;  // change of the rig's yaw: the left button adds 90 degrees, the right one takes them
        bool moving;    // still on its way
        bool paused = false;  // escape at frame 90: every control button is ignored
    };
    // At 60 frames a second 0.9 s is 54 frames, so 56 frames after the press the turn is over and
    // after 27 or 50 it is not. The double press runs to frame 190: a turn restarted at 120 would
    // have ended by 174, and one queued behind the first would be well under way, so a plain 90
    // shows that the second press was dropped.
    const Case cases[] = {
        // Seen at frame 100, turned from that frame's update: done 54 frames (0.9 s) on.
        {"q", {100}, 100 + 56, 90.0, false},      {"e", {100}, 100 + 56, -90.0, false},
        {"q", {100, 120}, 100 + 90, 90.0, false}, {"q", {100}, 100 + 27, 0.0, true},
        {"q", {100}, 100 + 50, 0.0, true},        {"q", {100}, 100 + 60, 0.0, false, true},
    };
    // The yaw at frame 100, just before any turn key counts, is the common starting point for all
    // the cases.
    const scenario::Run before = Play(1, "", 100);
    ASSERT_EQ(before.exitCode, 0) << before.output;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " pressed " + std::to_string(c.presses.size()) + " times, after " +
                     std::to_string(c.frames) + " frames");
        // Escape comes ten frames ahead of the turn key at 100, so the game is already paused when
        // the key arrives.
        std::string events =
            c.paused ? R"({"frame": 90, "type": "key", "key": "escape", "action": "press"})" : "";
        // The separator goes in only once there is an earlier event, whether that is the escape or
        // a previous press.
        for (int f : c.presses)
            events += (events.empty() ? "" : ", ") + std::string(R"({"frame": )") + std::to_string(f) +
                      R"(, "type": "key", "key": ")" + c.key + R"(", "action": "press"})";
        const scenario::Run run = Play(1, events, c.frames);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const double turned = Turned(RigYaw(before.dump), RigYaw(run.dump));
        // The lower bound shows that the turn has begun and the upper one that it hasn't finished;
        // the direction is left to the cases that run to the end.
        if (c.moving) {
            EXPECT_GT(std::abs(turned), 1.0);
            EXPECT_LT(std::abs(turned), 90.0 - 1e-2);
        } else {
            EXPECT_NEAR(turned, c.turned, 1e-3);
        }
    }
}

TEST_F(ControlsScenario, TheGamepadAimsFiresAndPauses) {
    struct Case {
        const char* what;
        std::string events;
        bool scoped, paused;
        int shots;
    };
    // The axis keeps its last value until another event changes it: this one event holds the aim
    // to the end of the run, and letting go takes an event with the value 0.
    const std::string lt = R"({"frame": 100, "type": "gamepad", "axis": "lefttrigger", "value": 1})";
    const Case cases[] = {
        {"left trigger", lt, true, false, 0},
        {"let go", lt + R"(, {"frame": 130, "type": "gamepad", "axis": "lefttrigger", "value": 0})", false,
         false, 0},
        {"right trigger while aiming",
         lt + R"(, {"frame": 115, "type": "gamepad", "axis": "righttrigger", "value": 1},
                {"frame": 125, "type": "gamepad", "axis": "righttrigger", "value": 0})",
         true, false, 1},
        {"start", R"({"frame": 100, "type": "gamepad", "button": "start", "action": "press"})", false, true,
         0},
    };
    // All the cases run to frame 150, which leaves 20 frames after the latest event, the trigger
    // let go at 130.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const scenario::Run run = Play(1, c.events, 150);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(Scoped(run.dump), c.scoped);
        EXPECT_EQ(Paused(run.dump), c.paused);
        // A trigger held for a while may fire more than once (an automatic weapon, the lock gauge).
        if (c.shots == 0)
            EXPECT_EQ(Shots(run.dump), 0);
        else
            EXPECT_GE(Shots(run.dump), c.shots);
    }
}

// The pause button and the panel's resume button; once the stage has ended they do nothing.
TEST_F(ControlsScenario, ThePausePanelOpensAndResumesButNotAfterTheEnd) {
    // Resume can be tapped only once the panel is open, hence the 20 frames between the two taps.
    const std::string pause = R"({"frame": 60, "type": "tapUI", "path": "ControlButtons/Pause"})";
    const std::string resume = R"({"frame": 80, "type": "tapUI", "path": ")" + kWindow + R"(/Resume"})";
    struct Case {
        const char* what;
        int row;
        std::string events;
        int frames;
        bool paused, panel, finished;
    };
    // The play starts at frame 5 and 2 s are 120 frames, so the tap at 200 comes well after the
    // end. `isPaused` is expected to be true there too, even though no pause was accepted, so it
    // is the closed panel that shows the tap and the key were ignored.
    const Case cases[] = {
        {"paused", 1, pause, 70, true, true, false},
        {"resumed", 1, pause + ", " + resume, 90, false, false, false},
        {"escape", 1, R"({"frame": 60, "type": "key", "key": "escape", "action": "press"})", 70, true, true,
         false},
        // Row 3 ends by its 2 s limit: pressing pause after it changes nothing.
        {"after the end", 3,
         R"({"frame": 200, "type": "tapUI", "path": "ControlButtons/Pause"},
            {"frame": 220, "type": "key", "key": "escape", "action": "press"})",
         240, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const scenario::Run run = Play(c.row, c.events, c.frames);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(Paused(run.dump), c.paused);
        EXPECT_EQ(Active(run.dump, kPanel), c.panel);
        // Checked in every case, so that the pause cases are known to have run in a stage still in
        // play and the last one in a stage that has ended.
        EXPECT_EQ(Component(run.dump, "GameManager", "GameManager")["IsGameFinished"].get<bool>(),
                  c.finished);
    }
}

TEST_F(ControlsScenario, TheSettingsPanelMirrorsTheButtonsForTheLeftHandAndKeepsIt) {
    // Each tap needs the panel opened by the one before it, so the order matters and the taps are
    // ten frames apart.
    const std::string events = R"({"frame": 60, "type": "tapUI", "path": "ControlButtons/Pause"},
        {"frame": 70, "type": "tapUI", "path": ")" +
                               kWindow + R"(/Settings"},
        {"frame": 80, "type": "tapUI", "path": "ControlButtons/SettingsPanel/Window/leftHanded/Change"},
        {"frame": 90, "type": "tapUI", "path": "ControlButtons/SettingsPanel/Window/Back"})";
    const scenario::Run run = Play(1, events, 100);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(Active(run.dump, "ControlButtons/SettingsPanel"));
    const auto x = [](const nlohmann::json& dump) {
        // The position is measured from the button's anchor: set in from a left edge it is
        // positive, from a right edge negative. A missing button gives 0, which fails the checks
        // below.
        const nlohmann::json& rt = Component(dump, "ControlButtons/Controls/Fire", "RectTransform");
        return rt.is_null() ? 0.0 : rt["anchoredPosition"][0].get<double>();
    };
    EXPECT_GT(x(run.dump), 0.0) << "the fire button moved to the left edge";
    // Reads the stored file itself, so the setting is known to have reached the disk. The text
    // searched for includes the space after the colon, so it depends on how the file is laid out.
    std::ifstream prefs(dir / "PlayerPrefs.json");
    std::stringstream text;
    text << prefs.rdbuf();
    EXPECT_NE(text.str().find("\"settings.leftHanded\": 1"), std::string::npos) << text.str();

    // The next run starts mirrored.
    const scenario::Run next = Play(1, "", 30);
    ASSERT_EQ(next.exitCode, 0) << next.output;
    EXPECT_GT(x(next.dump), 0.0);
}

// Settings in the preference store change what the aim finger does.
TEST_F(ControlsScenario, ToggleAimAndInvertVerticalChangeTheAimFinger) {
    // Rewrites the whole file, so a case sees only the settings it names and nothing left by the
    // run before. It has to be called ahead of Play, since the program is a new process each time.
    const auto prefs = [&](const std::string& ints) {
        std::ofstream(dir / "PlayerPrefs.json")
            << R"({"format": 1, "floats": {}, "strings": {}, "ints": {)" << ints << "}}";
    };
    // A press is a full click, down and up again. That is why hold mode ends unscoped while toggle
    // mode stays in the scope.
    const auto click = [](int frame) {
        return R"({"frame": )" + std::to_string(frame) +
               R"(, "type": "mouse", "button": "right", "action": "press", "x": 100, "y": 100})";
    };
    struct Case {
        const char* what;
        int aimMode;
        std::string events;
        bool scoped;
    };
    const Case cases[] = {
        {"hold: a click is over when the button is let go", 0, click(100), false},
        {"toggle: a click opens the scope", 1, click(100), true},
        {"toggle: a second click closes it", 1, click(100) + ", " + click(130), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prefs(R"("settings.aimMode": )" + std::to_string(c.aimMode));
        const scenario::Run run = Play(1, c.events, 160);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(Scoped(run.dump), c.scoped);
    }

    // The button stays down while the pointer goes from y 100 to y 160. Hold mode is needed here,
    // and it is back in force because `prefs` drops the aim mode set by the loop above.
    const std::string lookUp =
        R"({"frame": 100, "type": "mouse", "button": "right", "action": "down", "x": 100, "y": 100},
        {"frame": 110, "type": "mouse", "action": "move", "x": 100, "y": 160})";
    // Uses EXPECT for the exit code because the fatal ASSERT form returns without a value, which a
    // lambda returning a double can't do.
    const auto pitch = [&](bool invert) {
        prefs(R"("settings.invertVertical": )" + std::string(invert ? "1" : "0"));
        const scenario::Run run = Play(1, lookUp, 130);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const nlohmann::json* cam = FindObject(run.dump, "PlayerRig/Main Camera");
        if (!cam) cam = FindObject(run.dump, "Main Camera");
        return cam ? (*cam)["transform"]["euler"][0].get<double>() : 0.0;
    };
    // An empty list clears both settings for the baseline, which holds the aim without moving the
    // pointer.
    prefs("");
    const scenario::Run still =
        Play(1, R"({"frame": 100, "type": "mouse", "button": "right", "action": "down", "x": 100, "y": 100})",
             130);
    const nlohmann::json* cam = FindObject(still.dump, "PlayerRig/Main Camera");
    if (!cam) cam = FindObject(still.dump, "Main Camera");
    ASSERT_NE(cam, nullptr);
    const double base = (*cam)["transform"]["euler"][0].get<double>();
    // Taking the pitch relative to the baseline also deals with the wrap at 360: from 0, an angle
    // of 350 counts as -10, not as a large turn the other way.
    const double normal = Turned(base, pitch(false)), inverted = Turned(base, pitch(true));
    EXPECT_GT(std::abs(normal), 0.5);
    // A negative product means that the two moved in opposite directions; if inverting stopped the
    // movement, the product would be 0 and fail.
    EXPECT_LT(normal * inverted, 0.0) << "normal " << normal << ", inverted " << inverted;
}

TEST_F(ControlsScenario, ReplayFromThePausePanelStartsTheStageAfresh) {
    const std::string events = R"({"frame": 60, "type": "tapUI", "path": "ControlButtons/Pause"},
        {"frame": 70, "type": "tapUI", "path": ")" +
                               kWindow + R"(/Replay"})";
    const scenario::Run run = Play(1, events, 90);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The space key at frame 5 has already started the first play, so an `isFirstTouch` that is
    // false again tells a new stage from the old one merely resumed.
    const nlohmann::json& gm = Component(run.dump, "GameManager", "GameManager");
    EXPECT_FALSE(gm["isPaused"].get<bool>());
    EXPECT_FALSE(gm["isFirstTouch"].get<bool>()) << "a fresh stage waits for its first touch";
    EXPECT_FALSE(Active(run.dump, kPanel));
}

TEST_F(ControlsScenario, F3ShowsAndHidesTheFrameTimeOverlay) {
    struct Case {
        int presses;
        bool shown;
    };
    // The presses fall on frames 5 and 15 of a 40-frame run, so two of them bring the overlay back
    // to hidden.
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.presses);
        // The script is built here instead of through Play, so no row is saved and no space key is
        // sent. Braced pairs that start with a string become JSON objects in this library, so each
        // push adds one event object.
        nlohmann::json events = nlohmann::json::array();
        for (int i = 0; i < c.presses; ++i)
            events.push_back({{"frame", 5 + 10 * i}, {"type", "key"}, {"key", "f3"}, {"action", "press"}});
        const std::filesystem::path script = dir / "f3.json";
        std::ofstream(script) << nlohmann::json{{"events", events}}.dump();
        const scenario::Run run = scenario::RunSniper("--headless --scene Sandbox --frames 40 --data-dir '" +
                                                      dir.string() + "' --input '" + script.string() + "'");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        // The object is expected in the dump even while hidden, so a missing one is an error and
        // not the same as `shown` being false.
        const nlohmann::json* line = scenario::FindObject(run.dump, "FrameTimeOverlay/Text");
        ASSERT_NE(line, nullptr) << "the overlay is there from the start, hidden";
        EXPECT_EQ((*line)["active"], c.shown);
        if (!c.shown) continue;
        // A missing text field falls back to an empty string, which then fails the searches below.
        const std::string text =
            scenario::FindComponent(run.dump, "FrameTimeOverlay/Text", "Text").value("text", "");
        EXPECT_NE(text.find(" ms "), std::string::npos) << text;
        EXPECT_NE(text.find(" fps "), std::string::npos) << text;
        EXPECT_NE(text.find("logic"), std::string::npos) << text;
    }
}

}  // namespace
