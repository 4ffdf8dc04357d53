// A headless run of the app: an input script's pinches, drags and taps reach the gesture
// components and touch buttons of the scene, as a player's fingers would.

#include "engine/core/GameObject.h"
#include "engine/input/GestureSystem.h"
#include "engine/input/TouchButton.h"
#include "engine/platform/Application.h"
#include "engine/core/Resources.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Registration.h"
#include "support/WorldTest.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace engine::test {
namespace {

// Adds up what the pinch and swipe components on its object report. The totals are public fields
// so that they can be reflected and read back from the state dump.
class GestureProbe : public Behaviour {
public:
    float pinch = 0.0f;
    float swipeY = 0.0f;
    int swipes = 0;
    // The object must already have both gesture components. The listeners capture this, so their
    // ids are kept for OnDisable to remove them.
    void OnEnable() override {
        pinchId_ = gameObject()->GetComponent<PinchGesture>()->onGesture.AddListener(
            [this](const Gesture& g) { pinch += g.deltaPinch; });
        swipeId_ =
            gameObject()->GetComponent<SwipeGesture>()->onGesture.AddListener([this](const Gesture& g) {
                swipeY += g.deltaPosition.y;
                ++swipes;
            });
    }
    // The components are looked up again and checked for null, so one that is already gone is
    // skipped.
    void OnDisable() override {
        if (auto* p = gameObject()->GetComponent<PinchGesture>()) p->onGesture.RemoveListener(pinchId_);
        if (auto* s = gameObject()->GetComponent<SwipeGesture>()) s->onGesture.RemoveListener(swipeId_);
    }

private:
    uint64_t pinchId_ = 0, swipeId_ = 0;
};

// Counts the button's three events apart, since a held touch gives one down and one up but a press
// for each frame it is held.
class ButtonProbe : public Behaviour {
public:
    int downs = 0, presses = 0, ups = 0;
    void OnEnable() override {
        auto* b = gameObject()->GetComponent<TouchButton>();
        b->onDown.AddListener([this](const TouchButtonEvent&) { ++downs; });
        b->onPressed.AddListener([this](const TouchButtonEvent&) { ++presses; });
        b->onUp.AddListener([this](const TouchButtonEvent&) { ++ups; });
    }
};

class ScriptedRunTest : public WorldTest {};

TEST_F(ScriptedRunTest, ScriptedGesturesReachTheComponentsOfTheScene) {
    // The resource root is global, so the old one is kept and put back after the run.
    const auto previousRoot = Resources::root();
    Resources::setRoot(INPUT_TEST_ASSETS);
    RegisterEngineTypes();
    RegisterInputTypes();
    // The probes are registered before the app starts, under the type and field names that are
    // looked up in the dump below.
    Reflect<GestureProbe, Behaviour>("GestureProbe")
        .field("pinch", &GestureProbe::pinch)
        .field("swipeY", &GestureProbe::swipeY)
        .field("swipes", &GestureProbe::swipes);
    Reflect<ButtonProbe, Behaviour>("ButtonProbe")
        .field("downs", &ButtonProbe::downs)
        .field("presses", &ButtonProbe::presses)
        .field("ups", &ButtonProbe::ups);

    // The script, the data directory and the dump share one directory, so a single remove_all
    // clears them.
    const auto dir = std::filesystem::temp_directory_path() / "sniper-input-run";
    std::filesystem::create_directories(dir);
    const std::string script = (dir / "in.json").string();
    // The stream is a temporary that closes at the end of the statement, so the script is fully
    // written before the app opens it.
    std::ofstream(script) << R"({"events": [
        {"frame": 1, "type": "pinch", "center": [270, 480], "from": 100, "to": 300, "frames": 4},
        {"frame": 10, "type": "drag", "from": [100, 100], "to": [100, 400], "frames": 3},
        {"frame": 20, "type": "touch", "phase": "down", "finger": 2, "x": 450, "y": 90},
        {"frame": 24, "type": "touch", "phase": "up", "finger": 2, "x": 450, "y": 90}]})";
    const std::string dataDir = (dir / "data").string(), dump = (dir / "state.json").string();
    // The c_str() pointers stay valid because the strings are named locals that outlive the run.
    // Thirty frames leave room for the last event at frame 24.
    const char* argv[] = {"sniper",     "--headless",    "--scene", "Rig",          "--frames", "30",
                          "--data-dir", dataDir.c_str(), "--input", script.c_str(), "--dump",   dump.c_str()};
    ::testing::internal::CaptureStderr();
    // The count must match the entries of argv, so a new option means changing the 12.
    const int code = Application::main(12, argv);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    // The root is restored before the ASSERT, which returns from the test on failure and would
    // skip it.
    Resources::setRoot(previousRoot);
    ASSERT_EQ(code, 0) << errors;

    nlohmann::json state;
    std::ifstream(dump) >> state;
    std::filesystem::remove_all(dir);
    // Gives the first component of that type on the named object, or a null JSON value if there is
    // none.
    auto component = [&](const std::string& object, const std::string& type) -> nlohmann::json {
        for (const auto& o : state["objects"])
            if (o["name"] == object)
                for (const auto& c : o["components"])
                    if (c["type"] == type) return c;
        return {};
    };
    const auto gestures = component("Rig", "GestureProbe");
    ASSERT_FALSE(gestures.is_null()) << state.dump();
    EXPECT_NEAR(gestures["pinch"].get<float>(), 100.0f, 1e-3f) << "200 px of spread at sensitivity 0.5";
    // The drag goes from y 100 to y 400, so its moves add up to 300 however the distance is split
    // between frames.
    EXPECT_NEAR(gestures["swipeY"].get<float>(), 300.0f, 1e-3f);
    EXPECT_EQ(gestures["swipes"], 3)
        << "the drag's three moves; a pinch spreading evenly does not move its centre";
    const auto button = component("Fire", "ButtonProbe");
    EXPECT_EQ(button["downs"], 1);
    // The frame of the down counts as a press and the frame of the lift does not: 24 - 20 = 4.
    EXPECT_EQ(button["presses"], 4) << "frames 20 to 23";
    EXPECT_EQ(button["ups"], 1);
}

}  // namespace
}  // namespace engine::test
