#pragma once
// Animator: plays a RuntimeAnimatorController on the bones below its object (found by name on
// first use, or after Rebind()). Stepped by AnimationSystem after Update and before LateUpdate,
// by Time::deltaTime x speed, so the time scale slows and freezes it. Each step, per layer:
// transitions, time, the pose (written only to bones the controller's clips animate; on the
// base layer a bone the playing clips leave alone returns to its bind pose), root
// motion onto this object's own Transform while applyRootMotion is set, the IK pass, then the
// animation events that playback passed.
//
// Cross-fade lengths are normalised by the DESTINATION state's length: CrossFade("Run", 0.25)
// into a 2 s state blends for 0.5 s (controller transitions use the same rule). A cross-fade or
// play to the state already playing restarts it at the given normalised time.
//
// Events fire once each time playback passes their time, including an event at the very time a
// state is entered (time 0 on a fresh start), and again on every loop. During a cross-fade both
// states fire their events; in a blend tree only the heaviest child's clip does. Each event goes
// to every component of this object as GameObject::SendMessage(function[, argument]); nobody
// answering is fine. State behaviours (StateMachineBehaviour.h) hear of states entered and left
// after the events of the step.
//
// Disabling the animator freezes the pose and stops time, root motion, events and the IK pass;
// enabling resumes where it stopped. A missing state, layer or parameter is a no-op with a
// warning (silenced by logWarnings = false).

#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/HumanBodyBones.h"
#include "engine/anim/RuntimeAnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <array>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Transform;

class Animator : public Behaviour {
public:
    Animator();
    ~Animator() override;

    // --- controller ---
    // Null stops playback (the pose stays).
    void setController(std::shared_ptr<const RuntimeAnimatorController> controller);
    // "controller:Zombie" or "Zombie" (anim/Zombie.controller.json); empty for none. Throws
    // ContentError for a broken or missing controller.
    void setControllerName(std::string_view name);
    const std::string& controllerName() const { return controllerName_; }
    bool hasController() const { return controller_ != nullptr; }
    // Requires hasController().
    const RuntimeAnimatorController& runtimeAnimatorController() const { return *controller_; }
    const std::shared_ptr<const RuntimeAnimatorController>& runtimeAnimatorControllerPtr() const {
        return controller_;
    }
    int layerCount() const;

    bool applyRootMotion = false;
    bool logWarnings = true;
    float speed() const { return speed_; }
    void setSpeed(float s) { speed_ = s; }

    // --- playback ---
    // normalizedTime defaults to the state's start.
    void Play(std::string_view state, int layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    void CrossFade(std::string_view state, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = 0.0f);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The destination of a running cross-fade (empty name when none).
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;

    // --- parameters ---
    int parameterCount() const;
    void SetFloat(std::string_view name, float value);
    void SetInt(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInt(std::string_view name) const;
    bool GetBool(std::string_view name) const;

    // --- bones ---
    Transform* GetBoneTransform(HumanBodyBones bone);
    // The world position of this object, which root motion moves.
    Vector3 rootPosition() const;
    // World position of the hips (this object's when there are none).
    Vector3 bodyPosition();
    // Finds bones again (after the hierarchy below changed).
    void Rebind();

    // --- IK, only inside OnAnimatorIK ---
    // weight overall; bodyWeight turns the chest, headWeight the neck and head; clampWeight 0
    // lets the head turn freely, 1 not at all (0.5: up to 90 degrees).
    void SetLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f,
                         float eyesWeight = 0.0f, float clampWeight = 0.5f);
    void SetLookAtPosition(const Vector3& worldPosition);
    void SetBoneLocalRotation(HumanBodyBones bone, const Quaternion& rotation);

    // One step of `deltaTime` seconds of game time (speed applies on top). AnimationSystem calls
    // it; tests and tools may too. Does nothing while disabled.
    void Advance(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Playback {
        int state = -1;
        double time = 0;    // normalised, counts up past 1
        bool fresh = true;  // its entry time has not been passed yet (events at it still due)
    };
    struct LayerRuntime {
        Playback current, next;
        float fadeElapsed = 0, fadeDuration = 0;  // seconds; a fade runs while next.state >= 0
    };
    struct Channel {  // one cache line
        Ref<Transform> bone;
        Vector4 rest{0, 0, 0, 0};
        Vector4 pose{0, 0, 0, 0};
        Vector4 acc{0, 0, 0, 0};
        float covered = 0;
        uint8_t property = 0;  // ClipProperty
        bool written = false;
    };
    struct Sample {
        int clip;
        float clipTime;
        float weight;
    };
    struct PendingEvent {
        const AnimationEvent* event;
    };
    struct PendingState {
        int layer;
        int state;
        bool enter;
    };

    void bind();
    void resetLayers();
    int findLayer(std::string_view state, int layer, int& stateIndex, const char* what) const;
    float stateLength(const AnimatorState& s) const;
    float stateSpeed(const AnimatorState& s) const;
    void blendWeights(const AnimatorState& s, float& w0, int& i0, int& i1) const;
    AnimatorStateInfo infoOf(int layer, const Playback& p) const;
    void startFade(LayerRuntime& rt, int layer, int state, float normalizedDuration, float offset);
    void checkTransitions(int layer, double previous);
    bool conditionsHold(const AnimatorTransition& t);
    void advancePlayback(int layer, Playback& p, float dt, float weight, bool withEvents);
    void collectSamples(int layer, const Playback& p, float weight);
    void collectEvents(const AnimatorState& s, const Playback& p, double from, double to, bool inclusive);
    void addRootMotion(const AnimatorState& s, double from, double to, float weight);
    void evaluatePose();
    void runIK();
    void deliverEvents();
    void deliverStateHooks();
    bool warn() const { return logWarnings; }

    std::shared_ptr<const RuntimeAnimatorController> controller_;
    std::string controllerName_;
    float speed_ = 1;

    std::vector<LayerRuntime> layers_;
    std::vector<float> floats_;  // per parameter: float value, or int / bool as a number
    bool bound_ = false;
    std::vector<Channel> channels_;
    std::vector<std::vector<int>> clipChannels_;  // per controller clip, per curve
    std::array<Ref<Transform>, kHumanBoneCount> human_{};
    std::vector<Sample> samples_;
    std::vector<PendingEvent> events_;
    std::vector<PendingState> stateHooks_;
    std::vector<int> playing_;  // per layer: the current and fade-target states of the last step
    Vector3 rootDelta_{0, 0, 0};
    Quaternion rootTurn_ = Quat::Identity();

    // IK requests of the current pass, and the bones the last pass changed (put back before the
    // next pose so IK never accumulates on bones no clip animates).
    bool inIK_ = false;
    float lookWeight_ = 0, lookBody_ = 0, lookHead_ = 1, lookClamp_ = 0.5f;
    Vector3 lookAt_{0, 0, 0};
    bool lookAtSet_ = false;
    std::array<bool, kHumanBoneCount> boneSet_{};
    std::array<Quaternion, kHumanBoneCount> boneRotation_{};
    std::array<bool, kHumanBoneCount> ikTouched_{};
    std::array<Quaternion, kHumanBoneCount> preIK_{};
    Vector3 headForward_{0, 0, 1};  // the head's forward in its own frame, from the bind pose
};

}  // namespace engine
