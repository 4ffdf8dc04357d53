/*
 * Plays a controller's layered state machines on the bones below this object. Advance is the whole
 * step: it undoes the last IK turns, moves each layer's playback on, takes at most one transition
 * per layer, blends the sampled clips into channels (one per bone and property), writes those to
 * the bones, applies root motion, runs the IK pass, and last delivers events and state hooks. The
 * channels come from bind, which runs again after a controller change. Parameters of every type
 * live in one float array, which the states, blends and transitions read by index.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/StateMachineBehaviour.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/IKReceiver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace engine {

namespace {

using PT = AnimatorControllerParameterType;
using CM = AnimatorConditionMode;

// A loop runs this many passes at most in one step, so a huge step cannot stall a frame.
constexpr int kMaxPassesPerStep = 16;

Vector4 ToVec(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
// The constructor takes w first, while a Vector4 from a rotation curve holds xyzw.
Quaternion ToQuat(const Vector4& v) { return Quaternion(v.w, v.x, v.y, v.z); }

// Normalized time counts passes, so its whole part is dropped for a loop and clamped away
// otherwise. With a length of 2 s, 2.25 gives 0.5 s in a looping clip and 2 s, the end pose, in
// one that does not loop; -0.25 gives 1.5 s in the loop.
float ClipTime(double normalized, const AnimationClip& clip) {
    double n = clip.isLooping() ? normalized - std::floor(normalized) : std::clamp(normalized, 0.0, 1.0);
    return static_cast<float>(n) * clip.length();
}

Vector4 LocalValue(const Transform& t, int property) {
    switch (static_cast<ClipProperty>(property)) {
        case ClipProperty::Position: {
            Vector3 p = t.localPosition();
            return {p.x, p.y, p.z, 0};
        }
        case ClipProperty::Rotation: return ToVec(t.localRotation());
        case ClipProperty::Scale: {
            Vector3 s = t.localScale();
            return {s.x, s.y, s.z, 0};
        }
    }
    return {};
}

void SetLocalValue(Transform& t, int property, const Vector4& v) {
    switch (static_cast<ClipProperty>(property)) {
        case ClipProperty::Position: t.setLocalPosition({v.x, v.y, v.z}); break;
        case ClipProperty::Rotation: t.setLocalRotation(ToQuat(v)); break;  // which normalises
        case ClipProperty::Scale: t.setLocalScale({v.x, v.y, v.z}); break;
    }
}

}  // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::OnEnable() { AnimationSystem::instance().add(*this); }
void Animator::OnDisable() { AnimationSystem::instance().remove(*this); }

// ---- controller -------------------------------------------------------------------------------

void Animator::setController(std::shared_ptr<const RuntimeAnimatorController> controller) {
    controller_ = std::move(controller);
    controllerName_ = controller_ ? controller_->name() : std::string();
    // One slot per parameter, in the controller's order, so a parameter index found in the
    // controller is also an index here. Ints are stored converted, bools and triggers as 1 or 0.
    floats_.clear();
    if (controller_)
        for (const auto& p : controller_->parameters())
            floats_.push_back(p.type == PT::Float ? p.defaultFloat
                              : p.type == PT::Int ? static_cast<float>(p.defaultInt)
                                                  : (p.defaultBool ? 1.0f : 0.0f));
    resetLayers();
    // The channel maps are indexed by the old controller's clips, so the next Advance or
    // GetBoneTransform has to bind again first.
    bound_ = false;
}

void Animator::setControllerName(std::string_view name) {
    if (name.starts_with("controller:")) name.remove_prefix(11);
    if (name.empty()) {
        setController(nullptr);
        return;
    }
    setController(RuntimeAnimatorController::Load(name));
}

int Animator::layerCount() const { return controller_ ? static_cast<int>(controller_->layers().size()) : 0; }

void Animator::resetLayers() {
    layers_.clear();
    // Old state indices mean nothing in another controller. With the list empty, the next Advance
    // fills it with -1 and reports no exits for them.
    playing_.clear();
    if (!controller_) return;
    for (const auto& layer : controller_->layers()) {
        LayerRuntime rt;
        // The last field marks the playback as fresh: its first step includes events lying exactly
        // at the start time and queues the state's OnStateEnter.
        rt.current = {layer.defaultState, 0.0, true};
        layers_.push_back(rt);
    }
}

// ---- binding ----------------------------------------------------------------------------------

void Animator::Rebind() {
    bound_ = false;
    bind();
}

void Animator::bind() {
    bound_ = true;
    std::unordered_map<std::string, Transform*> byName;
    // Goes depth first through the children and keeps the first bone of a given name, so a later
    // duplicate is never animated. The animator's own object is not entered, so a curve cannot
    // drive it by name.
    auto walk = [&](Transform* t, auto& self) -> void {
        for (int i = 0, n = t->childCount(); i < n; ++i) {
            Transform* c = t->GetChild(i);
            byName.try_emplace(c->gameObject()->name(), c);
            self(c, self);
        }
    };
    walk(transform(), walk);
    auto find = [&](std::string_view name) -> Transform* {
        auto it = byName.find(std::string(name));
        return it == byName.end() ? nullptr : it->second;
    };
    for (int i = 0; i < kHumanBoneCount; ++i)
        human_[static_cast<size_t>(i)] = find(HumanBoneName(static_cast<HumanBodyBones>(i)));
    // The character's forward as seen from the head's own axes. It takes the head to be facing
    // forward at the moment of binding; the look-at in runIK multiplies it by the head's rotation
    // to learn where the head is facing.
    if (Transform* head = human_[static_cast<size_t>(HumanBodyBones::Head)].get())
        headForward_ = Quat::Inverse(head->rotation()) * transform()->forward();

    // Rest values stay from an earlier binding so a rebind mid-animation keeps the bind pose.
    std::vector<Channel> old;
    old.swap(channels_);
    clipChannels_.clear();
    if (!controller_) return;
    for (const auto& clip : controller_->animationClips()) {
        std::vector<int> map;
        for (const ClipCurve& curve : clip->curves()) {
            Transform* bone = find(curve.bone);
            if (!bone) {
                if (warn())
                    Log::WarningF("Animator on '{}': clip '{}' animates bone '{}', which is not below it",
                                  gameObject()->path(), clip->name(), curve.bone);
                // Keeps the map parallel to the clip's curves; Advance skips the entry.
                map.push_back(-1);
                continue;
            }
            int property = static_cast<int>(curve.property);
            // Curves from different clips that drive the same property of the same bone share one
            // channel, which is what lets a fade blend them. Two clips that both rotate "hips"
            // give one channel and two map entries pointing at it.
            auto same = [&](const Channel& c) { return c.bone.get() == bone && c.property == property; };
            auto it = std::find_if(channels_.begin(), channels_.end(), same);
            if (it == channels_.end()) {
                Channel ch;
                ch.bone = bone;
                ch.property = property;
                auto was = std::find_if(old.begin(), old.end(), same);
                ch.rest = was != old.end() ? was->rest : LocalValue(*bone, property);
                channels_.push_back(ch);
                it = channels_.end() - 1;
            }
            map.push_back(static_cast<int>(it - channels_.begin()));
        }
        // One map per clip, in the order of animationClips, since Advance looks it up by the clip
        // index of a sample.
        clipChannels_.push_back(std::move(map));
    }
}

// ---- states -----------------------------------------------------------------------------------

int Animator::findLayer(std::string_view state, int layer, int& stateIndex, const char* what) const {
    stateIndex = -1;
    if (!controller_) {
        if (warn())
            Log::WarningF("Animator on '{}': {}(\"{}\") without a controller", gameObject()->path(), what,
                          state);
        return -1;
    }
    const auto& layers = controller_->layers();
    if (layer >= static_cast<int>(layers.size()) || layer < -1) {
        if (warn())
            Log::WarningF("Animator on '{}': {}(\"{}\"): no layer {}", gameObject()->path(), what, state,
                          layer);
        return -1;
    }
    // Layer -1 searches from the base layer upwards and the first layer that has the state wins; a
    // layer given by number is the only one tried.
    for (int l = layer < 0 ? 0 : layer; l < static_cast<int>(layers.size()); ++l) {
        stateIndex = layers[static_cast<size_t>(l)].stateIndex(state);
        if (stateIndex >= 0) return l;
        if (layer >= 0) break;
    }
    if (warn())
        Log::WarningF("Animator on '{}': {}(\"{}\"): no such state", gameObject()->path(), what, state);
    return -1;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    int s;
    int l = findLayer(state, layer, s, "Play");
    if (l < 0) return;
    LayerRuntime& rt = layers_[static_cast<size_t>(l)];
    rt.current = {s, std::isfinite(normalizedTime) ? normalizedTime : 0.0, true};
    // A fade in progress is dropped along with its target. Advance still finds the replaced states
    // in playing_ and queues their OnStateExit, so nothing needs reporting here.
    rt.next.state = -1;
    rt.fadeElapsed = rt.fadeDuration = 0;
}

void Animator::CrossFade(std::string_view state, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
    int s;
    int l = findLayer(state, layer, s, "CrossFade");
    if (l < 0) return;
    startFade(layers_[static_cast<size_t>(l)], l, s, normalizedTransitionDuration,
              std::isfinite(normalizedTimeOffset) ? normalizedTimeOffset : 0.0f);
}

// Begins a fade to a state, or switches at once when there is nothing to fade from or no time to
// fade in. The duration is a fraction of the destination's length: 0.25 into a state 2 s long
// fades for 0.5 s. The offset is the normalized time at which the destination starts.
void Animator::startFade(LayerRuntime& rt, int layer, int state, float normalizedDuration, float offset) {
    // Interrupting a fade: the state holding most of the pose becomes the one fading out.
    if (rt.next.state >= 0) {
        // 0.3 s into a 0.5 s fade the incoming state holds 60% of the pose and becomes the current
        // one; after 0.1 s it holds 20% and is dropped instead. The lesser share vanishes at once,
        // as a layer mixes two states at most.
        if (rt.fadeDuration <= 0 || rt.fadeElapsed >= 0.5f * rt.fadeDuration) rt.current = rt.next;
        rt.next.state = -1;
    }
    const AnimatorState& dest =
        controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    float duration = std::max(0.0f, normalizedDuration) * stateLength(dest);
    Playback incoming{state, offset, true};
    // Written as a negation so that a NaN duration also switches at once.
    if (rt.current.state < 0 || !(duration > 0)) {
        rt.current = incoming;
        rt.fadeElapsed = rt.fadeDuration = 0;
        return;
    }
    rt.next = incoming;
    rt.fadeElapsed = 0;
    rt.fadeDuration = duration;
}

float Animator::stateSpeed(const AnimatorState& s) const {
    float v = s.speed;
    // The parameter multiplies the state's own speed: 1.5 with a parameter of 2 plays at 3, a
    // parameter of 0 holds the pose, and a negative one plays backwards.
    if (s.speedParameter >= 0) v *= floats_[static_cast<size_t>(s.speedParameter)];
    return v;
}

// Finds the two blend entries around the parameter; the pose is 1 - w1 of i0 plus w1 of i1. With
// thresholds 0, 2 and 6 and a parameter of 3, i0 is 1, i1 is 2 and w1 is (3 - 2) / (6 - 2) = 0.25.
// At or beyond either end both indices are the same and w1 is 0, which callers test so as not to
// use one clip twice. The list must not be empty and its thresholds must ascend.
void Animator::blendWeights(const AnimatorState& s, float& w1, int& i0, int& i1) const {
    const auto& c = s.blend;
    float p = floats_[static_cast<size_t>(s.blendParameter)];
    int n = static_cast<int>(c.size());
    w1 = 0;
    if (p <= c.front().threshold) {
        i0 = i1 = 0;
        return;
    }
    if (p >= c.back().threshold) {
        i0 = i1 = n - 1;
        return;
    }
    for (int i = 0; i + 1 < n; ++i)
        if (p < c[static_cast<size_t>(i) + 1].threshold) {
            i0 = i;
            i1 = i + 1;
            float a = c[static_cast<size_t>(i)].threshold, b = c[static_cast<size_t>(i) + 1].threshold;
            // The earlier thresholds were all at or below p and this one is above it, so b - a is
            // greater than zero.
            w1 = (p - a) / (b - a);
            return;
        }
    // Reached when the parameter is NaN, which fails every comparison above; the last clip then
    // plays alone.
    i0 = i1 = n - 1;
}

// Length of one pass in seconds. A blend mixes the lengths of its two clips by the same weights as
// their poses, since both run on one normalized time: 1.0 s and 0.6 s at w1 0.25 make 0.9 s. It
// therefore changes as the blend parameter moves.
float Animator::stateLength(const AnimatorState& s) const {
    const auto& clips = controller_->animationClips();
    if (s.clip >= 0) return clips[static_cast<size_t>(s.clip)]->length();
    float w1;
    int i0, i1;
    blendWeights(s, w1, i0, i1);
    float l0 = clips[static_cast<size_t>(s.blend[static_cast<size_t>(i0)].clip)]->length();
    float l1 = clips[static_cast<size_t>(s.blend[static_cast<size_t>(i1)].clip)]->length();
    return l0 * (1 - w1) + l1 * w1;
}

AnimatorStateInfo Animator::infoOf(int layer, const Playback& p) const {
    AnimatorStateInfo info;
    // With no state, as for the fade target outside a fade, the caller gets a default info.
    if (p.state < 0) return info;
    const AnimatorState& s =
        controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(p.state)];
    info.name = s.name;
    info.fullPath = s.fullPath;
    info.shortNameHash = s.shortNameHash;
    info.fullPathHash = s.fullPathHash;
    // Not wrapped: 2.25 means a quarter of the way into the third pass.
    info.normalizedTime = static_cast<float>(p.time);
    info.length = stateLength(s);
    info.speed = stateSpeed(s);
    // A blend counts as looping when its first clip loops, whichever clips are being mixed.
    int clip = s.clip >= 0 ? s.clip : s.blend.front().clip;
    info.loop = controller_->animationClips()[static_cast<size_t>(clip)]->isLooping();
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) {
        if (warn()) Log::WarningF("Animator on '{}': no layer {}", gameObject()->path(), layer);
        return {};
    }
    return infoOf(layer, layers_[static_cast<size_t>(layer)].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    return infoOf(layer, layers_[static_cast<size_t>(layer)].next);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[static_cast<size_t>(layer)].next.state >= 0;
}

// ---- parameters -------------------------------------------------------------------------------

int Animator::parameterCount() const {
    return controller_ ? static_cast<int>(controller_->parameters().size()) : 0;
}

namespace {

const char* TypeName(PT t) {
    switch (t) {
        case PT::Float: return "float";
        case PT::Int: return "int";
        case PT::Bool: return "bool";
        case PT::Trigger: return "trigger";
    }
    return "?";
}

}  // namespace

// Declares `index` in the calling method: the parameter's slot in floats_, or -1 when there is no
// controller, no such name, or a type that is neither `wanted` nor `alt`. The caller must test it
// before using it. `alt` lets the bool accessors work on triggers too; the others pass the same
// type twice.
#define SNIPER_ANIM_PARAM(name, wanted, alt)                                                                \
    int index = controller_ ? controller_->parameterIndex(name) : -1;                                       \
    if (index < 0) {                                                                                        \
        if (warn()) Log::WarningF("Animator on '{}': no parameter '{}'", gameObject()->path(), name);       \
    } else if (PT t = controller_->parameters()[static_cast<size_t>(index)].type;                           \
               t != (wanted) && t != (alt)) {                                                               \
        if (warn())                                                                                         \
            Log::WarningF("Animator on '{}': parameter '{}' is a {}, not a {}", gameObject()->path(), name, \
                          TypeName(t), TypeName(wanted));                                                   \
        index = -1;                                                                                         \
    }

void Animator::SetFloat(std::string_view name, float value) {
    SNIPER_ANIM_PARAM(name, PT::Float, PT::Float)
    if (index >= 0) floats_[static_cast<size_t>(index)] = value;
}
void Animator::SetInt(std::string_view name, int value) {
    SNIPER_ANIM_PARAM(name, PT::Int, PT::Int)
    if (index >= 0) floats_[static_cast<size_t>(index)] = static_cast<float>(value);
}
void Animator::SetBool(std::string_view name, bool value) {
    SNIPER_ANIM_PARAM(name, PT::Bool, PT::Trigger)
    if (index >= 0) floats_[static_cast<size_t>(index)] = value ? 1.0f : 0.0f;
}
void Animator::SetTrigger(std::string_view name) {
    SNIPER_ANIM_PARAM(name, PT::Trigger, PT::Trigger)
    if (index >= 0) floats_[static_cast<size_t>(index)] = 1;
}
void Animator::ResetTrigger(std::string_view name) {
    SNIPER_ANIM_PARAM(name, PT::Trigger, PT::Trigger)
    if (index >= 0) floats_[static_cast<size_t>(index)] = 0;
}
float Animator::GetFloat(std::string_view name) const {
    SNIPER_ANIM_PARAM(name, PT::Float, PT::Float)
    return index >= 0 ? floats_[static_cast<size_t>(index)] : 0.0f;
}
int Animator::GetInt(std::string_view name) const {
    SNIPER_ANIM_PARAM(name, PT::Int, PT::Int)
    return index >= 0 ? static_cast<int>(floats_[static_cast<size_t>(index)]) : 0;
}
bool Animator::GetBool(std::string_view name) const {
    SNIPER_ANIM_PARAM(name, PT::Bool, PT::Trigger)
    return index >= 0 && floats_[static_cast<size_t>(index)] != 0;
}

#undef SNIPER_ANIM_PARAM

// ---- bones ------------------------------------------------------------------------------------

Transform* Animator::GetBoneTransform(HumanBodyBones bone) {
    int i = static_cast<int>(bone);
    if (i < 0 || i >= kHumanBoneCount) return nullptr;
    // Binds on demand, so bones can be asked for before the first Advance. A bone the hierarchy
    // lacks gives null.
    if (!bound_) bind();
    return human_[static_cast<size_t>(i)].get();
}

Vector3 Animator::rootPosition() const { return transform()->position(); }

Vector3 Animator::bodyPosition() {
    Transform* hips = GetBoneTransform(HumanBodyBones::Hips);
    return hips ? hips->position() : transform()->position();
}

// ---- IK requests ------------------------------------------------------------------------------

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float, float clampWeight) {
    // runIK clears the requests before it calls the receivers of a layer and reads them right
    // after, so one made at another time would be lost. Hence the warning and the early return,
    // here and in the other IK setters.
    if (!inIK_) {
        if (warn())
            Log::WarningF("Animator on '{}': SetLookAtWeight outside OnAnimatorIK", gameObject()->path());
        return;
    }
    lookWeight_ = std::clamp(weight, 0.0f, 1.0f);
    lookBody_ = std::clamp(bodyWeight, 0.0f, 1.0f);
    lookHead_ = std::clamp(headWeight, 0.0f, 1.0f);
    lookClamp_ = std::clamp(clampWeight, 0.0f, 1.0f);
}

void Animator::SetLookAtPosition(const Vector3& worldPosition) {
    if (!inIK_) {
        if (warn())
            Log::WarningF("Animator on '{}': SetLookAtPosition outside OnAnimatorIK", gameObject()->path());
        return;
    }
    lookAt_ = worldPosition;
    // Any position is a valid target, the origin included, so a flag tells whether one was given.
    // The look needs both this and a weight above zero in the same pass.
    lookAtSet_ = true;
}

void Animator::SetBoneLocalRotation(HumanBodyBones bone, const Quaternion& rotation) {
    int i = static_cast<int>(bone);
    if (!inIK_ || i < 0 || i >= kHumanBoneCount) {
        if (warn())
            Log::WarningF("Animator on '{}': SetBoneLocalRotation outside OnAnimatorIK",
                          gameObject()->path());
        return;
    }
    // Only recorded here. runIK applies it once the layer's receivers have run, so the last
    // request for a bone wins.
    boneSet_[static_cast<size_t>(i)] = true;
    boneRotation_[static_cast<size_t>(i)] = rotation;
}

// ---- the step ---------------------------------------------------------------------------------

void Animator::Advance(float deltaTime) {
    if (!isActiveAndEnabled() || !controller_) return;
    if (!bound_) bind();
    // Puts back the rotations from before the last IK pass. A bone that no clip drives is not
    // overwritten below, so without this its IK turn would be added to again on each step.
    for (size_t i = 0; i < static_cast<size_t>(kHumanBoneCount); ++i)
        if (ikTouched_[i]) {
            if (Transform* b = human_[i].get()) b->setLocalRotation(preIK_[i]);
            ikTouched_[i] = false;
        }

    float dt = deltaTime * speed_;
    rootDelta_ = {0, 0, 0};
    rootTurn_ = Quat::Identity();
    events_.clear();
    stateHooks_.clear();
    // Tells later layers whether a lower one has already put a pose into the channel during this
    // step.
    for (Channel& c : channels_) c.written = false;

    const auto& layers = controller_->layers();
    for (size_t l = 0; l < layers.size(); ++l) {
        LayerRuntime& rt = layers_[l];
        if (rt.current.state < 0) continue;
        int layer = static_cast<int>(l);
        // Taken before the playback moves, since checkTransitions needs both ends of the step to
        // see an exit time being crossed.
        double previous = rt.current.time;
        bool fading = rt.next.state >= 0;
        // The incoming state's share at the start of the step, used to weight root motion. It is
        // worked out again for the pose after the times have moved and a transition may have
        // begun.
        float f =
            fading && rt.fadeDuration > 0 ? std::clamp(rt.fadeElapsed / rt.fadeDuration, 0.0f, 1.0f) : 0;
        advancePlayback(layer, rt.current, dt, 1 - f, true);
        if (fading) {
            advancePlayback(layer, rt.next, dt, f, true);
            // The magnitude, so that a fade also finishes when the animator plays backwards.
            rt.fadeElapsed += std::abs(dt);
            if (rt.fadeElapsed >= rt.fadeDuration) {
                // The target carries on from its own time and is no longer fresh, so it is not
                // entered a second time.
                rt.current = rt.next;
                rt.next.state = -1;
                rt.fadeElapsed = rt.fadeDuration = 0;
                fading = false;
            }
        }
        // Nothing is checked during a fade, so a transition can interrupt none; only CrossFade and
        // Play do. A fade begun here still shows the old state alone in this step, as its elapsed
        // time is 0, while a transition without duration shows the new state at its offset at
        // once.
        if (!fading) checkTransitions(layer, previous);

        samples_.clear();
        fading = rt.next.state >= 0;
        f = fading && rt.fadeDuration > 0 ? std::clamp(rt.fadeElapsed / rt.fadeDuration, 0.0f, 1.0f) : 0;
        collectSamples(layer, rt.current, 1 - f);
        if (fading) collectSamples(layer, rt.next, f);

        for (Channel& c : channels_) {
            c.acc = {0, 0, 0, 0};
            c.covered = 0;
        }
        float total = 0;
        const auto& clips = controller_->animationClips();
        for (const Sample& s : samples_) {
            if (s.weight <= 0) continue;
            // Counts every playing sample, whereas `covered` counts, per channel, those whose clip
            // has a curve for it. The difference is the share that is filled with the rest value
            // below.
            total += s.weight;
            const AnimationClip& clip = *clips[static_cast<size_t>(s.clip)];
            const std::vector<int>& map = clipChannels_[static_cast<size_t>(s.clip)];
            const auto& curves = clip.curves();
            size_t key = 0;
            float between = 0;
            const bool shared = clip.curvesShareKeyTimes();
            if (shared) ClipCurve::Locate(curves.front().times, s.clipTime, key, between);
            for (size_t k = 0; k < curves.size(); ++k) {
                if (map[k] < 0) continue;
                Channel& ch = channels_[static_cast<size_t>(map[k])];
                Vector4 v =
                    shared ? curves[k].SampleAt(key, between) : curves[k].SampleUnnormalized(s.clipTime);
                // q and -q are the same rotation, but with opposite signs they would cancel out in
                // the weighted sum. Turning each sample to the side of the rest rotation lets them
                // and the rest share add up.
                if (ch.property == static_cast<int>(ClipProperty::Rotation) && glm::dot(v, ch.rest) < 0)
                    v = -v;
                ch.acc += v * s.weight;
                ch.covered += s.weight;
            }
        }
        if (total <= 0) continue;
        float layerWeight = l == 0 ? 1.0f : layers[l].weight;
        for (Channel& ch : channels_) {
            if (ch.covered <= 0) {
                // The base layer puts back what the playing clips leave alone, so a bone the last
                // state moved does not stay where it left it.
                if (l == 0) {
                    ch.pose = ch.rest;
                    ch.written = true;
                }
                // Higher layers leave such a channel as the layers below made it, so a layer whose
                // clips drive only the arms moves only the arms.
                continue;
            }
            Transform* bone = ch.bone.get();
            if (!bone) continue;
            Vector4 v = ch.acc;
            // Clips without this curve count as holding the rest value. Halfway through a fade
            // from a clip with y = 2 to one that lacks the curve, with rest y = 1, the sum is 2 *
            // 0.5 + 1 * 0.5 = 1.5.
            if (ch.covered < total) v += ch.rest * (total - ch.covered);
            // A rotation stays unnormalised: setting it on the bone normalises it, once per bone.
            bool rotation = ch.property == static_cast<int>(ClipProperty::Rotation);
            if (!rotation) v /= total;
            if (layerWeight < 1) {
                // Blends over what the lower layers made, or over the bone's present value when
                // none of them set it: base 1 and layer value 3 at weight 0.25 give 1.5. Rotations
                // are normalised before the slerp, as both sides may be raw sums.
                Vector4 base = ch.written ? ch.pose : LocalValue(*bone, ch.property);
                if (rotation)
                    v = ToVec(
                        Quat::Slerp(Quat::Normalize(ToQuat(base)), Quat::Normalize(ToQuat(v)), layerWeight));
                else
                    v = base + (v - base) * layerWeight;
            }
            ch.pose = v;
            ch.written = true;
        }
    }
    // Bones are written once, after the last layer, so the blending above works on ch.pose rather
    // than on half-finished transforms.
    for (Channel& ch : channels_)
        if (ch.written)
            if (Transform* bone = ch.bone.get()) SetLocalValue(*bone, ch.property, ch.pose);

    if (applyRootMotion) {
        Transform* t = transform();
        Quaternion r = t->rotation();
        // The travel is measured in the frame the character had when the step began, so it is
        // turned by r, the rotation from before this step's own turn.
        t->setPosition(t->position() + r * rootDelta_);
        t->setRotation(Quat::Normalize(r * rootTurn_));
    }
    // Comes after the pose and the root motion so that receivers see where the bones really are in
    // this step.
    runIK();
    // Exits: a state the layer played last step (as current or as fade target) and plays no more.
    playing_.resize(layers.size() * 2, -1);
    for (size_t l = 0; l < layers.size(); ++l) {
        const LayerRuntime& rt = layers_[l];
        const int now[2] = {rt.current.state, rt.next.state};
        for (int k = 0; k < 2; ++k) {
            const int before = playing_[l * 2 + static_cast<size_t>(k)];
            // Looks in both slots because a finished fade moves its target from the second to the
            // first; that state is still playing and has not exited.
            if (before < 0 || before == now[0] || before == now[1]) continue;
            if (k == 1 && before == playing_[l * 2]) continue;  // heard once
            if (!layers[l].states[static_cast<size_t>(before)].behaviours.empty())
                stateHooks_.push_back({static_cast<int>(l), before, false});
        }
        playing_[l * 2] = now[0];
        playing_[l * 2 + 1] = now[1];
    }
    // Handlers may disable or destroy this object, so they run once the step's own work is done.
    // If they disable it, the state hooks are not delivered.
    deliverEvents();
    if (!isActiveAndEnabled()) return;
    deliverStateHooks();
}

// Calls the behaviours in the order the hooks were queued. Enters are queued while the layers
// advance and exits after that, so a behaviour on the new state hears OnStateEnter before the old
// state hears OnStateExit in the same step.
void Animator::deliverStateHooks() {
    if (stateHooks_.empty()) return;
    auto keep = controller_;
    Ref<Animator> self(this);
    std::vector<PendingState> due;
    due.swap(stateHooks_);
    for (const PendingState& h : due) {
        const AnimatorState& s =
            keep->layers()[static_cast<size_t>(h.layer)].states[static_cast<size_t>(h.state)];
        // Enter and exit both report a normalized time of 0, since the layer's own playback may
        // have moved on to another state by now.
        Playback p{h.state, 0.0, false};
        const AnimatorStateInfo info = infoOf(h.layer, p);
        for (const auto& b : s.behaviours) {
            if (h.enter)
                b->OnStateEnter(*this, info, h.layer);
            else
                b->OnStateExit(*this, info, h.layer);
            if (!self || !isActiveAndEnabled()) return;
        }
    }
    due.clear();
    stateHooks_.swap(due);
}

// Moves one playback by dt seconds, converted to passes: 0.1 s at speed 2 in a state 0.5 s long
// adds 0.4. A state without length stays where it is. The time is left unwrapped so that events
// and root motion can tell how many loops the step crossed.
void Animator::advancePlayback(int layer, Playback& p, float dt, float weight, bool withEvents) {
    const AnimatorState& s =
        controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(p.state)];
    float length = stateLength(s);
    double step = length > 0 ? static_cast<double>(dt) * stateSpeed(s) / length : 0.0;
    double from = p.time, to = from + step;
    // Playing backwards fires no events.
    if (withEvents && to >= from) collectEvents(s, p, from, to, p.fresh);
    if (p.fresh && !s.behaviours.empty()) stateHooks_.push_back({layer, p.state, true});
    // Only the base layer moves the character. During a fade the weights of the two states add up
    // to 1, so their travel is mixed like their poses.
    if (layer == 0 && weight > 0) addRootMotion(s, from, to, weight);
    p.time = to;
    p.fresh = false;
}

void Animator::collectSamples(int layer, const Playback& p, float weight) {
    if (weight <= 0) return;
    const AnimatorState& s =
        controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(p.state)];
    const auto& clips = controller_->animationClips();
    if (s.clip >= 0) {
        samples_.push_back({s.clip, ClipTime(p.time, *clips[static_cast<size_t>(s.clip)]), weight});
        return;
    }
    float w1;
    int i0, i1;
    blendWeights(s, w1, i0, i1);
    int c0 = s.blend[static_cast<size_t>(i0)].clip, c1 = s.blend[static_cast<size_t>(i1)].clip;
    // Both clips are read at the same normalized time, whatever their lengths, which keeps their
    // strides in phase.
    samples_.push_back({c0, ClipTime(p.time, *clips[static_cast<size_t>(c0)]), weight * (1 - w1)});
    if (i1 != i0) samples_.push_back({c1, ClipTime(p.time, *clips[static_cast<size_t>(c1)]), weight * w1});
}

void Animator::collectEvents(const AnimatorState& s, const Playback&, double from, double to,
                             bool inclusive) {
    int clipIndex = s.clip;
    if (clipIndex < 0) {
        float w1;
        int i0, i1;
        blendWeights(s, w1, i0, i1);
        // Only the heavier clip of a blend fires its events, the lower one on a tie, so blending
        // two walks does not double the footsteps.
        clipIndex = s.blend[static_cast<size_t>(w1 > 0.5f ? i1 : i0)].clip;
    }
    const AnimationClip& clip = *controller_->animationClips()[static_cast<size_t>(clipIndex)];
    if (clip.events().empty()) return;
    // The start is left out and the end included, so an event on the border of two steps fires
    // once: at 0.5 it belongs to the step from 0.4 to 0.5, not to the one from 0.5 to 0.6. The
    // first step of a state includes its start, or an event at time 0 would be missed.
    auto due = [&](double x) { return (inclusive ? x >= from : x > from) && x <= to; };
    if (!clip.isLooping()) {
        for (const AnimationEvent& e : clip.events())
            if (due(e.time / clip.length())) events_.push_back({&e});
        return;
    }
    // Each pass shifts the events by one. From 0.9 to 1.2 in a clip 1 s long, an event at 0.1 is
    // tried at 0.1, which is too early, and then at 1.1, which is due.
    double first = std::floor(from);
    for (int pass = 0; pass < kMaxPassesPerStep && first + pass <= to; ++pass)
        for (const AnimationEvent& e : clip.events())
            if (due(first + pass + e.time / clip.length())) events_.push_back({&e});
}

void Animator::addRootMotion(const AnimatorState& s, double from, double to, float weight) {
    const auto& clips = controller_->animationClips();
    auto one = [&](const AnimationClip& clip, float w) {
        if (!clip.hasRootMotion() || w <= 0) return;
        float L = clip.length();
        Vector3 moved{0, 0, 0};
        Quaternion turned = Quat::Identity();
        // Adds the travel between two clip times. The difference in position is first expressed in
        // the clip's frame at a, then turned by what earlier segments have turned, so `moved`
        // stays in the frame of the step's start.
        auto segment = [&](float a, float b) {
            Quaternion ra = clip.RootRotation(a);
            moved += turned * (Quat::Inverse(ra) * (clip.RootPosition(b) - clip.RootPosition(a)));
            turned = turned * (Quat::Inverse(ra) * clip.RootRotation(b));
        };
        if (!clip.isLooping()) {
            segment(static_cast<float>(std::clamp(from, 0.0, 1.0)) * L,
                    static_cast<float>(std::clamp(to, 0.0, 1.0)) * L);
        } else {
            double k = std::floor(from);
            for (int pass = 0; pass < kMaxPassesPerStep && k < to; ++pass, k += 1) {
                // The step is cut where the clip wraps, since comparing the wrapped ends directly
                // would read as a jump back. From 0.8 to 1.3 the segments are 0.8 to 1 and 0 to
                // 0.3; at an even 1.2 units per pass they add 0.24 and 0.36, in all 0.6.
                double a = std::max(from, k) - k, b = std::min(to, k + 1) - k;
                segment(static_cast<float>(a) * L, static_cast<float>(b) * L);
            }
        }
        // Each clip adds its weighted share to the step's total: 0.1 at weight 0.75 and 0.3 at
        // 0.25 make 0.15 when nothing turns. The turn is scaled by a slerp from no rotation.
        rootDelta_ += rootTurn_ * moved * w;
        rootTurn_ = rootTurn_ * Quat::Slerp(Quat::Identity(), turned, w);
    };
    if (s.clip >= 0) {
        one(*clips[static_cast<size_t>(s.clip)], weight);
        return;
    }
    float w1;
    int i0, i1;
    blendWeights(s, w1, i0, i1);
    one(*clips[static_cast<size_t>(s.blend[static_cast<size_t>(i0)].clip)], weight * (1 - w1));
    if (i1 != i0) one(*clips[static_cast<size_t>(s.blend[static_cast<size_t>(i1)].clip)], weight * w1);
}

// All conditions must hold, so an empty list passes and leaves the decision to the exit time.
// Triggers are only read here; checkTransitions resets them.
bool Animator::conditionsHold(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions) {
        float v = floats_[static_cast<size_t>(c.parameter)];
        bool ok = false;
        switch (c.mode) {
            case CM::Greater: ok = v > c.threshold; break;
            case CM::Less: ok = v < c.threshold; break;
            case CM::Equals: ok = v == c.threshold; break;
            case CM::NotEqual: ok = v != c.threshold; break;
            case CM::If:
            case CM::Trigger: ok = v != 0; break;
            case CM::IfNot: ok = v == 0; break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::checkTransitions(int layer, double previous) {
    LayerRuntime& rt = layers_[static_cast<size_t>(layer)];
    const AnimatorLayer& def = controller_->layers()[static_cast<size_t>(layer)];
    int current = rt.current.state;
    double now = rt.current.time;
    bool loops = infoOf(layer, rt.current).loop;
    // The first transition in the controller's order that passes is taken, so the order is a
    // priority.
    for (const AnimatorTransition& t : def.transitions) {
        if (t.from >= 0 && t.from != current) continue;
        // A transition from any state (from below 0) skips the state already playing unless it
        // allows that; otherwise a bool left on would restart the state again and again.
        if (t.from < 0 && t.to == current && !t.canTransitionToSelf) continue;
        if (t.hasExitTime) {
            bool reached;
            if (loops && t.exitTime < 1) {
                // Once per pass, when this step crosses the exit point of the pass.
                double k = std::floor(now);
                // The exit point within the pass that `now` lies in: with an exit time of 0.9, a
                // step from 1.7 to 1.95 crosses the mark at 1.9.
                double mark = k + t.exitTime;
                reached = (previous < mark && now >= mark) || (rt.current.fresh && now >= mark);
            } else {
                // Here the exit time counts from the state's start, so 2.5 in a loop means halfway
                // through the third pass.
                reached = now >= t.exitTime;
            }
            if (!reached) continue;
        }
        if (!conditionsHold(t)) continue;
        // Triggers are used up only when the transition is taken. One set during a fade, or while
        // another condition fails, stays set until a transition uses it or ResetTrigger clears it.
        for (const AnimatorCondition& c : t.conditions)
            if (c.mode == CM::Trigger) floats_[static_cast<size_t>(c.parameter)] = 0;
        startFade(rt, layer, t.to, t.duration, t.offset);
        return;
    }
}

void Animator::runIK() {
    const auto& layers = controller_->layers();
    Ref<Animator> self(this);
    for (size_t l = 0; l < layers.size(); ++l) {
        if (!layers[l].ikPass) continue;
        int layer = static_cast<int>(l);
        inIK_ = true;
        lookWeight_ = 0;
        lookAtSet_ = false;
        boneSet_.fill(false);
        GameObject* g = gameObject();
        // Goes by index and reads the size anew, since a receiver may add components to the
        // object.
        for (size_t i = 0; i < g->components().size(); ++i) {
            Component* c = g->components()[i].get();
            auto* receiver = dynamic_cast<IKReceiver*>(c);
            if (!receiver || !c->isActiveAndEnabled()) continue;
            try {
                receiver->OnAnimatorIK(layer);
            } catch (const std::exception& e) {
                Log::Exception(e);
            }
            // A receiver may have destroyed this animator, after which no member may be touched.
            if (!self) return;
        }
        g->SendMessage("OnAnimatorIK", layer);
        if (!self) return;
        inIK_ = false;

        auto touch = [&](HumanBodyBones b) -> Transform* {
            size_t i = static_cast<size_t>(b);
            Transform* t = human_[i].get();
            // Saves the rotation on the first touch in a step only. A second touch, by the look-at
            // or a later layer, would otherwise save a value that IK has already changed.
            if (t && !ikTouched_[i]) {
                preIK_[i] = t->localRotation();
                ikTouched_[i] = true;
            }
            return t;
        };
        // Applied before the look-at, which then turns the bones on from the requested rotations.
        for (size_t i = 0; i < static_cast<size_t>(kHumanBoneCount); ++i)
            if (boneSet_[i])
                if (Transform* t = touch(static_cast<HumanBodyBones>(i)))
                    t->setLocalRotation(boneRotation_[i]);

        Transform* head = human_[static_cast<size_t>(HumanBodyBones::Head)].get();
        if (!lookAtSet_ || lookWeight_ <= 0 || !head) continue;
        auto turn = [&](HumanBodyBones which, float amount) {
            if (amount <= 0) return;
            // Read anew for each bone, as turning the chest or neck may have carried the head
            // along; the next bone then works on the angle that is left.
            Vector3 forward = head->rotation() * headForward_;
            Vector3 to = lookAt_ - head->position();
            // A target practically at the head gives no direction to turn to.
            if (Vec3::SqrMagnitude(to) < 1e-10f) return;
            Quaternion full = Quat::FromToRotation(forward, to);
            float angle = Quat::Angle(Quat::Identity(), full);
            // A clamp of 0 allows the full 180 degrees and 1 allows none. At 0.5 the limit is 90,
            // so a target 120 degrees away is slerped by 0.75, to 90 degrees.
            float limit = (1 - lookClamp_) * 180.0f;
            if (angle > limit && angle > 0) full = Quat::Slerp(Quat::Identity(), full, limit / angle);
            if (Transform* bone = touch(which))
                bone->setRotation(Quat::Slerp(Quat::Identity(), full, amount) * bone->rotation());
        };
        // The head goes last and with its full weight, to close what the others leave. With weight
        // and head weight 1, no body weight and a target 40 degrees off, the neck turns 20 and, if
        // it carries the head, the head turns the other 20.
        turn(HumanBodyBones::Chest, lookWeight_ * lookBody_ * 0.5f);
        turn(HumanBodyBones::Neck, lookWeight_ * lookHead_ * 0.5f);
        turn(HumanBodyBones::Head, lookWeight_ * lookHead_);
    }
    inIK_ = false;
}

void Animator::deliverEvents() {
    if (events_.empty()) return;
    auto keep = controller_;  // a handler may swap the controller; its events stay valid
    Ref<Animator> self(this);
    std::vector<PendingEvent> due;
    // Moved out of the member first, so a handler that steps the animator again cannot change the
    // list being walked.
    due.swap(events_);
    GameObject* g = gameObject();
    for (const PendingEvent& p : due) {
        const AnimationEvent& e = *p.event;
        switch (e.arg) {
            case AnimationEvent::Arg::None: g->SendMessage(e.functionName); break;
            case AnimationEvent::Arg::Float: g->SendMessage(e.functionName, e.floatParameter); break;
            case AnimationEvent::Arg::Int: g->SendMessage(e.functionName, e.intParameter); break;
            case AnimationEvent::Arg::String: g->SendMessage(e.functionName, e.stringParameter); break;
        }
        // The step's remaining events are dropped once a handler disables or destroys the
        // animator.
        if (!self || !isActiveAndEnabled()) return;
    }
    due.clear();
    events_.swap(due);  // keeps the capacity: no allocation per frame
}

}  // namespace engine
