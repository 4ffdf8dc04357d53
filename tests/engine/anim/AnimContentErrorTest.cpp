/*
 * Feeds malformed clip, controller and rig JSON to the parsers and checks that each refusal is a
 * ContentError whose message names the file and the place inside it. A table of bad files drives
 * one helper, which picks the parser by Kind and looks for the listed fragments in the message.
 * Two further tests go through a live Animator: one asks for a controller that does not exist, the
 * other plays clips on an object without bones, which is a warning and not an error.
 */
#include "AnimFixture.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/RuntimeAnimatorController.h"
#include "engine/core/ContentError.h"

namespace engine::test {
namespace {

enum class Kind { Clip, Controller, Rig };

struct BadFile {
    Kind kind;
    const char* text;
    // An empty list still demands a ContentError that names the file, which is all the truncated
    // clip is held to.
    std::vector<const char*> fragments;  // each must be in the message
};

// Only ContentError is caught, so an exception of another type escapes and fails the test by
// itself. The failure after the switch is reached only when the parser returns normally.
void ExpectRefused(const BadFile& c) {
    const std::string file = "anim/Broken.json";
    try {
        switch (c.kind) {
            case Kind::Clip: AnimationClip::Parse(c.text, "Broken", file); break;
            case Kind::Controller: RuntimeAnimatorController::Parse(c.text, "Broken", file); break;
            case Kind::Rig: Rig::Parse(c.text, file); break;
        }
        ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ContentError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find(file), std::string::npos) << what;
        for (const char* f : c.fragments)
            EXPECT_NE(what.find(f), std::string::npos) << f << " not in: " << what;
    }
}

using AnimContentErrorTest = AnimTest;

TEST_F(AnimContentErrorTest, BrokenFilesNameFileAndPlace) {
    // Places are paths into the JSON with zero-based indices: a second key at 0.2 after one at 0.5
    // must be reported as curves[0].keys[1].t. The BadBone case expects a chain, from the state's
    // clip field to the clip's own file and the curve in it that names the bone.
    const std::vector<BadFile> cases = {
        {Kind::Clip, R"({"length": 0})", {"length", "> 0"}},
        {Kind::Clip, R"({"length": -1, "loop": true})", {"length"}},
        {Kind::Clip,
         R"({"length": 1, "curves": [{"path": "head", "property": "rotation",
            "keys": [{"t": 0.5, "euler": [0,0,0]}, {"t": 0.2, "euler": [0,0,0]}]}]})",
         {"curves[0].keys[1].t", "out of order"}},
        {Kind::Clip,
         R"({"length": 1, "curves": [{"path": "head", "property": "colour", "keys": [{"t": 0, "value": [0,0,0]}]}]})",
         {"curves[0].property", "colour"}},
        {Kind::Clip,
         R"({"length": 1, "events": [{"time": 2, "function": "OnActorAttack"}]})",
         {"events[0].time"}},
        {Kind::Clip, R"({"length": 1, "curves": [)", {}},
        {Kind::Controller,
         R"({"rig": "humanoid", "layers": [{"states": [{"name": "A", "clip": "BadBone"}]}]})",
         {"layers[0].states[0].clip", "anim/BadBone.clip.json", "curves[0].path", "tail"}},
        {Kind::Controller,
         R"({"layers": [{"states": [{"name": "A", "clip": "NoSuchClip"}]}]})",
         {"layers[0].states[0].clip", "NoSuchClip"}},
        {Kind::Controller,
         R"({"layers": [{"default": "B", "states": [{"name": "A", "clip": "PoseA"}]}]})",
         {"layers[0].default", "unknown state \"B\""}},
        {Kind::Controller,
         R"({"layers": [{"states": [{"name": "A", "clip": "PoseA"}],
            "transitions": [{"from": "A", "to": "Z", "exitTime": 1}]}]})",
         {"layers[0].transitions[0].to", "Z"}},
        {Kind::Controller,
         R"({"layers": [{"states": [{"name": "A", "clip": "PoseA"}],
            "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "speed", "mode": "greater", "threshold": 1}]}]}]})",
         {"conditions[0].parameter", "unknown parameter \"speed\""}},
        {Kind::Controller,
         R"({"layers": [{"states": [{"name": "H", "blendTree": {"parameter": "HitDir", "children": []}}]}]})",
         {"blendTree.parameter", "HitDir"}},
        {Kind::Controller,
         R"({"parameters": [{"name": "p", "type": "colour"}], "layers": [{"states": [{"name": "A", "clip": "PoseA"}]}]})",
         {"parameters[0].type"}},
        {Kind::Rig,
         R"({"bones": [{"name": "hips"}, {"name": "head", "parent": "neck"}]})",
         {"bones[1].parent", "neck"}},
        {Kind::Rig,
         R"({"bones": [{"name": "hips"}], "parts": [{"bone": "tail", "kind": "box", "size": [1,1,1]}]})",
         {"parts[0].bone", "tail"}},
    };
    for (const BadFile& c : cases) ExpectRefused(c);
}

TEST_F(AnimContentErrorTest, MissingControllerFileIsAContentError) {
    auto* other = GameObject::Create("other")->AddComponent<Animator>();
    EXPECT_THROW(other->setControllerName("controller:NoSuchController"), ContentError);
    // A refused name must leave the animator without a controller, not with a half-loaded one.
    EXPECT_FALSE(other->hasController());
}

TEST_F(AnimContentErrorTest, ClipOnABoneTheModelLacksWarnsWithTheBone) {
    auto* bare = GameObject::Create("bare");
    auto* a = bare->AddComponent<Animator>();
    LogCapture log;
    // The object has no children, so the controller's clips find no bones to move.
    a->setControllerName("TestActor");
    a->Advance(0.1f);
    EXPECT_TRUE(log.contains("spine_01")) << "warning names the missing bone";
    a->logWarnings = false;
    log.clear();
    // Binding again meets the same missing bones. The log was cleared first, so the count covers
    // this call alone.
    a->Rebind();
    EXPECT_EQ(log.count(LogLevel::Warning), 0);
}

}  // namespace
}  // namespace engine::test
