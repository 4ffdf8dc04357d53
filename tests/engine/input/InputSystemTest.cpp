/*
 * Feeds raw finger, mouse, wheel and key events into an InputSystem, runs the world a frame at a
 * time, and reads the outcome through the static Input functions. Queued events show in Input once
 * a frame has run, so the order of feed, frame() and read matters. Edges such as Began, Ended, key
 * down and key up last a single frame. Input and World are shared by all the tests, so the fixture
 * clears Input before and after each one. The last test checks Screen alone.
 */
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "support/WorldTest.h"

#include <functional>
#include <vector>

namespace engine::test {
namespace {

class InputSystemTest : public WorldTest {
protected:
    // Input is static, so touches and keys left by an earlier test are cleared before this system
    // is added to the world.
    void SetUp() override {
        WorldTest::SetUp();
        Input::reset();
        World::instance().addSystem(&input);
    }
    // The world was given a pointer to the member input, so it has to let go of it before the
    // fixture is destroyed. The steps undo SetUp in reverse, with the base class last.
    void TearDown() override {
        World::instance().removeSystem(&input);
        Input::reset();
        WorldTest::TearDown();
    }
    // Looks a touch up by finger, because its index changes when touches ahead of it end. Gives
    // null if the finger has no touch this frame; read the result before the next frame() call.
    static const Touch* touch(int fingerId) {
        for (const auto& t : Input::touches())
            if (t.fingerId == fingerId) return &t;
        return nullptr;
    }
    InputSystem input;
};

// One row of the finger test: feed runs before the frame, and the other fields are what Input must
// show after it. The position is absolute, while delta is the change since the previous frame.
struct FingerFrame {
    std::function<void(InputFeed&)> feed;
    int touches;  // expected touchCount
    TouchPhase phase;
    Vector2 position, delta;
};

TEST_F(InputSystemTest, AFingerGoesThroughItsPhasesOneFrameEach) {
    // The rows form one continuous touch by finger 3, so each delta is measured from the position
    // in the row before. Adding or reordering rows changes what the later ones must expect.
    const std::vector<FingerFrame> frames = {
        {[](InputFeed& f) {
             f.fingerDown(3, {10, 20});
         },
         1,
         TouchPhase::Began,
         {10, 20},
         {0, 0}},
        {[](InputFeed&) {}, 1, TouchPhase::Stationary, {10, 20}, {0, 0}},
        {[](InputFeed& f) {
             f.fingerMove(3, {15, 22});
         },
         1,
         TouchPhase::Moved,
         {15, 22},
         {5, 2}},
        {[](InputFeed& f) {
             // Two moves in a frame become one: the delta runs from last frame's (15, 22) to the
             // final (20, 30), which gives (5, 8).
             f.fingerMove(3, {18, 22});
             f.fingerMove(3, {20, 30});
         },
         1,
         TouchPhase::Moved,
         {20, 30},
         {5, 8}},
        // Moving away and back within a frame is no move at all.
        {[](InputFeed& f) {
             f.fingerMove(3, {99, 99});
             f.fingerMove(3, {20, 30});
         },
         1,
         TouchPhase::Stationary,
         {20, 30},
         {0, 0}},
        {[](InputFeed& f) {
             // A lift carries its own position, so the last frame can still have a delta: (21, 30)
             // less (20, 30) is (1, 0), reported as Ended and not as Moved.
             f.fingerUp(3, {21, 30});
         },
         1,
         TouchPhase::Ended,
         {21, 30},
         {1, 0}},
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        frames[i].feed(input);
        frame();
        // A wrong count stops the test here, as GetTouch(0) on an empty list would only log an
        // error and hide the real failure.
        ASSERT_EQ(Input::touchCount(), frames[i].touches);
        const Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.fingerId, 3);
        EXPECT_EQ(t.phase, frames[i].phase);
        EXPECT_EQ(t.position, frames[i].position);
        EXPECT_EQ(t.deltaPosition, frames[i].delta);
    }
    frame();
    EXPECT_EQ(Input::touchCount(), 0) << "an ended touch lasts one frame";
}

TEST_F(InputSystemTest, ALiftInTheFrameOfTheTouchWaitsForTheNextFrameAndSoDoesWhatFollows) {
    // One finger cannot show Began and Ended in the same frame, so the first frame takes the down
    // and stops at the lift. The key stays queued behind it, which keeps events in the order they
    // came.
    input.fingerDown(0, {5, 5});
    input.fingerUp(0, {5, 5});
    input.key("space", true);
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_FALSE(Input::GetKeyDown("space")) << "the key came after the lift, so it waits too";
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetKeyDown("space"));
    EXPECT_EQ(input.queuedEvents(), 0u);
}

TEST_F(InputSystemTest, TouchesAreListedInTheOrderTheyBeganAndCancelEndsOne) {
    // Finger 2 goes down before finger 0, so a list sorted by id would fail the checks below.
    input.fingerDown(2, {1, 1});
    input.fingerDown(0, {2, 2});
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
    input.fingerCancel(2);
    input.fingerMove(0, {4, 2});
    frame();
    ASSERT_NE(touch(2), nullptr);
    EXPECT_EQ(touch(2)->phase, TouchPhase::Canceled);
    EXPECT_EQ(touch(0)->phase, TouchPhase::Moved);
    // The canceled touch is gone after its one frame, while finger 0 stays listed without any new
    // event because it is still down.
    frame();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(touch(2), nullptr);
}

TEST_F(InputSystemTest, EventsForFingersThatAreNotDownAreIgnored) {
    input.fingerMove(4, {1, 1});
    input.fingerUp(4, {1, 1});
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputSystemTest, TheLeftMouseButtonIsFingerZeroWhileNoFingerIsDown) {
    input.mouseMove({100, 200});
    frame();
    EXPECT_EQ(Input::touchCount(), 0) << "hovering is no touch";
    EXPECT_EQ(Input::mousePosition(), Vector2(100, 200));

    // One press has to show up twice, as a touch with finger id 0 and as mouse button 0.
    input.mouseButton(0, true, {100, 200});
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));

    input.mouseMove({110, 190});
    frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, -10));
    EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "the down edge lasts one frame";
    EXPECT_TRUE(Input::GetMouseButton(0));

    // On the release frame the up edge is set while the held state is already false.
    input.mouseButton(0, false, {110, 190});
    frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputSystemTest, TheMouseMakesNoTouchWithAFingerDownOrWithOtherButtons) {
    input.mouseButton(1, true, {5, 5});
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(7)) << "unknown buttons read false";

    // Finger 5 is down before the left press arrives, so the press still counts as a held mouse
    // button but adds no second touch.
    input.fingerDown(5, {50, 50});
    input.mouseButton(0, true, {5, 5});
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 5);
    EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST_F(InputSystemTest, KeysHaveOneFrameEdgesAndNamesIgnoreCase) {
    // After a frame, down and up are the one-frame edges and held is the lasting state.
    struct Step {
        std::function<void(InputFeed&)> feed;
        bool down, held, up;
    };
    // The steps run in order on one key, spelled three ways but always read as "space". A second
    // press while it is held must not give a second down edge.
    const std::vector<Step> steps = {
        {[](InputFeed& f) { f.key("Space", true); }, true, true, false},
        {[](InputFeed& f) { f.key("space", true); }, false, true, false},  // auto-repeat
        {[](InputFeed&) {}, false, true, false},
        {[](InputFeed& f) { f.key("SPACE", false); }, false, false, true},
        {[](InputFeed&) {}, false, false, false},
        // Pressed and released between two frames: down in one, up in the next.
        {[](InputFeed& f) {
             // The release waits a frame, as a finger's lift does, so the press is not lost. The
             // empty step after this one sees the up edge.
             f.key("space", true);
             f.key("space", false);
         },
         true, true, false},
        {[](InputFeed&) {}, false, false, true},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        steps[i].feed(input);
        frame();
        EXPECT_EQ(Input::GetKeyDown("space"), steps[i].down);
        EXPECT_EQ(Input::GetKey("space"), steps[i].held);
        EXPECT_EQ(Input::GetKeyUp("space"), steps[i].up);
        EXPECT_FALSE(Input::GetKey("a"));
    }
}

TEST_F(InputSystemTest, QuickTapsAtOnePlaceCountUp) {
    // Each tap takes two frames: one to read tapCount while the finger is down, and one to use up
    // the lift so the same finger can go down again.
    auto tapAt = [&](Vector2 p) {
        input.fingerDown(0, p);
        frame();
        int count = Input::GetTouch(0).tapCount;
        input.fingerUp(0, p);
        frame();
        return count;
    };
    EXPECT_EQ(tapAt({100, 100}), 1);
    // Distance is measured from the tap before: this one is 5 away, the next about 6.4, and the
    // one at x = 300 about 200, which starts again at 1.
    EXPECT_EQ(tapAt({105, 100}), 2);
    EXPECT_EQ(tapAt({100, 104}), 3);
    EXPECT_EQ(tapAt({300, 100}), 1) << "too far from the last tap";
    frames(30);  // half a second: longer than the tap interval
    // The place is the same as for the last tap, so only the wait can have restarted the count.
    EXPECT_EQ(tapAt({300, 100}), 1);
}

TEST_F(InputSystemTest, TheWheelAddsUpWithinAFrameAndResets) {
    input.mouseWheel({0, 1});
    input.mouseWheel({0, 2});
    frame();
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 3));
    frame();
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
}

TEST_F(InputSystemTest, ReadingATouchOutOfRangeIsLoggedAsAnError) {
    // The capture has to exist before the call to see its message. With no touches even index 0 is
    // out of range, and the caller gets a touch at (0, 0).
    LogCapture log;
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("out of range"));
    EXPECT_EQ(t.position, Vector2(0, 0));
}

TEST_F(InputSystemTest, AWorldResetDropsQueuedEventsAndHeldState) {
    input.key("a", true);
    frame();
    // No frame runs between this event and the reset, so it is still queued, whereas key "a" has
    // already been applied. The reset must clear both kinds of state, and the key at once.
    input.fingerDown(1, {1, 1});
    World::instance().reset();
    EXPECT_FALSE(Input::GetKey("a"));
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

// There is no fixture here, so the test resets the static Screen itself at both ends, or its size
// would carry over into other tests.
TEST(ScreenTest, KeepsItsSizeWhenGivenANonPositiveOne) {
    Screen::reset();
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
    EXPECT_TRUE(Screen::setSize(720, 1280));
    // One bad side refuses the whole size: the 100 given as height here and as width in the next
    // call must not be taken over.
    EXPECT_FALSE(Screen::setSize(0, 100));
    EXPECT_FALSE(Screen::setSize(100, -1));
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_EQ(Screen::height(), 1280);
    Screen::reset();
}

}  // namespace
}  // namespace engine::test
