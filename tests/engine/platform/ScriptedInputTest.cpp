/*
 * Plays short scripts through ScriptedInput and checks, frame by frame, what game code would read
 * from Input. Each test parses its JSON, adds the script and the input system to the world, then
 * calls frame() and compares touches, mouse, keys and pad with what is expected. Frames count from
 * 0, so the first frame() plays the events of frame 0. Input's state and the two InputScript hooks
 * are static and outlive a test, so the fixture clears them.
 */
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/ScriptedInput.h"
#include "support/WorldTest.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine::test {
namespace {

class ScriptedInputTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Input::reset();
    }
    void TearDown() override {
        // script_ is still null if a test ends before play(). The systems leave the world here,
        // while the fixture still owns them.
        if (script_) World::instance().removeSystem(script_.get());
        World::instance().removeSystem(&input_);
        // The hooks installed by tests capture local variables by reference, and those are gone
        // once the test body returns.
        InputScript::setUiPointResolver(nullptr);
        InputScript::setAimHandler(nullptr);
        Input::reset();
        WorldTest::TearDown();
    }
    // The script feeds input_, so it is added ahead of it. The tests rely on an event being
    // visible in Input after the very frame it names. Keep this order.
    void play(const std::string& json) {
        script_ = std::make_unique<ScriptedInput>(InputScript::Parse(json, "test.json"), input_);
        World::instance().addSystem(script_.get());
        World::instance().addSystem(&input_);
    }
    // Looks a touch up by finger id, since GetTouch takes an index and a script may use any id.
    // Empty when that finger is not touching.
    static std::optional<Touch> finger(int id) {
        for (const auto& t : Input::touches())
            if (t.fingerId == id) return t;
        return std::nullopt;
    }

    InputSystem input_;
    std::unique_ptr<ScriptedInput> script_;
};

// One row per frame, the row's index being the frame number. With no touches the other fields are
// not compared and stay empty.
struct Expect {
    int touches;
    TouchPhase phase;  // of finger 0, when touches > 0
    Vector2 position, delta;
};

TEST_F(ScriptedInputTest, ATapIsDownAtItsFrameAndUpTheNext) {
    play(R"({"events": [{"frame": 2, "type": "tap", "x": 270, "y": 480}]})");
    const std::vector<Expect> expected = {
        {0, {}, {}, {}},
        {0, {}, {}, {}},
        {1, TouchPhase::Began, {270, 480}, {0, 0}},
        {1, TouchPhase::Ended, {270, 480}, {0, 0}},
        {0, {}, {}, {}},
    };
    for (size_t f = 0; f < expected.size(); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        frame();
        // An assert, so that GetTouch(0) below is not reached when there is no touch to read.
        ASSERT_EQ(Input::touchCount(), expected[f].touches);
        if (expected[f].touches == 0) continue;
        EXPECT_EQ(Input::GetTouch(0).phase, expected[f].phase);
        EXPECT_EQ(Input::GetTouch(0).position, expected[f].position);
    }
    EXPECT_TRUE(script_->finished());
}

// Mouse buttons and gamepad buttons and axes reach Input in the frames the script names.
TEST_F(ScriptedInputTest, MouseAndGamepadEventsReachInputInTheirFrames) {
    // The events are not sorted by frame: two for frames 1 and 2 follow one for frame 3, and each
    // must still fire in its own frame.
    play(R"({"events": [
        {"frame": 1, "type": "mouse", "button": "right", "action": "down", "x": 100, "y": 200},
        {"frame": 2, "type": "mouse", "action": "move", "x": 130, "y": 190},
        {"frame": 3, "type": "mouse", "button": "right", "action": "up", "x": 130, "y": 190},
        {"frame": 1, "type": "gamepad", "axis": "lefttrigger", "value": 0.75},
        {"frame": 2, "type": "gamepad", "button": "start", "action": "press"},
        {"frame": 4, "type": "mouse", "button": "left", "action": "press", "x": 5, "y": 6}]})");
    struct Frame {
        bool rightHeld, rightDown, rightUp;
        Vector2 mouse;
        float trigger;
        bool startHeld, startDown, startUp;
        int touches;  // the left button is finger 0; the right one is no touch
    };
    // The right button goes down in frame 1, is held through the move and comes up in frame 3. A
    // press lasts one frame: start is down in 2 and up in 3. The trigger keeps 0.75 because
    // nothing sets it again. The left press of frame 4 is a touch in frames 4 and 5, the second
    // being its lift, and is gone in 6.
    const std::vector<Frame> expected = {
        {false, false, false, {0, 0}, 0.0f, false, false, false, 0},
        {true, true, false, {100, 200}, 0.75f, false, false, false, 0},
        {true, false, false, {130, 190}, 0.75f, true, true, false, 0},
        {false, false, true, {130, 190}, 0.75f, false, false, true, 0},
        {false, false, false, {5, 6}, 0.75f, false, false, false, 1},
        {false, false, false, {5, 6}, 0.75f, false, false, false, 1},
        {false, false, false, {5, 6}, 0.75f, false, false, false, 0},
    };
    for (size_t f = 0; f < expected.size(); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        frame();
        const Frame& e = expected[f];
        EXPECT_EQ(Input::GetMouseButton(1), e.rightHeld);
        EXPECT_EQ(Input::GetMouseButtonDown(1), e.rightDown);
        EXPECT_EQ(Input::GetMouseButtonUp(1), e.rightUp);
        EXPECT_EQ(Input::mousePosition(), e.mouse);
        EXPECT_FLOAT_EQ(Input::GetGamepadAxis("lefttrigger"), e.trigger);
        EXPECT_EQ(Input::GetGamepadButton("start"), e.startHeld);
        EXPECT_EQ(Input::GetGamepadButtonDown("start"), e.startDown);
        EXPECT_EQ(Input::GetGamepadButtonUp("start"), e.startUp);
        EXPECT_EQ(Input::touchCount(), e.touches);
    }
    EXPECT_TRUE(script_->finished());
}

TEST_F(ScriptedInputTest, ADragMovesByEqualStepsOverItsFramesThenLifts) {
    play(
        R"({"events": [{"frame": 1, "type": "drag", "finger": 0, "from": [100, 100], "to": [140, 60],
                         "frames": 4}]})");
    // Each step is a quarter of the way: (140 - 100) / 4 = 10 and (60 - 100) / 4 = -10. The
    // touch-down in frame 1 is not one of the four steps, so the moves are frames 2 to 5 and the
    // lift, at the end point without moving, is frame 6.
    const std::vector<Expect> expected = {
        {0, {}, {}, {}},
        {1, TouchPhase::Began, {100, 100}, {0, 0}},
        {1, TouchPhase::Moved, {110, 90}, {10, -10}},
        {1, TouchPhase::Moved, {120, 80}, {10, -10}},
        {1, TouchPhase::Moved, {130, 70}, {10, -10}},
        {1, TouchPhase::Moved, {140, 60}, {10, -10}},
        {1, TouchPhase::Ended, {140, 60}, {0, 0}},
        {0, {}, {}, {}},
    };
    for (size_t f = 0; f < expected.size(); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        frame();
        // Stands before the skip for empty frames, so it is checked in every frame. It also
        // catches a script that reports its end while the finger is still down.
        EXPECT_EQ(script_->finished(), f >= 6) << "the lift is the last thing played";
        ASSERT_EQ(Input::touchCount(), expected[f].touches);
        if (expected[f].touches == 0) continue;
        const Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.phase, expected[f].phase);
        EXPECT_FLOAT_EQ(t.position.x, expected[f].position.x);
        EXPECT_FLOAT_EQ(t.position.y, expected[f].position.y);
        EXPECT_FLOAT_EQ(t.deltaPosition.x, expected[f].delta.x);
        EXPECT_FLOAT_EQ(t.deltaPosition.y, expected[f].delta.y);
    }
    EXPECT_TRUE(script_->finished());
}

TEST_F(ScriptedInputTest, APinchSpreadsTwoFingersAboutItsCentre) {
    play(R"({"events": [{"frame": 0, "type": "pinch", "center": [270, 480], "from": 200, "to": 400,
                         "frames": 2, "fingers": [3, 4]}]})");
    // The distance grows by (400 - 200) / 2 = 100 a frame, beginning with 200 at the touch-down.
    const float expectedDistance[] = {200, 300, 400};
    for (int f = 0; f < 3; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        frame();
        ASSERT_EQ(Input::touchCount(), 2);
        auto a = finger(3), b = finger(4);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->phase, f == 0 ? TouchPhase::Began : TouchPhase::Moved);
        EXPECT_EQ(b->phase, a->phase);
        // The first finger listed is on the left. Each is half the distance from the centre, so
        // frame 0 has them at x = 170 and x = 370.
        EXPECT_FLOAT_EQ(b->position.x - a->position.x, expectedDistance[f]);
        EXPECT_FLOAT_EQ((a->position.x + b->position.x) / 2, 270.0f);
        EXPECT_FLOAT_EQ(a->position.y, 480.0f);
        if (f > 0) {
            // Of the 100 added to the distance, each finger takes half, and the left one moves
            // towards smaller x.
            EXPECT_FLOAT_EQ(a->deltaPosition.x, -50.0f);
        }
    }
    // The lift has a frame of its own after the last step, and both fingers still count as touches
    // in it.
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(finger(3)->phase, TouchPhase::Ended);
    EXPECT_EQ(finger(4)->phase, TouchPhase::Ended);
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(ScriptedInputTest, TouchesAndKeysFireAtTheirFramesAndTimedEventsAtTheirTime) {
    // At 1/60 s a frame, 0.05 s is frame 3.
    play(R"({"events": [
        {"frame": 0, "type": "touch", "phase": "down", "finger": 1, "x": 5, "y": 5},
        {"frame": 1, "type": "touch", "phase": "move", "finger": 1, "x": 8, "y": 5},
        {"time": 0.05, "type": "touch", "phase": "up", "finger": 1, "x": 8, "y": 6},
        {"frame": 1, "type": "key", "key": "space", "action": "press"},
        {"frame": 3, "type": "key", "key": "f", "action": "down"}]})");
    frame();
    EXPECT_EQ(finger(1)->phase, TouchPhase::Began);
    frame();
    EXPECT_EQ(finger(1)->phase, TouchPhase::Moved);
    EXPECT_TRUE(Input::GetKeyDown("space"));
    frame();
    // No event names finger 1 in frame 2, so it rests where it was, while the key pressed in frame
    // 1 comes up.
    EXPECT_EQ(finger(1)->phase, TouchPhase::Stationary);
    EXPECT_TRUE(Input::GetKeyUp("space"));
    frame();
    EXPECT_EQ(finger(1)->phase, TouchPhase::Ended);
    // The up event has its own position, (8, 6), which replaces the (8, 5) of the last move.
    EXPECT_EQ(finger(1)->position, Vector2(8, 6));
    EXPECT_TRUE(Input::GetKeyDown("f"));
    frame();
    EXPECT_TRUE(Input::GetKey("f")) << "a key put down stays down";
    // A key left down does not keep the script from finishing; only events still to be played
    // would.
    EXPECT_TRUE(script_->finished());
}

TEST_F(ScriptedInputTest, ATapOnAUiPathTapsWhereTheResolverSays) {
    std::vector<std::string> asked;
    // Stands in for the UI: it knows one path, answers empty for the rest, and records each
    // question so the test can tell when it was asked.
    InputScript::setUiPointResolver([&](std::string_view path) -> std::optional<Vector2> {
        asked.emplace_back(path);
        if (path == "Canvas/Buttons/Fire") return Vector2{500, 100};
        return std::nullopt;
    });
    play(R"({"events": [{"frame": 1, "type": "tapUI", "path": "Canvas/Buttons/Fire"},
                        {"frame": 3, "type": "tapUI", "path": "Canvas/Nothing"}]})");
    frame();
    EXPECT_TRUE(asked.empty()) << "resolved when it fires, not before";
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(500, 100));
    // Frame 2 lifts the first tap. The capture starts only after it, so the error counted below
    // comes from frame 3.
    frame();
    LogCapture log;
    frame();
    // One question per event: the lift of the first tap did not ask again.
    EXPECT_EQ(asked.size(), 2u);
    // A path that resolves to nothing logs an error and makes no touch.
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("test.json: events[1] (tapUI \"Canvas/Nothing\"): no UI object at that path"));
}

TEST_F(ScriptedInputTest, AimsGoToTheHandlerAndFailuresAreLoggedNamingTheEvent) {
    std::vector<std::string> aimed;
    play(R"({"events": [{"frame": 0, "type": "aim", "target": "Stages/Stage1/Zombie 1"},
                        {"frame": 0, "type": "aim", "target": "Stages/Stage1/Nobody"}]})");
    {
        // No aim handler is installed yet, so the events fail with a message different from the
        // one for a handler that refuses. The inner scope ends this capture before the second run
        // is counted.
        LogCapture log;
        frame();
        EXPECT_TRUE(log.contains("events[0] (aim \"Stages/Stage1/Zombie 1\"): nothing is there to aim with"));
    }
    // Rewinds the script, so the next frame plays the events of frame 0 again, this time with a
    // handler.
    script_->onReset();
    InputScript::setAimHandler([&](std::string_view path) {
        aimed.emplace_back(path);
        // The returned bool is the handler's verdict; false becomes the "cannot aim" error for
        // that event.
        return path.ends_with("Zombie 1");
    });
    LogCapture log;
    frame();
    // Both targets reach the handler in script order, though only the second one is logged as a
    // failure.
    EXPECT_EQ(aimed, (std::vector<std::string>{"Stages/Stage1/Zombie 1", "Stages/Stage1/Nobody"}));
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("events[1] (aim \"Stages/Stage1/Nobody\"): cannot aim at that object"));
}

}  // namespace
}  // namespace engine::test
