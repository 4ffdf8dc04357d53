/*
 * Drives fingers, mouse and input scripts through InputSystem and GestureSystem and checks which
 * gestures and touch-button events come out. Input calls only queue up what happened; frame() lets
 * the systems turn it into events, so each test alternates the two. The fixture's four recognisers
 * all append to one list, heard, which the tests filter by kind or sum. TouchButtonTest builds on
 * the same fixture and writes button events as letters, one group per frame. Pickers, the area
 * resolver and the wheel setting are static, so TearDown has to restore them.
 */
#include "engine/core/GameObject.h"
#include "engine/input/GestureSystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchButton.h"
#include "engine/platform/ScriptedInput.h"
#include "support/WorldTest.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::test {
namespace {

class GestureTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Input::reset();
        World::instance().addSystem(&input);
        World::instance().addSystem(&gestures);
        rig = GameObject::Create("Rig");
        swipe = rig->AddComponent<SwipeGesture>();
        pinch = rig->AddComponent<PinchGesture>();
        twist = rig->AddComponent<TwistGesture>();
        twoFinger = rig->AddComponent<TwoFingerSwipeGesture>();
        // The casts give the braced list a single element type. All four recognisers feed the same
        // list, so a gesture raised by mistake shows up as well.
        for (GestureRecognizer* r :
             {static_cast<GestureRecognizer*>(swipe), static_cast<GestureRecognizer*>(pinch),
              static_cast<GestureRecognizer*>(twist), static_cast<GestureRecognizer*>(twoFinger)})
            r->onGesture.AddListener([this](const Gesture& g) { heard.push_back(g); });
    }
    void TearDown() override {
        // The systems are members of the fixture, so the world must let go of them before they are
        // destroyed. The script exists only in tests that called play().
        if (script) World::instance().removeSystem(script.get());
        World::instance().removeSystem(&gestures);
        World::instance().removeSystem(&input);
        // Pickers set by the tests capture local variables by reference; one left in place would
        // refer to a finished test.
        GestureSystem::setUiPicker(nullptr);
        GestureSystem::setObjectPicker(nullptr);
        TouchButton::setAreaResolver(nullptr);
        GestureSystem::wheelPinchPixels = GestureSystem::kDefaultWheelPinchPixels;
        Input::reset();
        WorldTest::TearDown();
    }
    // Returns copies in the order they were heard, so a result stays usable after heard is
    // cleared.
    std::vector<Gesture> of(GestureKind kind) const {
        std::vector<Gesture> out;
        for (const auto& g : heard)
            if (g.kind == kind) out.push_back(g);
        return out;
    }
    // A total does not depend on how many frames the movement was spread over, which lets
    // one-frame and scripted pinches be checked alike.
    float sumPinch() const {
        float s = 0;
        for (const auto& g : of(GestureKind::Pinch)) s += g.deltaPinch;
        return s;
    }
    float sumTwist() const {
        float s = 0;
        for (const auto& g : of(GestureKind::Twist)) s += g.deltaTwist;
        return s;
    }
    Vector2 sumDelta(GestureKind kind) const {
        Vector2 s{0, 0};
        for (const auto& g : of(kind)) s += g.deltaPosition;
        return s;
    }
    // Runs an input script through the same systems a headless run has.
    void play(const std::string& json, int frameCount) {
        // Both systems are taken out and added again so that the script is registered ahead of
        // them.
        World::instance().removeSystem(&input);
        World::instance().removeSystem(&gestures);
        // Assigning destroys the previous script, so a caller that plays twice must first remove
        // the old one from the world.
        script = std::make_unique<ScriptedInput>(InputScript::Parse(json, "test.json"), input);
        World::instance().addSystem(script.get());
        World::instance().addSystem(&input);
        World::instance().addSystem(&gestures);
        frames(frameCount);
    }

    // Declared before script, which is built on it: members are destroyed in reverse order, so the
    // script goes first.
    InputSystem input;
    GestureSystem gestures;
    std::unique_ptr<ScriptedInput> script;
    GameObject* rig = nullptr;
    SwipeGesture* swipe = nullptr;
    PinchGesture* pinch = nullptr;
    TwistGesture* twist = nullptr;
    TwoFingerSwipeGesture* twoFinger = nullptr;
    std::vector<Gesture> heard;
};

TEST_F(GestureTest, OneFingerDragRaisesSwipesWithTheMovementOfEachFrame) {
    // Finger 4 rather than 0, so that a fingerIndex left at zero would be noticed.
    input.fingerDown(4, {100, 100});
    frame();
    EXPECT_TRUE(heard.empty()) << "touching down is no movement";
    input.fingerMove(4, {110, 130});
    frame();
    // The same position again: the finger is still down but has not moved, and this frame must add
    // no swipe.
    input.fingerMove(4, {110, 130});
    frame();
    input.fingerMove(4, {105, 160});
    frame();
    input.fingerUp(4, {105, 160});
    frame();
    const auto swipes = of(GestureKind::Swipe);
    ASSERT_EQ(swipes.size(), 2u) << "a frame without movement raises nothing";
    EXPECT_EQ(swipes[0].deltaPosition, Vector2(10, 30));
    EXPECT_EQ(swipes[0].position, Vector2(110, 130));
    // Measured from the previous frame, (105, 160) - (110, 130) = (-5, 30), while startPosition
    // stays where the finger landed.
    EXPECT_EQ(swipes[1].deltaPosition, Vector2(-5, 30));
    for (const auto& g : swipes) {
        EXPECT_EQ(g.fingerIndex, 4);
        EXPECT_EQ(g.touchCount, 1);
        EXPECT_EQ(g.startPosition, Vector2(100, 100));
    }
    EXPECT_TRUE(of(GestureKind::Pinch).empty());
    EXPECT_TRUE(of(GestureKind::TwoFingerSwipe).empty());
}

TEST_F(GestureTest, TwoFingersPinchTwistAndSwipeByHowTheyMove) {
    struct Case {
        const char* name;
        Vector2 a0, b0, a1, b1;  // the two fingers before and after one frame of movement
        float pinch, twist;
        Vector2 swipe;
    };
    // Pinch is the change in distance between the fingers: 100 to 200 apart gives +100. Twist is
    // the turn of the line from the first to the second: from (100, 0) to (0, 100) is +90 degrees
    // at an unchanged distance of 100. In those cases the centre stays put, so no swipe is
    // expected.
    const std::vector<Case> cases = {
        {"spread", {100, 500}, {200, 500}, {50, 500}, {250, 500}, 100, 0, {0, 0}},
        {"close", {100, 500}, {300, 500}, {150, 500}, {250, 500}, -100, 0, {0, 0}},
        {"turn anticlockwise", {100, 500}, {200, 500}, {150, 450}, {150, 550}, 0, 90, {0, 0}},
        {"turn clockwise", {100, 500}, {200, 500}, {150, 550}, {150, 450}, 0, -90, {0, 0}},
        {"swipe together", {100, 500}, {200, 500}, {120, 540}, {220, 540}, 0, 0, {20, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World::instance().removeSystem(&input);
        // The cases reuse fingers 0 and 1, so nothing of the previous case's touches may carry
        // over.
        input.onReset();
        World::instance().addSystem(&input);
        heard.clear();
        input.fingerDown(0, c.a0);
        input.fingerDown(1, c.b0);
        frame();
        input.fingerMove(0, c.a1);
        input.fingerMove(1, c.b1);
        frame();
        input.fingerUp(0, c.a1);
        input.fingerUp(1, c.b1);
        frame();
        EXPECT_NEAR(sumPinch(), c.pinch, 1e-3f);
        EXPECT_NEAR(sumTwist(), c.twist, 1e-3f);
        EXPECT_EQ(sumDelta(GestureKind::TwoFingerSwipe), c.swipe);
        // A zero total is not enough: a movement that is no pinch must raise no pinch event, not
        // one with a delta of 0.
        EXPECT_EQ(of(GestureKind::Pinch).empty(), c.pinch == 0);
        EXPECT_EQ(of(GestureKind::TwoFingerSwipe).empty(), c.swipe == Vector2(0, 0));
        for (const auto& g : heard) {
            EXPECT_EQ(g.touchCount, 2);
            EXPECT_EQ(g.fingerIndex, 0);
        }
    }
}

TEST_F(GestureTest, ASecondFingerLandingIsNotAPinchAndThreeFingersAreNoTwoFingerSwipe) {
    input.fingerDown(0, {100, 100});
    frame();
    input.fingerMove(0, {110, 100});
    // Lands in the same frame in which finger 0 moves by 10. Averaging over all fingers now down
    // would make the centre jump from x = 100 to 255; counting only the finger that was already
    // there gives 10.
    input.fingerDown(1, {400, 100});
    frame();
    EXPECT_TRUE(of(GestureKind::Pinch).empty());
    EXPECT_EQ(sumDelta(GestureKind::Swipe), Vector2(10, 0)) << "the new finger does not move the centre";

    heard.clear();
    input.fingerDown(2, {250, 300});
    frame();
    // Uses the finger number as an index into the touch list, which works because the fingers
    // landed in the order 0, 1, 2 and none has lifted.
    for (int f : {0, 1, 2})
        input.fingerMove(f, Input::touches()[static_cast<size_t>(f)].position + Vector2{0, 30});
    frame();
    // heard was cleared before the third finger landed, so a count of one also shows that the
    // landing itself raised no swipe.
    ASSERT_EQ(of(GestureKind::Swipe).size(), 1u);
    EXPECT_EQ(of(GestureKind::Swipe)[0].touchCount, 3);
    EXPECT_EQ(of(GestureKind::Swipe)[0].deltaPosition, Vector2(0, 30));
    EXPECT_TRUE(of(GestureKind::TwoFingerSwipe).empty());
    EXPECT_TRUE(of(GestureKind::Pinch).empty());
}

TEST_F(GestureTest, ADragThatStartsOnAButtonReportsThatButton) {
    GameObject* button = GameObject::Create("Fire");
    // Covers x from 400 to 500 and y from 50 to 150, so (450, 100) is on the button and the other
    // two points are off it.
    GestureSystem::setUiPicker(
        [&](Vector2 p) -> GameObject* { return Rect(400, 50, 100, 100).Contains(p) ? button : nullptr; });
    struct Case {
        Vector2 from, to;
        bool onButton;
    };
    for (const Case& c : {Case{{450, 100}, {200, 600}, true}, Case{{100, 600}, {450, 100}, false}}) {
        heard.clear();
        input.fingerDown(0, c.from);
        frame();
        input.fingerMove(0, c.to);
        frame();
        input.fingerUp(0, c.to);
        frame();
        ASSERT_EQ(of(GestureKind::Swipe).size(), 1u);
        const Gesture g = of(GestureKind::Swipe)[0];
        EXPECT_EQ(g.isOverUIElement, c.onButton);
        EXPECT_EQ(g.pickedUIElement.get(), c.onButton ? button : nullptr)
            << "what counts is where the finger touched down, not where it is";
    }
}

TEST_F(GestureTest, SettingsFilterAndScaleWhatAComponentHears) {
    GameObject* ui = GameObject::Create("Panel");
    // Everything above y = 800 counts as the panel, so only the cases starting at (100, 900) begin
    // on UI.
    GestureSystem::setUiPicker([&](Vector2 p) -> GameObject* { return p.y > 800 ? ui : nullptr; });
    struct Case {
        const char* name;
        std::function<void(SwipeGesture&)> set;
        int finger;
        Vector2 start;
        size_t heard;
        Vector2 delta;
    };
    // Each entry drags by (10, 20). With sensitivity 0.5 the listener hears (5, 10); where heard
    // is 0 the gesture must be withheld altogether, not delivered with a zero delta.
    const std::vector<Case> cases = {
        {"defaults", [](SwipeGesture&) {}, 0, {100, 100}, 1, {10, 20}},
        {"sensitivity", [](SwipeGesture& s) { s.sensitivity = 0.5f; }, 0, {100, 100}, 1, {5, 10}},
        {"other finger", [](SwipeGesture& s) { s.fingerIndex = 2; }, 0, {100, 100}, 0, {}},
        {"its finger", [](SwipeGesture& s) { s.fingerIndex = 2; }, 2, {100, 100}, 1, {10, 20}},
        {"started on UI, refused",
         [](SwipeGesture& s) { s.allowOverUIElements = false; },
         0,
         {100, 900},
         0,
         {}},
        {"started on UI, allowed", [](SwipeGesture&) {}, 0, {100, 900}, 1, {10, 20}},
        {"disabled", [](SwipeGesture& s) { s.setEnabled(false); }, 0, {100, 100}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case keeps one case's settings out of the next. The fixture's own
        // swipe component hears these drags too, but it writes to heard, not to got.
        GameObject* o = GameObject::Create(c.name);
        auto* s = o->AddComponent<SwipeGesture>();
        std::vector<Gesture> got;
        s->onGesture.AddListener([&](const Gesture& g) { got.push_back(g); });
        c.set(*s);
        input.fingerDown(c.finger, c.start);
        frame();
        input.fingerMove(c.finger, c.start + Vector2{10, 20});
        frame();
        input.fingerUp(c.finger, c.start + Vector2{10, 20});
        frame();
        ASSERT_EQ(got.size(), c.heard);
        if (!got.empty()) {
            EXPECT_EQ(got[0].deltaPosition, c.delta);
        }
        Destroy(o);
        // Destroy waits for the end of the frame. Running it here removes the component while got,
        // which its listener captures by reference, still exists.
        frame();
    }
}

TEST_F(GestureTest, TheLibraryWideSwipeCarriesTheTouchCountAndStopsWithItsListener) {
    std::vector<int> counts;
    const uint64_t id =
        Gestures::onSwipe().AddListener([&](const Gesture& g) { counts.push_back(g.touchCount); });
    input.fingerDown(0, {100, 100});
    input.fingerDown(1, {200, 100});
    frame();
    input.fingerMove(0, {100, 150});
    input.fingerMove(1, {200, 150});
    frame();
    // Also needed for lifetime: the listener writes to the local counts. The second drag must
    // leave no entry, so counts keeps the single event of the first, one for both fingers
    // together.
    Gestures::onSwipe().RemoveListener(id);
    input.fingerMove(0, {100, 200});
    input.fingerMove(1, {200, 200});
    frame();
    EXPECT_EQ(counts, std::vector<int>{2});
}

TEST_F(GestureTest, AListenerMayRemoveItselfAndAddAnotherWhileBeingCalled) {
    GestureEvent<int> event;
    std::vector<std::string> calls;
    // Declared ahead of the call because the listener captures it by reference and needs the id
    // that AddListener has yet to return.
    uint64_t first = 0;
    first = event.AddListener([&](int v) {
        calls.push_back("first " + std::to_string(v));
        // The listener goes on using its captures after removing itself, so Invoke has to keep it
        // alive until it returns.
        event.RemoveListener(first);
        event.AddListener([&](int w) { calls.push_back("added " + std::to_string(w)); });
    });
    event.AddListener([&](int v) { calls.push_back("second " + std::to_string(v)); });
    event.Invoke(1);
    event.Invoke(2);
    // The listener added during the first Invoke is not called until the second, and removing the
    // first one does not make the second be skipped. Two remain: "second" and "added".
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1", "second 2", "added 2"}));
    EXPECT_EQ(event.listenerCount(), 2u);
}

TEST_F(GestureTest, TheWheelPinchesAndTheRightButtonSwipesWithTwoFingersOnDesktop) {
    input.mouseMove({300, 300});
    input.mouseWheel({0, 1});
    frame();
    input.mouseWheel({0, -3});
    frame();
    const auto pinches = of(GestureKind::Pinch);
    ASSERT_EQ(pinches.size(), 2u);
    EXPECT_FLOAT_EQ(pinches[0].deltaPinch, GestureSystem::kDefaultWheelPinchPixels);
    // The wheel amount scales the pinch and keeps its sign, so -3 closes by three times the pixels
    // of one step.
    EXPECT_FLOAT_EQ(pinches[1].deltaPinch, -3 * GestureSystem::kDefaultWheelPinchPixels);
    EXPECT_EQ(pinches[0].position, Vector2(300, 300));

    heard.clear();
    // Static, so it would affect later tests if TearDown did not put the default back.
    GestureSystem::wheelPinchPixels = 0;
    input.mouseWheel({0, 1});
    // Pressing raises nothing by itself; the drag that follows, from (300, 300) to (330, 280),
    // gives (30, -20) and is reported with a touch count of 2.
    input.mouseButton(1, true, {300, 300});
    frame();
    input.mouseMove({330, 280});
    frame();
    input.mouseButton(1, false, {330, 280});
    frame();
    EXPECT_TRUE(of(GestureKind::Pinch).empty()) << "a wheel pinch of 0 px is off";
    EXPECT_EQ(sumDelta(GestureKind::TwoFingerSwipe), Vector2(30, -20));
    ASSERT_EQ(of(GestureKind::Swipe).size(), 1u);
    EXPECT_EQ(of(GestureKind::Swipe)[0].touchCount, 2);
}

TEST_F(GestureTest, ScriptedPinchesTwistsAndTwoFingerSwipesReachTheRecognisers) {
    struct Case {
        const char* event;
        float pinch, twist;
        Vector2 swipe;
    };
    // Each text is the tail of an event object, completed in the loop. A pinch from 100 to 300
    // sums to 200 over its frames; with equal distances only "turn" or "move" has an effect.
    const std::vector<Case> cases = {
        {R"("pinch", "center": [270, 480], "from": 100, "to": 300, "frames": 5)", 200, 0, {0, 0}},
        {R"("pinch", "center": [270, 480], "from": 300, "to": 100, "frames": 4)", -200, 0, {0, 0}},
        {R"("pinch", "center": [270, 480], "from": 200, "to": 200, "frames": 6, "turn": 60)", 0, 60, {0, 0}},
        {R"("pinch", "center": [270, 480], "from": 200, "to": 200, "frames": 5, "move": [0, 150])",
         0,
         0,
         {0, 150}},
        {R"("wheel", "y": 2)", 2 * GestureSystem::kDefaultWheelPinchPixels, 0, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        heard.clear();
        // play() replaces the script and so destroys the old one, which must not be registered any
        // more by then.
        if (script) World::instance().removeSystem(script.get());
        // Ten frames outlast the longest event here, which takes six, so the script can finish and
        // the sums are complete.
        play(std::string(R"({"events": [{"frame": 0, "type": )") + c.event + "}]}", 10);
        EXPECT_TRUE(script->finished());
        EXPECT_NEAR(sumPinch(), c.pinch, 1e-2f);
        EXPECT_NEAR(sumTwist(), c.twist, 1e-2f);
        const Vector2 moved = sumDelta(GestureKind::TwoFingerSwipe);
        EXPECT_NEAR(moved.x, c.swipe.x, 1e-2f);
        EXPECT_NEAR(moved.y, c.swipe.y, 1e-2f);
    }
}

// --- touch buttons ---------------------------------------------------------------------------

class TouchButtonTest : public GestureTest {
protected:
    // The button covers x from 400 to 500 and y from 40 to 140. Its events become the letters D, P
    // and U in log, so a string shows both which events came and in what order.
    void SetUp() override {
        GestureTest::SetUp();
        button = GameObject::Create("Aim")->AddComponent<TouchButton>();
        button->areaPosition = {400, 40};
        button->areaSize = {100, 100};
        button->onDown.AddListener([this](const TouchButtonEvent&) { log += 'D'; });
        button->onPressed.AddListener([this](const TouchButtonEvent&) { log += 'P'; });
        button->onUp.AddListener([this](const TouchButtonEvent&) { log += 'U'; });
    }
    // One character per frame of `steps`: d down, m move, u up, c cancel, . nothing; finger 3.
    std::string run(const std::string& steps, Vector2 at, Vector2 movedTo) {
        std::string perFrame;
        for (char s : steps) {
            // Remembers the length so that only this frame's letters are cut out; whatever log
            // held before does not matter.
            const size_t before = log.size();
            if (s == 'd') input.fingerDown(3, at);
            if (s == 'm') input.fingerMove(3, movedTo);
            if (s == 'u') input.fingerUp(3, movedTo);
            if (s == 'c') input.fingerCancel(3);
            frame();
            perFrame += log.substr(before) + "|";
        }
        return perFrame;
    }
    TouchButton* button = nullptr;
    std::string log;
};

TEST_F(TouchButtonTest, DownOncePressedEveryFrameHeldUpOnRelease) {
    struct Case {
        const char* name;
        std::string steps;
        Vector2 at, movedTo;
        std::string expected;  // events of each frame
    };
    // The touch-down frame gives both D and P, each further held frame a P, and the lifting frame
    // only a U. A hold belongs to the finger, not to its position: sliding off keeps it going, and
    // sliding on never starts one. A cancelled touch ends with a U like a lifted one.
    const std::vector<Case> cases = {
        {"hold and lift", "d...u.", {450, 90}, {450, 90}, "DP|P|P|P|U||"},
        {"slide off and lift", "dmu", {450, 90}, {100, 700}, "DP|P|U|"},
        {"cancelled", "d.c", {450, 90}, {450, 90}, "DP|P|U|"},
        {"touch outside", "d.u", {100, 90}, {450, 90}, "|||"},
        {"slide onto it", "dmu", {100, 90}, {450, 90}, "|||"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        EXPECT_EQ(run(c.steps, c.at, c.movedTo), c.expected);
        EXPECT_FALSE(button->isHeld());
    }
}

TEST_F(TouchButtonTest, AHiddenButtonTakesNoTouchAndOneHiddenWhileHeldLetsGoSilently) {
    // Hidden at touch-down, so the touch is not taken and even the lift is silent.
    button->visible = false;
    EXPECT_EQ(run("d.u", {450, 90}, {450, 90}), "|||");
    button->visible = true;
    EXPECT_EQ(run("d", {450, 90}, {450, 90}), "DP|");
    EXPECT_EQ(button->heldBy(), 3);
    // Deactivating drops the hold at once, without waiting for a frame.
    button->gameObject()->SetActive(false);
    EXPECT_FALSE(button->isHeld());
    button->gameObject()->SetActive(true);
    // Finger 3 is still down when the button comes back, but a hold starts only with a new touch,
    // so neither P nor U follows.
    EXPECT_EQ(run(".u.", {450, 90}, {450, 90}), "|||") << "no Up for a hold that was dropped";

    EXPECT_EQ(run("d", {450, 90}, {450, 90}), "DP|");
    button->visible = false;
    // The hidden frame raises neither P nor U, and showing the button again does not resume the
    // hold.
    EXPECT_EQ(run(".", {450, 90}, {450, 90}), "|");
    button->visible = true;
    EXPECT_EQ(run(".u", {450, 90}, {450, 90}), "||") << "hiding it dropped the hold too";
}

TEST_F(TouchButtonTest, TheAreaResolverWinsOverTheAuthoredArea) {
    TouchButton::setAreaResolver([](const TouchButton&) { return std::optional<Rect>(Rect(0, 0, 50, 50)); });
    // This point lies inside the authored area but outside the resolver's 50 by 50 rectangle, so
    // it no longer counts, while (10, 10) now does.
    EXPECT_EQ(run("du", {450, 90}, {450, 90}), "||");
    EXPECT_EQ(run("du", {10, 10}, {10, 10}), "DP|U|");
}

}  // namespace
}  // namespace engine::test
