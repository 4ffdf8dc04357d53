/*
 * Checks Animator playback against small clips whose results can be worked out by hand: sampling,
 * events, fades, blend trees, parameters, root motion, speed and the IK pass. The usual pattern is
 * to choose a state, advance by a known time with step(), then compare a bone's local pose, the
 * state info or the journal. Tests step, if only by zero, before they read a pose. One test runs
 * whole world frames instead, because the time scale and the enabled flag matter there.
 */
#include "AnimFixture.h"

#include "engine/core/Log.h"

#include <cmath>

namespace engine::test {
namespace {

// Slack for float rounding. Checks on angles and on distances summed over many steps use wider
// limits of their own.
constexpr float kEps = 1e-4f;

// Attack.clip moves spine_01 from z 0 to 0.5 over its looping 1 s.
TEST_F(AnimTest, SamplesClipAndWrapsLoop) {
    struct Case {
        float elapsed;
        float z;
    };
    for (Case c : {Case{0.0f, 0.0f}, {0.5f, 0.25f}, {0.75f, 0.375f}, {1.25f, 0.125f}, {3.5f, 0.25f}}) {
        // Play starts the state again from 0, so the cases do not add up. At 1.25 s the loop is
        // 0.25 s into its second pass, which gives z 0.25 * 0.5 = 0.125; 3.5 s lands in mid-pass,
        // at 0.25.
        animator->Play("Attack");
        step(0);  // the pose at the state's start
        if (c.elapsed > 0) step(c.elapsed);
        EXPECT_NEAR(spine().z, c.z, kEps) << "after " << c.elapsed << " s";
    }
}

TEST_F(AnimTest, NonLoopingClipHoldsItsEnd) {
    animator->Play("Hit Blend Tree");
    // normalizedTime counts passes and is neither wrapped nor clamped: five steps of 0.5 s over a
    // 1 s clip read 2.5 even though the clip does not loop.
    step(0.5f, 5);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.5f, kEps);
}

// The attack event sits at 0.5 s of a 1 s loop: once per pass whatever the step.
TEST_F(AnimTest, EventFiresOncePerPass) {
    struct Case {
        float dt;
        int steps;
        int expected;
    };
    // Four steps of 0.7 s reach 2.8 s and cross 0.5, 1.5 and 2.5, so three events fire. A single
    // step of 2.25 s crosses two of them and must fire both. A step that ends exactly on 0.5
    // counts the event, one that stops at 0.49 does not.
    for (Case c : {Case{0.1f, 30, 3}, Case{0.25f, 4, 1}, Case{0.7f, 4, 3}, Case{2.25f, 1, 2},
                   Case{0.5f, 1, 1}, Case{0.49f, 1, 0}}) {
        Journal().clear();
        animator->Play("Attack");
        step(c.dt, c.steps);
        EXPECT_EQ(CountOf("OnActorAttack"), c.expected) << c.steps << " steps of " << c.dt;
    }
}

// Events at 0 and near the end of a loop: the wrap fires the end of one pass then the start of
// the next, in that order, and the start fires on entry.
TEST_F(AnimTest, EventsAtLoopWrapFireInOrder) {
    animator->Play("Loop");
    step(0.3f, 4);  // 0 -> 1.2
    std::vector<std::string> want = {"OnLoopStart", "OnLoopEnd", "OnLoopStart"};
    std::vector<std::string> got;
    // The IK pass writes its own entries into the same journal, so they are filtered out before
    // the order is compared.
    for (const auto& e : Journal())
        if (e.starts_with("OnLoop")) got.push_back(e);
    EXPECT_EQ(got, want);
}

TEST_F(AnimTest, EventsCarryArgumentsAndReachOnlyTheAnimatorsObject) {
    // Entries carry no sender, so a second probe that heard the events would show up as a count of
    // 2.
    bone("head")->gameObject()->AddComponent<AnimProbe>();  // must hear nothing
    animator->Play("Entry");
    // Two steps of 0.6 s go past the end of the 1 s clip, so its events are all due.
    step(0.6f, 2);
    EXPECT_EQ(CountOf("OnEntered:go"), 1);
    EXPECT_EQ(CountOf("OnFinished:7"), 1);  // the probe on the head bone got nothing
}

// Cross-fade lengths are fractions of the destination: Idle is 1 s, Long 2 s.
TEST_F(AnimTest, CrossFadeLastsAFractionOfTheDestination) {
    struct Case {
        const char* from;
        const char* to;
        float fraction;
        float seconds;
    };
    for (Case c : {Case{"Idle", "Long", 0.25f, 0.5f}, Case{"Long", "Idle", 0.25f, 0.25f},
                   Case{"Idle", "Long", 0.5f, 1.0f}}) {
        animator->Play(c.from);
        step(0.1f);
        animator->CrossFade(c.to, c.fraction);
        ASSERT_TRUE(animator->IsInTransition(0));
        // Brackets the end of the fade. Idle to Long at 0.25 takes 0.25 * 2 s = 0.5 s, so the
        // checks fall at 0.25 s, 0.499 s and 0.501 s: still fading twice, then done.
        step(c.seconds * 0.5f);
        EXPECT_TRUE(animator->IsInTransition(0)) << c.from << " -> " << c.to;
        EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).name, c.to);
        step(c.seconds * 0.5f - 0.001f);
        EXPECT_TRUE(animator->IsInTransition(0)) << c.from << " -> " << c.to;
        step(0.002f);
        EXPECT_FALSE(animator->IsInTransition(0)) << c.from << " -> " << c.to;
        EXPECT_EQ(state(), c.to);
    }
}

TEST_F(AnimTest, CrossFadeBlendsThePose) {
    animator->Play("Idle");  // spine_01 x 0
    step(0.1f);
    animator->CrossFade("Long", 0.25f);  // to x 1 over 0.5 s
    // Half of the 0.5 s fade has passed, so both poses weigh 0.5 and x is 0.5 * 0 + 0.5 * 1.
    step(0.25f);
    EXPECT_NEAR(spine().x, 0.5f, kEps);
    step(0.25f);
    EXPECT_NEAR(spine().x, 1.0f, kEps);
}

TEST_F(AnimTest, CrossFadeToThePlayingStateRestartsIt) {
    animator->Play("Attack");
    step(0.6f);  // past its event
    Journal().clear();
    // Source and destination are the same state here. The playing pass stands at 0.6, while the
    // new one begins at the 0 given as the last argument, so the two need separate clocks.
    animator->CrossFade("Attack", 0.1f, 0, 0.0f);
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).name, "Attack");
    EXPECT_NEAR(animator->GetNextAnimatorStateInfo(0).normalizedTime, 0.0f, kEps);
    // The fade takes 0.1 of a 1 s clip, so this step completes it. The new pass keeps the 0.1 s it
    // played during the fade instead of starting over when it becomes current.
    step(0.1f);
    EXPECT_EQ(state(), "Attack");
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, kEps);
    step(0.45f);  // the restarted pass reaches 0.55: its event fires again, once
    EXPECT_EQ(CountOf("OnActorAttack"), 1);

    animator->Play("Attack", 0, 1.0f);  // Play at the end
    // State info follows Play at once, with no step in between.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f, kEps);
}

TEST_F(AnimTest, UnknownStateChangesNothing) {
    struct Case {
        bool warnings;
        int expected;
    };
    for (Case c : {Case{true, 2}, Case{false, 0}}) {
        animator->logWarnings = c.warnings;
        animator->Play("Long");
        step(0.2f);
        LogCapture log;
        // Each of the two calls logs one warning, or none when warnings are off. Long lasts 2 s,
        // so the 0.2 s already played is 0.1 normalized; a refused call must leave that time alone
        // as well as the state.
        animator->CrossFade("Applause", 0.25f);
        animator->Play("Nope", 0);
        EXPECT_EQ(log.count(LogLevel::Warning), c.expected);
        EXPECT_EQ(state(), "Long");
        EXPECT_FALSE(animator->IsInTransition(0));
        EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, kEps);
    }
}

// HitLeft puts spine_01 at x -1 and yaws spine_02 by -60; HitRight +1 and +60.
TEST_F(AnimTest, BlendTreeWeighsTheTwoNearestChildren) {
    struct Case {
        float hitDir;
        float x;
        float yaw;
    };
    // The expected values put HitLeft at -180 and HitRight at 180. HitDir 90 lies three quarters
    // of the way across, so the weights are 0.25 and 0.75: x is -0.25 + 0.75 = 0.5 and yaw is -15
    // + 45 = 30. A value of 400 is beyond the last child and gives HitRight alone.
    for (Case c :
         {Case{0, 0, 0}, Case{90, 0.5f, 30}, Case{-90, -0.5f, -30}, Case{-180, -1, -60}, Case{400, 1, 60}}) {
        animator->SetFloat("HitDir", c.hitDir);
        animator->Play("Hit Blend Tree");
        step(0.1f);
        EXPECT_NEAR(spine().x, c.x, kEps) << "HitDir " << c.hitDir;
        // Turning the forward axis by the bone's rotation and taking atan2 of x over z gives the
        // yaw, positive to the right; 57.29578 converts radians to degrees.
        Vector3 fwd = bone("spine_02")->localRotation() * Vector3(0, 0, 1);
        // Rotations blend as a normalised sum, a little off a slerp between the two.
        EXPECT_NEAR(std::atan2(fwd.x, fwd.z) * 57.29578f, c.yaw, 2.5f) << "HitDir " << c.hitDir;
    }
}

// Attack animates spine_01 only: the yaw the hit left on spine_02 goes back to the bind pose.
TEST_F(AnimTest, BonesTheNewStateLeavesAloneReturnToTheBindPose) {
    animator->SetFloat("HitDir", 180);
    animator->Play("Hit Blend Tree");
    step(0.1f);
    // Makes sure there is a real turn to undo, about 60 degrees from HitRight alone. Without it
    // the later return to zero would prove nothing.
    ASSERT_GT(Quat::Angle(bone("spine_02")->localRotation(), Quat::Identity()), 50.0f);
    // The fade lasts 0.2 of Attack's 1 s. Halfway through, the bind pose stands in for the missing
    // curve at half weight and the 60 degrees read 30. The last 0.15 s runs past the end of the
    // fade.
    animator->CrossFade("Attack", 0.2f);
    step(0.1f);  // halfway
    EXPECT_NEAR(Quat::Angle(bone("spine_02")->localRotation(), Quat::Identity()), 30.0f, 1.0f);
    step(0.15f);
    EXPECT_NEAR(Quat::Angle(bone("spine_02")->localRotation(), Quat::Identity()), 0.0f, 0.01f);
}

TEST_F(AnimTest, ParametersDriveTransitions) {
    EXPECT_EQ(animator->parameterCount(), 4);
    EXPECT_FLOAT_EQ(animator->GetFloat("animSpeed"), 1.0f);  // its default
    step(0.1f);
    EXPECT_EQ(state(), "Idle");
    // One step of 0.1 s is enough both to notice the bool and to finish the move, so state()
    // already names the destination.
    animator->SetBool("isRunning", true);
    step(0.1f);
    EXPECT_EQ(state(), "Run");
    animator->SetBool("isRunning", false);
    step(0.1f);
    EXPECT_EQ(state(), "Idle");
}

TEST_F(AnimTest, ParameterOfWrongNameOrTypeIsRefused) {
    LogCapture log;
    // isRunning exists but is a bool, and missing does not exist at all. Each call warns once and
    // writes nothing, while the GetBool below uses the right type and adds no warning.
    animator->SetFloat("isRunning", 1.0f);
    animator->SetBool("missing", true);
    EXPECT_FALSE(animator->GetBool("isRunning"));
    EXPECT_EQ(log.count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.contains("missing"));
}

TEST_F(AnimTest, TriggerIsConsumedOnce) {
    animator->SetTrigger("Attack");
    // A pending trigger reads as true through GetBool until the transition that uses it clears it.
    EXPECT_TRUE(animator->GetBool("Attack"));
    step(0.1f);
    EXPECT_EQ(state(), "Attack");
    EXPECT_FALSE(animator->GetBool("Attack"));
    // Returns to Idle with the trigger spent. If it were still set, the next step would leave for
    // Attack again.
    animator->Play("Idle");
    step(0.1f);
    EXPECT_EQ(state(), "Idle");

    animator->SetTrigger("Attack");
    // Takes the trigger back before a step has looked at it, so no transition follows.
    animator->ResetTrigger("Attack");
    step(0.1f);
    EXPECT_EQ(state(), "Idle");
}

// Entry leaves for Idle at its exit time 1 (it does not loop).
TEST_F(AnimTest, ExitTimeTransition) {
    animator->Play("Entry");
    step(0.5f);
    EXPECT_EQ(state(), "Entry");
    // Comes to 0.95 s, just short of the exit time; the next step reaches 1.05 s and goes past it.
    // Exit times are normalized, which equals seconds here because Entry's clip lasts 1 s.
    step(0.45f);
    EXPECT_EQ(state(), "Entry");
    step(0.1f);
    EXPECT_EQ(state(), "Idle");
}

// WalkForward travels 1.5 m along the character's forward per 1 s loop.
TEST_F(AnimTest, RootMotionMovesTheAnimatorsObject) {
    struct Case {
        bool apply;
        float yaw;
        float seconds;
        Vector3 expected;
    };
    // In 2.5 s the clip wraps twice, and the distance must add up to 2.5 * 1.5 = 3.75 instead of
    // snapping back at each wrap. At yaw 90 the character's forward is world +x, so the same
    // travel shows in x. With applyRootMotion off the object stays where it was put.
    for (Case c : {Case{true, 0, 0.5f, {0, 0, 0.75f}}, Case{true, 0, 2.5f, {0, 0, 3.75f}},
                   Case{true, 90, 1.0f, {1.5f, 0, 0}}, Case{false, 0, 1.0f, {0, 0, 0}}}) {
        // The previous case has moved the object, so each one starts again from the origin.
        model->transform()->setPosition({0, 0, 0});
        model->transform()->setRotation(Quat::Euler(0, c.yaw, 0));
        animator->applyRootMotion = c.apply;
        animator->Play("Walk");
        // 0.25 and the case times are exact in binary, so the cast drops no step: 2.5 / 0.25 is
        // 10.
        step(0.25f, static_cast<int>(c.seconds / 0.25f));
        Vector3 p = animator->rootPosition();
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f) << c.seconds << " s, yaw " << c.yaw;
        EXPECT_NEAR(p.z, c.expected.z, 1e-3f) << c.seconds << " s, yaw " << c.yaw;
        // The body position is the hips' place in the world, whether or not root motion is
        // applied.
        EXPECT_NEAR(Vec3::Distance(animator->bodyPosition(), bone("hips")->position()), 0.0f, kEps);
    }
}

TEST_F(AnimTest, SpeedAndTheAnimSpeedParameterScaleTime) {
    struct Case {
        const char* state;
        float speed;
        float animSpeed;
        float normalized;
    };
    // Long (2 s) follows animSpeed; Attack (1 s) does not.
    for (Case c : {Case{"Attack", 2, 1, 0.5f}, Case{"Attack", 1, 0.5f, 0.25f}, Case{"Long", 1, 0.5f, 0.0625f},
                   Case{"Long", 2, 2, 0.5f}, Case{"Long", 0, 1, 0}}) {
        // The expected time is 0.25 s times the speed, times animSpeed for Long only, divided by
        // the clip's length. Long at speed 2 and animSpeed 2 gives 0.25 * 2 * 2 / 2 = 0.5. Speed 0
        // holds the state at its start.
        animator->setSpeed(c.speed);
        animator->SetFloat("animSpeed", c.animSpeed);
        animator->Play(c.state);
        step(0.25f);
        EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, c.normalized, kEps)
            << c.state << " speed " << c.speed << " animSpeed " << c.animSpeed;
    }
}

TEST_F(AnimTest, FramesFollowTheTimeScaleAndTheEnabledFlag) {
    animator->Play("Attack");
    // Goes through a whole world frame, so the animator gets its time from the engine clock and
    // not from the test.
    frame(0.25);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, kEps);
    Time::setTimeScale(0.5f);
    // At half time scale the frame adds only 0.125 s, which brings 0.25 to 0.375.
    frame(0.25);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.375f, kEps);
    Time::setTimeScale(1.0f);
    animator->setEnabled(false);
    Vector3 frozen = spine();
    frames(3, 0.25);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.375f, kEps);
    EXPECT_EQ(spine(), frozen);
    // One IK pass for each of the two frames so far; the three frames spent disabled add none.
    EXPECT_EQ(CountOf("ik:0"), 2);
    animator->setEnabled(true);
    // Carries on from the frozen 0.375 to 0.625 and crosses the event at 0.5 for the first time.
    frame(0.25);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.625f, kEps);
    EXPECT_EQ(CountOf("OnActorAttack"), 1);
}

// The IK pass sees this frame's pose, runs before the events, and its chest turn lasts one frame.
TEST_F(AnimTest, IKPassRunsAfterThePoseAndBeforeEvents) {
    probe->turnChest = true;
    probe->chest = Quat::Euler(0, 40, 0);
    animator->Play("Attack");
    // Lands exactly on the event, so the IK pass and the event belong to the same step and their
    // order can be read from the journal. The spine height the probe saw, 0.25, comes from this
    // step's pose and not from the one before it.
    step(0.5f);
    EXPECT_NEAR(probe->seenSpine.z, 0.25f, kEps);
    ASSERT_EQ(Journal().size(), 2u);
    EXPECT_EQ(Journal()[0], "ik:0");
    EXPECT_EQ(Journal()[1], "OnActorAttack");
    Transform* chest = animator->GetBoneTransform(HumanBodyBones::Chest);
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->gameObject()->name(), "spine_02");
    EXPECT_NEAR(Quat::Angle(chest->localRotation(), probe->chest), 0.0f, 0.01f);
    // The setter gives an absolute local rotation on top of a freshly sampled pose, so a second
    // pass yields 40 degrees again and not 80.
    step(0.1f);  // still turned, not turned twice
    EXPECT_NEAR(Quat::Angle(chest->localRotation(), probe->chest), 0.0f, 0.01f);
    probe->turnChest = false;
    // Attack has no curve for spine_02, so without the probe's turn the bone falls back to its
    // bind pose, which is the identity.
    step(0.1f);
    EXPECT_NEAR(Quat::Angle(chest->localRotation(), Quat::Identity()), 0.0f, 0.01f);
}

TEST_F(AnimTest, LookAtTurnsTheHeadTowardsTheTarget) {
    Transform* head = animator->GetBoneTransform(HumanBodyBones::Head);
    probe->look = true;
    // The offset has no height, so the expected turn is pure yaw.
    probe->lookAt = head->position() + Vector3(5, 0, 5);  // 45 degrees to the right
    animator->Play("Idle");
    step(0.1f);
    Vector3 f = head->forward();
    EXPECT_NEAR(std::atan2(f.x, f.z) * 57.29578f, 45.0f, 0.5f);
}

TEST_F(AnimTest, LookAtOutsideTheIKPassIsRefused) {
    LogCapture log;
    // Neither call comes from within OnAnimatorIK, so each logs a warning and is dropped. The step
    // that follows shows that the chest turn was not kept for the next pass either.
    animator->SetLookAtWeight(1);
    animator->SetBoneLocalRotation(HumanBodyBones::Chest, Quat::Euler(0, 30, 0));
    step(0.1f);
    EXPECT_EQ(log.count(LogLevel::Warning), 2);
    EXPECT_NEAR(Quat::Angle(bone("spine_02")->localRotation(), Quat::Identity()), 0.0f, 0.01f);
}

TEST_F(AnimTest, ClipListHasNamesAndLengths) {
    const auto& clips = animator->runtimeAnimatorController().animationClips();
    std::vector<std::pair<std::string, float>> got;
    for (const auto& c : clips) got.emplace_back(c->name(), c->length());
    // These are clip names and not state names: the state Walk plays WalkForward. The comparison
    // fixes the order as well as the contents.
    std::vector<std::pair<std::string, float>> want = {{"PoseA", 1},   {"PoseB", 2},       {"Attack", 1},
                                                       {"Entry", 1},   {"WalkForward", 1}, {"LoopEnds", 1},
                                                       {"HitLeft", 1}, {"HitRight", 1}};
    EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace engine::test
