#pragma once
// A controller as data (assets/anim/<name>.controller.json):
//
//   { "rig": "humanoid",                         (optional: clips are checked against its bones)
//     "parameters": [ { "name": "HitDir", "type": "float", "default": 0 },
//                     { "name": "isRunning", "type": "bool" }, { "name": "Hit", "type": "trigger" } ],
//     "layers": [ { "name": "Base Layer", "default": "Idle", "weight": 1, "ikPass": true,
//       "states": [ { "name": "Idle", "clip": "Idle" },
//                   { "name": "Hit Blend Tree", "speed": 1, "speedParameter": "animSpeed",
//                     "blendTree": { "parameter": "HitDir", "children": [
//                        { "clip": "HitLeft", "threshold": -180 }, { "clip": "HitRight", "threshold": 180 } ] } } ],
//       "transitions": [ { "from": "Idle", "to": "Run", "duration": 0.1, "exitTime": 0.9, "offset": 0,
//                          "conditions": [ { "parameter": "isRunning", "mode": "true" } ] },
//                        { "from": "any", "to": "Hit Blend Tree", "duration": 0.05,
//                          "conditions": [ { "parameter": "Hit", "mode": "trigger" } ] } ] } ] }
//
// Condition modes: greater, less, equals, notEqual (with "threshold"), true, false, trigger.
// A transition's duration, like CrossFade's, is a fraction of the destination state's length.
// An any-state transition is not taken into the state already playing unless it says
// "canTransitionToSelf": true. Layers above the first override it by their weight; the IK pass
// runs for layers with "ikPass" (default: the first layer only).

#include "engine/anim/AnimationClip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class StateMachineBehaviour;

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { Greater, Less, Equals, NotEqual, If, IfNot, Trigger };

struct AnimatorCondition {
    int parameter = 0;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int from = -1;  // -1: any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0;  // normalised time of the source state
    float duration = 0;  // fraction of the destination's length
    float offset = 0;    // normalised start time in the destination
    bool canTransitionToSelf = false;
};

struct BlendChild {
    int clip = 0;  // index into animationClips()
    float threshold = 0;
};

struct AnimatorState {
    std::string name;
    std::string fullPath;  // "Base Layer.Idle"
    int shortNameHash = 0;
    int fullPathHash = 0;
    int clip = -1;                  // a plain clip state, or
    std::vector<BlendChild> blend;  // a 1D blend tree, sorted by threshold
    int blendParameter = -1;
    float speed = 1;
    int speedParameter = -1;
    std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;  // hooks on entering and leaving
};

struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;
    float weight = 1;
    bool ikPass = false;
    int stateIndex(std::string_view nameOrPath) const;  // -1 when absent
};

class RuntimeAnimatorController {
public:
    // Cached by file; throws ContentError (file and place) for anything broken, including the
    // clips it names.
    static std::shared_ptr<const RuntimeAnimatorController> Load(std::string_view name);
    static std::shared_ptr<const RuntimeAnimatorController> Parse(std::string_view text, std::string name,
                                                                  const std::string& file);

    const std::string& name() const { return name_; }
    // Every clip the controller uses, once each, in the order the file first names them.
    const std::vector<std::shared_ptr<const AnimationClip>>& animationClips() const { return clips_; }
    const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorLayer>& layers() const { return layers_; }
    int parameterIndex(std::string_view name) const;  // -1 when absent

private:
    friend class ControllerParser;
    std::string name_, file_;
    std::vector<std::shared_ptr<const AnimationClip>> clips_;
    std::vector<AnimatorControllerParameter> parameters_;
    std::vector<AnimatorLayer> layers_;
};

// The hash states are known by (FNV-1a of the UTF-8 name), as shortNameHash and fullPathHash.
int StringToHash(std::string_view name);

}  // namespace engine
