// State behaviours hear of the states a layer enters and leaves, once each, after the step.

#include "engine/anim/Animator.h"
#include "engine/anim/RuntimeAnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine;

// The parser creates the behaviours out of the tests' reach, so they report through this global,
// which SetUp empties.
std::vector<std::string> g_heard;

// Enter entries hold the tag from the JSON and the layer, which shows that the instance configured
// by the file is the one being called.
class Recorder : public StateMachineBehaviour {
public:
    std::string tag;
    void OnStateEnter(Animator&, const AnimatorStateInfo& s, int layer) override {
        g_heard.push_back("enter " + s.name + " " + tag + " " + std::to_string(layer));
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& s, int) override {
        g_heard.push_back("exit " + s.name);
    }
};

class StateBehaviourTest : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The clips named in the controllers, Idle and Walking, are loaded from the game's own
        // assets.
        Resources::setRoot(SNIPER_ASSETS_DIR);
        g_heard.clear();
        // The factory reports bad data by filling error and returning null, and the parser turns
        // that into a ContentError with the place added. It throws nothing itself.
        StateMachineBehaviour::Register(
            "Recorder",
            [](const nlohmann::json& j, std::string& error) -> std::shared_ptr<StateMachineBehaviour> {
                auto r = std::make_shared<Recorder>();
                // The tag is optional and stays empty when absent; only a tag that is not a string
                // is refused.
                if (j.contains("tag")) {
                    if (!j["tag"].is_string()) {
                        error = "Recorder.tag must be a string";
                        return nullptr;
                    }
                    r->tag = j["tag"].get<std::string>();
                }
                return r;
            });
    }
};

// Plain plays the same clip as Idle but has no behaviours, so entering it must leave no entry.
const char* kController = R"({
  "layers": [ { "name": "Base Layer", "default": "Idle", "states": [
    { "name": "Idle", "clip": "Idle", "behaviours": [ { "type": "Recorder", "tag": "a" } ] },
    { "name": "Walk", "clip": "Walking", "behaviours": [ { "type": "Recorder", "tag": "b" } ] },
    { "name": "Plain", "clip": "Idle" } ] } ] })";

TEST_F(StateBehaviourTest, EnteringAndLeavingStatesIsHeardOnceEach) {
    auto controller = RuntimeAnimatorController::Parse(kController, "c", "c.controller.json");
    GameObject* g = GameObject::Create("Animated");
    auto* anim = g->AddComponent<Animator>();
    anim->setController(controller);
    anim->Advance(1.0f / 60.0f);
    EXPECT_EQ(g_heard, std::vector<std::string>{"enter Idle a 0"}) << "the default state at the first step";
    // Two seconds of small steps. A loop that wraps is still the same visit to the state, so
    // nothing new is heard.
    for (int i = 0; i < 120; ++i) anim->Advance(1.0f / 60.0f);  // Idle loops: no new entry
    EXPECT_EQ(g_heard.size(), 1u);
    // While the fade runs, both states are live: Walk is entered on the first step, but Idle
    // counts as left only when the fade has ended. That is why the exit comes after the enter in
    // the list.
    anim->CrossFade("Walk", 0.1f);
    anim->Advance(1.0f / 60.0f);
    EXPECT_EQ(g_heard.back(), "enter Walk b 0");
    // One more second, long enough for the short fade to finish.
    for (int i = 0; i < 60; ++i) anim->Advance(1.0f / 60.0f);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"enter Idle a 0", "enter Walk b 0", "exit Idle"}))
        << "Idle is left once the fade is over";
    // Play switches without a fade, so a single step is enough for Walk's exit to be heard.
    anim->Play("Plain");
    anim->Advance(1.0f / 60.0f);
    EXPECT_EQ(g_heard.back(), "exit Walk") << "a state without behaviours is not heard, the one left is";
}

TEST_F(StateBehaviourTest, AnUnknownOrBrokenBehaviourIsRefusedWithItsPlace) {
    struct Case {
        const char* behaviour;
        const char* says;
    };
    // The three cases fail at different points: no factory has the name, the factory itself
    // refuses, and there is no type to look up. Whichever it is, the message must also hold
    // behaviours[0], the entry's position in its state.
    for (const Case c : {Case{R"({ "type": "Nobody" })", "unknown state behaviour \"Nobody\""},
                         Case{R"({ "type": "Recorder", "tag": 3 })", "Recorder.tag must be a string"},
                         Case{R"({ "tag": "x" })", "type"}}) {
        SCOPED_TRACE(c.behaviour);
        const std::string text = std::string(R"({ "layers": [ { "default": "Idle", "states": [
            { "name": "Idle", "clip": "Idle", "behaviours": [ )") +
                                 c.behaviour + " ] } ] } ] }";
        try {
            (void)RuntimeAnimatorController::Parse(text, "bad", "bad.controller.json");
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
            EXPECT_NE(what.find("behaviours[0]"), std::string::npos) << what;
        }
    }
}

}  // namespace
