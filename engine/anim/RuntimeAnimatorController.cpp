/*
 * Turns a controller's JSON text into a RuntimeAnimatorController whose clips, parameters and
 * states refer to each other by index instead of by name. Load answers from a cache and otherwise
 * hands the file's text to Parse, which creates an empty controller and lets ControllerParser fill
 * it. The parser works in one pass, so whatever a name refers to has to be read before the name is
 * used: rig, then parameters, then each layer's states, then its default and transitions. Each
 * problem is reported through a Place, which carries the file and the position in it.
 */
#include "engine/anim/RuntimeAnimatorController.h"

#include "engine/anim/AnimJson.h"
#include "engine/anim/Rig.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Resources.h"

#include <algorithm>
#include <map>

namespace engine {

using namespace animjson;

// Multiplication wraps modulo 2^32, which FNV-1a relies on; unsigned arithmetic makes that well
// defined. The result is reinterpreted as int, so hashes can be negative.
int StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would otherwise widen to 0xFFFFFFC3 and
        // disturb the upper bits, giving a different hash on different platforms.
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// Accepts the short name or the full path, so "Idle" and "Base Layer.Idle" find the same state.
// The first match in file order wins, and the comparison is case-sensitive.
int AnimatorLayer::stateIndex(std::string_view nameOrPath) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == nameOrPath || states[i].fullPath == nameOrPath) return static_cast<int>(i);
    return -1;
}

int RuntimeAnimatorController::parameterIndex(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Callers asking for the same file share one controller, including its behaviour objects. Parse
// throws before the emplace, so a broken file leaves no cache entry and the next call reads it
// again.
std::shared_ptr<const RuntimeAnimatorController> RuntimeAnimatorController::Load(std::string_view name) {
    static std::map<std::string, std::shared_ptr<const RuntimeAnimatorController>, std::less<>> cache;
    std::string rel = "anim/" + std::string(name);
    std::string key = Resources::PathOf(rel, ".controller.json").string();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto c = Parse(Resources::ReadText(rel, ".controller.json"), std::string(name), rel + ".controller.json");
    cache.emplace(key, c);
    return c;
}

namespace {

// Spellings must match exactly, in lower case. No return follows the final fail, so the function
// depends on fail throwing.
AnimatorControllerParameterType ParameterType(const std::string& s, const Place& where) {
    if (s == "float") return AnimatorControllerParameterType::Float;
    if (s == "int") return AnimatorControllerParameterType::Int;
    if (s == "bool") return AnimatorControllerParameterType::Bool;
    if (s == "trigger") return AnimatorControllerParameterType::Trigger;
    where.fail("unknown parameter type \"" + s + "\" (float, int, bool or trigger)");
}

// The file's "true" and "false" become If and IfNot. Whether the mode suits the parameter's type
// is checked later, in readCondition.
AnimatorConditionMode ConditionMode(const std::string& s, const Place& where) {
    if (s == "greater") return AnimatorConditionMode::Greater;
    if (s == "less") return AnimatorConditionMode::Less;
    if (s == "equals") return AnimatorConditionMode::Equals;
    if (s == "notEqual") return AnimatorConditionMode::NotEqual;
    if (s == "true") return AnimatorConditionMode::If;
    if (s == "false") return AnimatorConditionMode::IfNot;
    if (s == "trigger") return AnimatorConditionMode::Trigger;
    where.fail("unknown condition mode \"" + s +
               "\" (greater, less, equals, notEqual, true, false or trigger)");
}

}  // namespace

// Reads a controller file block by block into the controller it fills.
class ControllerParser {
public:
    using PT = AnimatorControllerParameterType;
    using CM = AnimatorConditionMode;

    // Keeps references to both arguments, so they must outlive the parser. The controller's file_
    // has to be set beforehand, because top_ copies it into the messages.
    ControllerParser(RuntimeAnimatorController& ctl, const Json& j) : ctl_(ctl), j_(j), top_(ctl.file_, "") {}

    // The rig comes first because clipIndex validates clips against it, and parameters precede
    // layers because states and conditions look them up. Only "layers" is mandatory.
    void parse() {
        readRig();
        if (j_.contains("parameters")) readParameters();
        const Json& layers = RequireArray(j_, "layers", top_);
        if (layers.empty()) top_.at("layers").fail("a controller needs at least one layer");
        for (size_t l = 0; l < layers.size(); ++l) ctl_.layers_.push_back(readLayer(layers[l], l));
    }

private:
    // Without a "rig" key rig_ stays null and clips are loaded unchecked. A rig failure is
    // reported again at the controller's "rig" key, so the message shows which controller asked
    // for it.
    void readRig() {
        if (!j_.contains("rig")) return;
        std::string rigName = ReadString(j_["rig"], top_.at("rig"));
        try {
            rig_ = Rig::Load(rigName);
        } catch (const ContentError& e) {
            top_.at("rig").fail("rig \"" + rigName + "\" cannot be used: " + e.what());
        }
    }

    // The clip's index in the controller's list, loading (and checking against the rig) a clip
    // named for the first time.
    int clipIndex(const Json& v, const Place& where) {
        std::string clipName = ReadString(v, where);
        // A clip used by several states or blend children is loaded and validated once, and they
        // all get the same index.
        for (size_t i = 0; i < ctl_.clips_.size(); ++i)
            if (ctl_.clips_[i]->name() == clipName) return static_cast<int>(i);
        std::shared_ptr<const AnimationClip> clip;
        try {
            clip = AnimationClip::Load(clipName);
            if (rig_) clip->Validate(*rig_);
        } catch (const ContentError& e) {
            where.fail(std::string("clip \"") + clipName + "\" cannot be used: " + e.what());
        }
        // Appended only after loading and validation succeed. The list only grows during parsing,
        // so indices already handed out stay valid.
        ctl_.clips_.push_back(clip);
        return static_cast<int>(ctl_.clips_.size() - 1);
    }

    void readParameters() {
        const Json& params = RequireArray(j_, "parameters", top_);
        for (size_t i = 0; i < params.size(); ++i) {
            Place pp = top_.at("parameters", i);
            const Json& pj = params[i];
            if (!pj.is_object()) pp.fail("must be an object");
            AnimatorControllerParameter p;
            p.name = ReadString(Require(pj, "name", pp), pp.at("name"));
            if (p.name.empty()) pp.at("name").fail("a parameter needs a name");
            // The new parameter is not in the list yet, so a hit here means an earlier entry has
            // the same name.
            if (ctl_.parameterIndex(p.name) >= 0)
                pp.at("name").fail("parameter \"" + p.name + "\" is declared twice");
            // The type must be known before the default, since it decides which JSON value
            // readDefault accepts.
            p.type = ParameterType(ReadString(Require(pj, "type", pp), pp.at("type")), pp.at("type"));
            if (pj.contains("default")) readDefault(p, pj["default"], pp.at("default"));
            ctl_.parameters_.push_back(std::move(p));
        }
    }

    // Fills only the field that belongs to the parameter's type; the other defaults keep their
    // zero or false.
    static void readDefault(AnimatorControllerParameter& p, const Json& d, const Place& where) {
        switch (p.type) {
            case PT::Float: p.defaultFloat = ReadNumber(d, where); break;
            case PT::Int:
                // A value written as 1.0 is refused too, because the JSON library stores it as a
                // floating-point number.
                if (!d.is_number_integer()) where.fail("must be a whole number");
                p.defaultInt = d.get<int>();
                break;
            case PT::Bool:
            case PT::Trigger:
                if (!d.is_boolean()) where.fail("must be true or false");
                p.defaultBool = d.get<bool>();
                break;
        }
    }

    // Resolves a name to an index into the parameters read so far; an undeclared name fails at the
    // place that used it.
    int parameterOf(const Json& v, const Place& where) const {
        std::string pname = ReadString(v, where);
        int index = ctl_.parameterIndex(pname);
        if (index < 0) where.fail("unknown parameter \"" + pname + "\"");
        return index;
    }
    // Does no bounds check, so pass only an index that came from parameterOf.
    PT typeOf(int parameter) const { return ctl_.parameters_[static_cast<size_t>(parameter)].type; }

    // The layer's name is settled before its states because readState builds full paths from it,
    // and the states are complete before the default and the transitions look them up.
    AnimatorLayer readLayer(const Json& lj, size_t l) {
        Place lp = top_.at("layers", l);
        if (!lj.is_object()) lp.fail("must be an object");
        AnimatorLayer layer;
        // Unnamed layers are named by position: index 0 becomes "Base Layer", index 2 becomes
        // "Layer 2".
        layer.name = lj.contains("name") ? ReadString(lj["name"], lp.at("name"))
                                         : (l == 0 ? "Base Layer" : "Layer " + std::to_string(l));
        layer.weight = OptionalNumber(lj, "weight", 1, lp);
        if (layer.weight < 0 || layer.weight > 1) lp.at("weight").fail("a layer weight lies in 0..1");
        layer.ikPass = OptionalBool(lj, "ikPass", l == 0, lp);

        const Json& states = RequireArray(lj, "states", lp);
        if (states.empty()) lp.at("states").fail("a layer needs at least one state");
        // The partly filled layer is passed along so that readState can compare each new state
        // with the ones before it.
        for (size_t s = 0; s < states.size(); ++s)
            layer.states.push_back(readState(layer, states[s], lp.at("states", s)));

        // Without a "default" key defaultState stays 0, the first state listed.
        if (lj.contains("default")) {
            std::string def = ReadString(lj["default"], lp.at("default"));
            layer.defaultState = layer.stateIndex(def);
            if (layer.defaultState < 0) lp.at("default").fail("unknown state \"" + def + "\"");
        }

        if (lj.contains("transitions")) {
            const Json& transitions = RequireArray(lj, "transitions", lp);
            for (size_t t = 0; t < transitions.size(); ++t)
                layer.transitions.push_back(readTransition(layer, transitions[t], lp.at("transitions", t)));
        }
        return layer;
    }

    // Builds one state but does not add it; readLayer appends the result.
    AnimatorState readState(const AnimatorLayer& layer, const Json& sj, const Place& sp) {
        if (!sj.is_object()) sp.fail("must be an object");
        AnimatorState st;
        st.name = ReadString(Require(sj, "name", sp), sp.at("name"));
        if (st.name.empty()) sp.at("name").fail("a state needs a name");
        // stateIndex also compares full paths, so a name equal to an earlier state's full path is
        // refused as well.
        if (layer.stateIndex(st.name) >= 0) sp.at("name").fail("state \"" + st.name + "\" is declared twice");
        st.fullPath = layer.name + "." + st.name;
        st.shortNameHash = StringToHash(st.name);
        st.fullPathHash = StringToHash(st.fullPath);
        st.speed = OptionalNumber(sj, "speed", 1, sp);
        if (sj.contains("speedParameter")) {
            st.speedParameter = parameterOf(sj["speedParameter"], sp.at("speedParameter"));
            if (typeOf(st.speedParameter) != PT::Float)
                sp.at("speedParameter").fail("a speed parameter must be a float");
        }
        bool hasClip = sj.contains("clip"), hasTree = sj.contains("blendTree");
        // The two flags are equal when both keys are present or both are missing, so this one test
        // rejects either mistake.
        if (hasClip == hasTree) sp.fail("a state has either a \"clip\" or a \"blendTree\"");
        if (hasClip)
            st.clip = clipIndex(sj["clip"], sp.at("clip"));
        else
            readBlendTree(st, sj["blendTree"], sp.at("blendTree"));
        if (sj.contains("behaviours")) readBehaviours(st, sj["behaviours"], sp);
        return st;
    }

    // Leaves st.clip at -1, which together with a non-empty blend list tells a tree from a plain
    // clip state.
    void readBlendTree(AnimatorState& st, const Json& tj, const Place& tp) {
        if (!tj.is_object()) tp.fail("must be an object");
        st.blendParameter = parameterOf(Require(tj, "parameter", tp), tp.at("parameter"));
        if (typeOf(st.blendParameter) != PT::Float)
            tp.at("parameter").fail("a blend tree blends over a float parameter");
        const Json& children = RequireArray(tj, "children", tp);
        if (children.empty()) tp.at("children").fail("a blend tree needs at least one child");
        for (size_t c = 0; c < children.size(); ++c) {
            Place cp = tp.at("children", c);
            if (!children[c].is_object()) cp.fail("must be an object");
            BlendChild child;
            child.clip = clipIndex(Require(children[c], "clip", cp), cp.at("clip"));
            child.threshold = ReadNumber(Require(children[c], "threshold", cp), cp.at("threshold"));
            // Keeps the children sorted with no two thresholds equal: -180 then 180 passes, while
            // 180 then 180 fails. The gap between neighbours is therefore above zero.
            if (!st.blend.empty() && child.threshold <= st.blend.back().threshold)
                cp.at("threshold").fail("thresholds must increase from child to child");
            st.blend.push_back(child);
        }
    }

    static void readBehaviours(AnimatorState& st, const Json& list, const Place& sp) {
        Place bp = sp.at("behaviours");
        if (!list.is_array()) bp.fail("must be an array");
        for (size_t b = 0; b < list.size(); ++b) {
            Place ep = sp.at("behaviours", b);
            const Json& bj = list[b];
            if (!bj.is_object()) ep.fail("must be an object");
            const std::string type = ReadString(Require(bj, "type", ep), ep.at("type"));
            // The factory should see only the behaviour's own keys, and the parsed document is
            // const, so "type" is removed from a copy.
            Json own = bj;
            own.erase("type");
            std::string error;
            auto made = StateMachineBehaviour::Create(type, own, error);
            if (!made) ep.fail(error);
            st.behaviours.push_back(std::move(made));
        }
    }

    AnimatorTransition readTransition(const AnimatorLayer& layer, const Json& tj, const Place& tp) const {
        if (!tj.is_object()) tp.fail("must be an object");
        AnimatorTransition tr;
        std::string from = ReadString(Require(tj, "from", tp), tp.at("from"));
        // "any" is taken as the keyword before states are searched and leaves from at -1. A state
        // that is itself called "any" can be named as a source only by its full path.
        if (from != "any") {
            tr.from = layer.stateIndex(from);
            if (tr.from < 0) tp.at("from").fail("unknown state \"" + from + "\"");
        }
        std::string to = ReadString(Require(tj, "to", tp), tp.at("to"));
        tr.to = layer.stateIndex(to);
        if (tr.to < 0) tp.at("to").fail("unknown state \"" + to + "\"");
        // A file that omits the duration gets 0.25, not the 0 that the struct starts with.
        tr.duration = OptionalNumber(tj, "duration", 0.25f, tp);
        if (tr.duration < 0) tp.at("duration").fail("a duration must be >= 0");
        tr.offset = OptionalNumber(tj, "offset", 0, tp);
        if (tj.contains("exitTime")) {
            // Kept as a separate flag because 0 is a valid exit time and could not also mean
            // "none". There is no upper limit, so 1.5 is accepted.
            tr.hasExitTime = true;
            tr.exitTime = ReadNumber(tj["exitTime"], tp.at("exitTime"));
            if (tr.exitTime < 0) tp.at("exitTime").fail("an exit time must be >= 0");
        }
        tr.canTransitionToSelf = OptionalBool(tj, "canTransitionToSelf", false, tp);
        if (tj.contains("conditions")) {
            const Json& conds = RequireArray(tj, "conditions", tp);
            for (size_t c = 0; c < conds.size(); ++c)
                tr.conditions.push_back(readCondition(conds[c], tp.at("conditions", c)));
        }
        // With neither, nothing would say when to leave the source state. An exit time alone is
        // enough, and so is a single condition.
        if (tr.conditions.empty() && !tr.hasExitTime)
            tp.fail("a transition needs conditions or an exit time");
        return tr;
    }

    // Checks mode and parameter type against each other: comparisons take float or int, "true" and
    // "false" take bool, and "trigger" takes trigger.
    AnimatorCondition readCondition(const Json& cj, const Place& cp) const {
        if (!cj.is_object()) cp.fail("must be an object");
        AnimatorCondition cond;
        cond.parameter = parameterOf(Require(cj, "parameter", cp), cp.at("parameter"));
        cond.mode = ConditionMode(ReadString(Require(cj, "mode", cp), cp.at("mode")), cp.at("mode"));
        PT type = typeOf(cond.parameter);
        bool numeric = cond.mode == CM::Greater || cond.mode == CM::Less || cond.mode == CM::Equals ||
                       cond.mode == CM::NotEqual;
        if (numeric) {
            if (type != PT::Float && type != PT::Int)
                cp.at("mode").fail("a comparison needs a float or int parameter");
            // Read as a float even for an int parameter, and required only for comparisons; in the
            // other modes it stays 0.
            cond.threshold = ReadNumber(Require(cj, "threshold", cp), cp.at("threshold"));
        } else if (cond.mode == CM::Trigger ? type != PT::Trigger : type != PT::Bool) {
            cp.at("mode").fail(cond.mode == CM::Trigger ? "mode trigger needs a trigger parameter"
                                                        : "modes true and false need a bool parameter");
        }
        return cond;
    }

    RuntimeAnimatorController& ctl_;
    const Json& j_;
    Place top_;
    // Needed only while clips are checked; the controller itself keeps no reference to the rig.
    std::shared_ptr<const Rig> rig_;
};

// If any step throws, the half-filled controller is discarded with ctl, so callers only receive a
// fully parsed one, and as const.
std::shared_ptr<const RuntimeAnimatorController> RuntimeAnimatorController::Parse(std::string_view text,
                                                                                  std::string name,
                                                                                  const std::string& file) {
    auto ctl = std::make_shared<RuntimeAnimatorController>();
    ctl->name_ = std::move(name);
    ctl->file_ = file;
    Json j = animjson::Parse(text, file);
    ControllerParser(*ctl, j).parse();
    return ctl;
}

}  // namespace engine
