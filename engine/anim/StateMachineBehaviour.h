#pragma once
// A hook on a state of an animator controller: OnStateEnter runs when a layer starts playing the
// state (a Play, a cross-fade or a transition into it, the default state at the first step),
// OnStateExit when a layer stops playing it. Behaviours are named in the controller file,
//
//     { "name": "Reload", "clip": "Reload",
//       "behaviours": [ { "type": "PlaySoundScript", "soundClip": "weapon_reload" } ] }
//
// and made by the factory registered under their type (so engine/anim knows no game types). One
// behaviour object serves every animator playing the controller: it keeps no per-animator state.
// The hooks run after the step's animation events, in the order the states were entered.

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Animator;
struct AnimatorStateInfo;

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) {
        (void)animator, (void)state, (void)layer;
    }
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) {
        (void)animator, (void)state, (void)layer;
    }

    // A factory reads the behaviour's own keys (everything but "type"); on a bad value it sets
    // `error` (naming the key) and returns null.
    using Factory =
        std::function<std::shared_ptr<StateMachineBehaviour>(const nlohmann::json&, std::string& error)>;
    static void Register(std::string type, Factory factory);
    // Null with `error` set for an unknown type or a bad value.
    static std::shared_ptr<StateMachineBehaviour> Create(std::string_view type, const nlohmann::json& j,
                                                         std::string& error);
};

}  // namespace engine
