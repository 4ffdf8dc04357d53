/*
 * Base for the animation tests. SetUp points Resources at the test data, registers the types and
 * the probe's messages, then builds the model, its bones, the animator and the probe; tests drive
 * the result through step(). Messages and IK calls end up as strings in one shared journal, which
 * SetUp clears so that each test starts with an empty record. TearDown puts the normal asset root
 * back.
 */
#pragma once
// A humanoid built from the test rig with an Animator playing the test controller, stepped by
// hand, and a probe that records the messages and IK calls the animator sends.

#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/IKReceiver.h"
#include "engine/anim/Rig.h"
#include "engine/core/Transform.h"
#include "engine/core/Resources.h"
#include "engine/scene/Reflect.h"
#include "support/WorldTest.h"

#include <string>
#include <vector>

namespace engine::test {

// What happened, in order: "OnActorAttack", "OnEntered:go", "ik:0", ...
inline std::vector<std::string>& Journal() {
    // A local static of an inline function is one object for all source files that include this
    // header, so probes and tests share the same list.
    static std::vector<std::string> journal;
    return journal;
}

// Hears the animator in two ways: clip events arrive through the reflected message names, the IK
// pass through the IKReceiver interface. Entries do not say which probe wrote them.
class AnimProbe : public Behaviour, public IKReceiver {
public:
    void OnActorAttack() { Journal().push_back("OnActorAttack"); }
    void OnLoopStart() { Journal().push_back("OnLoopStart"); }
    void OnLoopEnd() { Journal().push_back("OnLoopEnd"); }
    void OnEntered(std::string s) { Journal().push_back("OnEntered:" + s); }
    void OnFinished(int v) { Journal().push_back("OnFinished:" + std::to_string(v)); }

    // Set by a test: what the IK pass does.
    bool turnChest = false;
    Quaternion chest = Quat::Identity();
    bool look = false;
    Vector3 lookAt{0, 0, 0};
    Vector3 seenSpine{0, 0, 0};  // spine_01's local position when the IK pass ran

    // Writes its entry before it does anything else, so the journal shows where the pass falls
    // among the events. The bone and look-at setters are called from here because the animator
    // refuses them outside its IK pass.
    void OnAnimatorIK(int layer) override {
        Journal().push_back("ik:" + std::to_string(layer));
        auto* a = GetComponent<Animator>();
        if (Transform* spine = a->GetBoneTransform(HumanBodyBones::Spine)) seenSpine = spine->localPosition();
        if (turnChest) a->SetBoneLocalRotation(HumanBodyBones::Chest, chest);
        if (look) {
            a->SetLookAtWeight(1.0f, 0.0f, 1.0f, 0.0f, 0.0f);
            a->SetLookAtPosition(lookAt);
        }
    }
};

// Compares whole entries: "OnEntered" does not count "OnEntered:go".
inline int CountOf(const std::string& entry) {
    int n = 0;
    for (const auto& e : Journal()) n += e == entry;
    return n;
}

// Depth-first search below root. Root itself is not tested, the first match in child order wins,
// and null means no match.
inline Transform* FindBone(Transform* root, std::string_view name) {
    for (int i = 0; i < root->childCount(); ++i) {
        Transform* c = root->GetChild(i);
        if (c->gameObject()->name() == name) return c;
        if (Transform* t = FindBone(c, name)) return t;
    }
    return nullptr;
}

class AnimTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Resources::setRoot(SNIPER_TEST_DATA_DIR "/assets");
        RegisterAnimTypes();
        Reflect<AnimProbe, Behaviour>("AnimProbe")
            .message("OnActorAttack", &AnimProbe::OnActorAttack)
            .message("OnLoopStart", &AnimProbe::OnLoopStart)
            .message("OnLoopEnd", &AnimProbe::OnLoopEnd)
            .message("OnEntered", &AnimProbe::OnEntered)
            .message("OnFinished", &AnimProbe::OnFinished);
        Journal().clear();
        model = GameObject::Create("model");
        // The bones come first, so they exist when the controller's clips are bound to them by
        // name.
        Rig::Load("humanoid")->Build(model->transform());
        animator = model->AddComponent<Animator>();
        animator->setControllerName("TestActor");
        probe = model->AddComponent<AnimProbe>();
    }
    void TearDown() override {
        WorldTest::TearDown();
        Resources::setRoot(SNIPER_ASSETS_DIR);
    }

    Transform* bone(std::string_view name) const { return FindBone(model->transform(), name); }
    // Uses the lookup's result unchecked, so the rig must have a bone called spine_01.
    Vector3 spine() const { return bone("spine_01")->localPosition(); }
    std::string state() const { return animator->GetCurrentAnimatorStateInfo(0).name; }
    // Makes n separate advances of dt, not one of n * dt; the event tests depend on the
    // difference.
    void step(float dt, int n = 1) {
        for (int i = 0; i < n; ++i) animator->Advance(dt);
    }

    GameObject* model = nullptr;
    Animator* animator = nullptr;
    AnimProbe* probe = nullptr;
};

}  // namespace engine::test
