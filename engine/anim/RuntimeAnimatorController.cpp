#include "engine/anim/RuntimeAnimatorController.h"

#include "engine/anim/AnimJson.h"
#include "engine/anim/Rig.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Resources.h"

#include <algorithm>
#include <map>

namespace engine {

using namespace animjson;

int StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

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

AnimatorControllerParameterType ParameterType(const std::string& s, const Place& where) {
    if (s == "float") return AnimatorControllerParameterType::Float;
    if (s == "int") return AnimatorControllerParameterType::Int;
    if (s == "bool") return AnimatorControllerParameterType::Bool;
    if (s == "trigger") return AnimatorControllerParameterType::Trigger;
    where.fail("unknown parameter type \"" + s + "\" (float, int, bool or trigger)");
}

AnimatorConditionMode ConditionMode(const std::string& s, const Place& where) {
    if (s == "greater") return AnimatorConditionMode::Greater;
    if (s == "less") return AnimatorConditionMode::Less;
    if (s == "equals") return AnimatorConditionMode::Equals;
    if (s == "notEqual") return AnimatorConditionMode::NotEqual;
    if (s == "true") return AnimatorConditionMode::If;
    if (s == "false") return AnimatorConditionMode::IfNot;
    if (s == "trigger") return AnimatorConditionMode::Trigger;
    where.fail("unknown condition mode \"" + s + "\" (greater, less, equals, notEqual, true, false or trigger)");
}

}  // namespace

std::shared_ptr<const RuntimeAnimatorController> RuntimeAnimatorController::Parse(
    std::string_view text, std::string name, const std::string& file) {
    using PT = AnimatorControllerParameterType;
    using CM = AnimatorConditionMode;
    auto ctl = std::make_shared<RuntimeAnimatorController>();
    ctl->name_ = std::move(name);
    ctl->file_ = file;
    Json j = animjson::Parse(text, file);
    Place top(ctl->file_, "");

    std::shared_ptr<const Rig> rig;
    if (j.contains("rig")) {
        std::string rigName = ReadString(j["rig"], top.at("rig"));
        try {
            rig = Rig::Load(rigName);
        } catch (const ContentError& e) {
            top.at("rig").fail("rig \"" + rigName + "\" cannot be used: " + e.what());
        }
    }

    auto clipIndex = [&](const Json& v, const Place& where) {
        std::string clipName = ReadString(v, where);
        for (size_t i = 0; i < ctl->clips_.size(); ++i)
            if (ctl->clips_[i]->name() == clipName) return static_cast<int>(i);
        std::shared_ptr<const AnimationClip> clip;
        try {
            clip = AnimationClip::Load(clipName);
            if (rig) clip->Validate(*rig);
        } catch (const ContentError& e) {
            where.fail(std::string("clip \"") + clipName + "\" cannot be used: " + e.what());
        }
        ctl->clips_.push_back(clip);
        return static_cast<int>(ctl->clips_.size() - 1);
    };

    if (j.contains("parameters")) {
        const Json& params = RequireArray(j, "parameters", top);
        for (size_t i = 0; i < params.size(); ++i) {
            Place pp = top.at("parameters", i);
            const Json& pj = params[i];
            if (!pj.is_object()) pp.fail("must be an object");
            AnimatorControllerParameter p;
            p.name = ReadString(Require(pj, "name", pp), pp.at("name"));
            if (p.name.empty()) pp.at("name").fail("a parameter needs a name");
            if (ctl->parameterIndex(p.name) >= 0) pp.at("name").fail("parameter \"" + p.name + "\" is declared twice");
            p.type = ParameterType(ReadString(Require(pj, "type", pp), pp.at("type")), pp.at("type"));
            if (pj.contains("default")) {
                const Json& d = pj["default"];
                switch (p.type) {
                    case PT::Float: p.defaultFloat = ReadNumber(d, pp.at("default")); break;
                    case PT::Int:
                        if (!d.is_number_integer()) pp.at("default").fail("must be a whole number");
                        p.defaultInt = d.get<int>();
                        break;
                    case PT::Bool:
                    case PT::Trigger:
                        if (!d.is_boolean()) pp.at("default").fail("must be true or false");
                        p.defaultBool = d.get<bool>();
                        break;
                }
            }
            ctl->parameters_.push_back(std::move(p));
        }
    }

    auto parameterOf = [&](const Json& v, const Place& where) {
        std::string pname = ReadString(v, where);
        int index = ctl->parameterIndex(pname);
        if (index < 0) where.fail("unknown parameter \"" + pname + "\"");
        return index;
    };

    const Json& layers = RequireArray(j, "layers", top);
    if (layers.empty()) top.at("layers").fail("a controller needs at least one layer");
    for (size_t l = 0; l < layers.size(); ++l) {
        Place lp = top.at("layers", l);
        const Json& lj = layers[l];
        if (!lj.is_object()) lp.fail("must be an object");
        AnimatorLayer layer;
        layer.name = lj.contains("name") ? ReadString(lj["name"], lp.at("name")) : (l == 0 ? "Base Layer" : "Layer " + std::to_string(l));
        layer.weight = OptionalNumber(lj, "weight", 1, lp);
        if (layer.weight < 0 || layer.weight > 1) lp.at("weight").fail("a layer weight lies in 0..1");
        layer.ikPass = OptionalBool(lj, "ikPass", l == 0, lp);

        const Json& states = RequireArray(lj, "states", lp);
        if (states.empty()) lp.at("states").fail("a layer needs at least one state");
        for (size_t s = 0; s < states.size(); ++s) {
            Place sp = lp.at("states", s);
            const Json& sj = states[s];
            if (!sj.is_object()) sp.fail("must be an object");
            AnimatorState st;
            st.name = ReadString(Require(sj, "name", sp), sp.at("name"));
            if (st.name.empty()) sp.at("name").fail("a state needs a name");
            if (layer.stateIndex(st.name) >= 0) sp.at("name").fail("state \"" + st.name + "\" is declared twice");
            st.fullPath = layer.name + "." + st.name;
            st.shortNameHash = StringToHash(st.name);
            st.fullPathHash = StringToHash(st.fullPath);
            st.speed = OptionalNumber(sj, "speed", 1, sp);
            if (sj.contains("speedParameter")) {
                st.speedParameter = parameterOf(sj["speedParameter"], sp.at("speedParameter"));
                if (ctl->parameters_[static_cast<size_t>(st.speedParameter)].type != PT::Float)
                    sp.at("speedParameter").fail("a speed parameter must be a float");
            }
            bool hasClip = sj.contains("clip"), hasTree = sj.contains("blendTree");
            if (hasClip == hasTree) sp.fail("a state has either a \"clip\" or a \"blendTree\"");
            if (hasClip) {
                st.clip = clipIndex(sj["clip"], sp.at("clip"));
            } else {
                Place tp = sp.at("blendTree");
                const Json& tj = sj["blendTree"];
                if (!tj.is_object()) tp.fail("must be an object");
                st.blendParameter = parameterOf(Require(tj, "parameter", tp), tp.at("parameter"));
                if (ctl->parameters_[static_cast<size_t>(st.blendParameter)].type != PT::Float)
                    tp.at("parameter").fail("a blend tree blends over a float parameter");
                const Json& children = RequireArray(tj, "children", tp);
                if (children.empty()) tp.at("children").fail("a blend tree needs at least one child");
                for (size_t c = 0; c < children.size(); ++c) {
                    Place cp = tp.at("children", c);
                    if (!children[c].is_object()) cp.fail("must be an object");
                    BlendChild child;
                    child.clip = clipIndex(Require(children[c], "clip", cp), cp.at("clip"));
                    child.threshold = ReadNumber(Require(children[c], "threshold", cp), cp.at("threshold"));
                    if (!st.blend.empty() && child.threshold <= st.blend.back().threshold)
                        cp.at("threshold").fail("thresholds must increase from child to child");
                    st.blend.push_back(child);
                }
            }
            if (sj.contains("behaviours")) {
                Place bp = sp.at("behaviours");
                const Json& list = sj["behaviours"];
                if (!list.is_array()) bp.fail("must be an array");
                for (size_t b = 0; b < list.size(); ++b) {
                    Place ep = sp.at("behaviours", b);
                    const Json& bj = list[b];
                    if (!bj.is_object()) ep.fail("must be an object");
                    const std::string type = ReadString(Require(bj, "type", ep), ep.at("type"));
                    Json own = bj;
                    own.erase("type");
                    std::string error;
                    auto made = StateMachineBehaviour::Create(type, own, error);
                    if (!made) ep.fail(error);
                    st.behaviours.push_back(std::move(made));
                }
            }
            layer.states.push_back(std::move(st));
        }

        if (lj.contains("default")) {
            std::string def = ReadString(lj["default"], lp.at("default"));
            layer.defaultState = layer.stateIndex(def);
            if (layer.defaultState < 0) lp.at("default").fail("unknown state \"" + def + "\"");
        }

        if (lj.contains("transitions")) {
            const Json& transitions = RequireArray(lj, "transitions", lp);
            for (size_t t = 0; t < transitions.size(); ++t) {
                Place tp = lp.at("transitions", t);
                const Json& tj = transitions[t];
                if (!tj.is_object()) tp.fail("must be an object");
                AnimatorTransition tr;
                std::string from = ReadString(Require(tj, "from", tp), tp.at("from"));
                if (from != "any") {
                    tr.from = layer.stateIndex(from);
                    if (tr.from < 0) tp.at("from").fail("unknown state \"" + from + "\"");
                }
                std::string to = ReadString(Require(tj, "to", tp), tp.at("to"));
                tr.to = layer.stateIndex(to);
                if (tr.to < 0) tp.at("to").fail("unknown state \"" + to + "\"");
                tr.duration = OptionalNumber(tj, "duration", 0.25f, tp);
                if (tr.duration < 0) tp.at("duration").fail("a duration must be >= 0");
                tr.offset = OptionalNumber(tj, "offset", 0, tp);
                if (tj.contains("exitTime")) {
                    tr.hasExitTime = true;
                    tr.exitTime = ReadNumber(tj["exitTime"], tp.at("exitTime"));
                    if (tr.exitTime < 0) tp.at("exitTime").fail("an exit time must be >= 0");
                }
                tr.canTransitionToSelf = OptionalBool(tj, "canTransitionToSelf", false, tp);
                if (tj.contains("conditions")) {
                    const Json& conds = RequireArray(tj, "conditions", tp);
                    for (size_t c = 0; c < conds.size(); ++c) {
                        Place cp = tp.at("conditions", c);
                        if (!conds[c].is_object()) cp.fail("must be an object");
                        AnimatorCondition cond;
                        cond.parameter = parameterOf(Require(conds[c], "parameter", cp), cp.at("parameter"));
                        cond.mode = ConditionMode(ReadString(Require(conds[c], "mode", cp), cp.at("mode")), cp.at("mode"));
                        PT type = ctl->parameters_[static_cast<size_t>(cond.parameter)].type;
                        bool numeric = cond.mode == CM::Greater || cond.mode == CM::Less ||
                                       cond.mode == CM::Equals || cond.mode == CM::NotEqual;
                        if (numeric) {
                            if (type != PT::Float && type != PT::Int)
                                cp.at("mode").fail("a comparison needs a float or int parameter");
                            cond.threshold = ReadNumber(Require(conds[c], "threshold", cp), cp.at("threshold"));
                        } else if (cond.mode == CM::Trigger ? type != PT::Trigger : type != PT::Bool) {
                            cp.at("mode").fail(cond.mode == CM::Trigger ? "mode trigger needs a trigger parameter"
                                                                       : "modes true and false need a bool parameter");
                        }
                        tr.conditions.push_back(cond);
                    }
                }
                if (tr.conditions.empty() && !tr.hasExitTime)
                    tp.fail("a transition needs conditions or an exit time");
                layer.transitions.push_back(std::move(tr));
            }
        }
        ctl->layers_.push_back(std::move(layer));
    }
    return ctl;
}

}  // namespace engine
