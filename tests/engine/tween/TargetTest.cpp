// Tweens on scene objects, run through the World's frame.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace engine {
namespace {

// Runs whatever the test gives it in Update and LateUpdate.
class Hooks : public Behaviour {
public:
    std::function<void()> update, late;
    void Update() override {
        // Calling an empty std::function throws, so a hook the test did not set is skipped.
        if (update) update();
    }
    void LateUpdate() override {
        if (late) late();
    }
};

// Stands in for a camera component: a target distinct from its object's transform.
class FieldOfView : public Behaviour {
public:
    float fov = 60;
};

class TargetTest : public ::testing::Test {
protected:
    // All tests share one World, so it is emptied before the tween system is installed and once
    // more afterwards. The reset also ends tweens that are still running.
    void SetUp() override {
        World::instance().reset();
        TweenSystem::install();
    }
    void TearDown() override { World::instance().reset(); }

    // Runs whole World frames, including the components' Update and LateUpdate and the destruction
    // of objects. step() below advances the Normal tweens alone, for tests that need none of that.
    static void frame(int n = 1) {
        for (int i = 0; i < n; ++i) World::instance().RunFrame(1.0 / 60);
    }
    static void step(double dt) { TweenSystem::instance().update(UpdateType::Normal, dt, dt); }
};

// Targets are matched by exact pointer: the object, its transform and its component are three
// different targets, even though they belong together.
TEST_F(TargetTest, KillByTargetKillsExactlyThatTargetsTweens) {
    GameObject* camera = GameObject::Create("Camera");
    auto* fov = camera->AddComponent<FieldOfView>();
    // The system cannot tell from the lambdas what they write to, so SetTarget names the
    // component.
    TweenHandle zoom =
        Tween::To([fov] { return fov->fov; }, [fov](float v) { fov->fov = v; }, 30, 1).SetTarget(fov);
    TweenHandle move = DOMove(camera->transform(), {0, 0, 10}, 1);
    TweenHandle shake = DOShakePosition(camera->transform(), 1, 0.5f);
    EXPECT_TRUE(Tween::IsTweening(fov));
    EXPECT_TRUE(Tween::IsTweening(camera->transform()));
    EXPECT_FALSE(Tween::IsTweening(camera));

    // Returns how many tweens it ended: the move and the shake, but not the zoom on the component.
    EXPECT_EQ(Tween::Kill(camera->transform()), 2);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(shake.IsActive());
    EXPECT_TRUE(zoom.IsActive());
    EXPECT_FALSE(Tween::IsTweening(camera->transform()));

    // Completing puts the end value in place at once, without a step.
    EXPECT_EQ(Tween::Complete(fov), 1);
    EXPECT_EQ(fov->fov, 30);
    EXPECT_EQ(Tween::Kill(nullptr), 0);
}

struct DestroyCase {
    const char* name;
    bool immediate;
};

class TargetDestroyed : public TargetTest, public ::testing::WithParamInterface<DestroyCase> {};

// Under ASan any write through the dead transform would be reported here.
TEST_P(TargetDestroyed, EndsTheTweenBeforeItTouchesTheTarget) {
    GameObject* go = GameObject::Create("Coin");
    int completed = 0, killed = 0;
    TweenHandle move =
        DOMove(go->transform(), {5, 0, 0}, 1).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    TweenHandle shake = DOShakePosition(go->transform(), 1, 1.0f);
    TweenHandle punch = DOPunchScale(go->transform(), {1, 1, 1}, 1);
    // This tween would never end by itself, so only the destruction of its target can stop it.
    TweenHandle loop = DOScale(go->transform(), 2, 0.5f).SetLoops(kInfiniteLoops, LoopType::Yoyo);
    // Five frames are about 0.08 s, so all four tweens are still under way when the object goes.
    frame(5);
    if (GetParam().immediate)
        DestroyImmediate(go);
    else
        Destroy(go);
    // The deferred Destroy takes effect at the end of a frame, so frames have to run before the
    // handles are checked.
    frame(5);
    for (TweenHandle h : {move, shake, punch, loop}) {
        EXPECT_FALSE(h.IsActive());
        EXPECT_FALSE(h.IsPlaying());
        // Using a handle whose tween has ended must do nothing. The counters are read after these
        // calls, so a second OnKill or a late OnComplete would show.
        h.Kill();
        h.Complete();
    }
    EXPECT_EQ(completed, 0);
    // Losing the target counts as a kill: OnKill runs once and OnComplete does not run.
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(Tween::TotalPlaying(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, TargetDestroyed,
                         ::testing::Values(DestroyCase{"AtFrameEnd", false},
                                           DestroyCase{"Immediately", true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(TargetTest, CompletingATweenOfADestroyedTargetOnlyKillsIt) {
    GameObject* go = GameObject::Create("Coin");
    int completed = 0;
    TweenHandle h = DOLocalMove(go->transform(), {1, 1, 1}, 1).OnComplete([&] { ++completed; });
    DestroyImmediate(go);
    // No frame has run since the destruction, so no update pass has had a chance to drop the
    // tween. Complete must not write the end value through the dead transform.
    h.Complete();
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(completed, 0);
}

// Every shake and punch, run out or killed half-way, leaves the transform as it found it.
struct OffsetCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    TweenHandle (*start)(Transform*);
};

class ShakeReturns : public TargetTest, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(ShakeReturns, ToTheExactStartPose) {
    for (bool killHalfway : {false, true}) {
        GameObject* go = GameObject::Create("Target");
        Transform* t = go->transform();
        // Most of these numbers have no exact binary form, so an error left by adding and removing
        // offsets would show in the exact comparisons below.
        t->setLocalPosition({1.3f, -2.7f, 40.1f});
        t->setLocalRotation(Quat::Euler(12, 250, -7));
        t->setLocalScale({0.7f, 1.9f, 1.1f});
        const Vector3 p = t->localPosition(), s = t->localScale();
        const Quaternion r = t->localRotation();
        TweenHandle h = GetParam().start(t);
        bool moved = false;
        // 40 steps are about 0.67 s, longer than the longest case at 0.5 s.
        for (int i = 0; i < 40; ++i) {
            step(1.0 / 60);
            // Looks at position, rotation and scale together because each case moves a different
            // one.
            moved = moved || t->localPosition() != p || t->localRotation() != r || t->localScale() != s;
            // Comes after 21 steps, at 0.35 s, while the cases that last 0.5 s are still running.
            if (killHalfway && i == 20) h.Kill();
        }
        EXPECT_TRUE(moved);
        EXPECT_FALSE(h.IsActive());
        EXPECT_EQ(t->localPosition(), p) << (killHalfway ? "killed" : "ran out");
        EXPECT_EQ(t->localRotation(), r) << (killHalfway ? "killed" : "ran out");
        EXPECT_EQ(t->localScale(), s) << (killHalfway ? "killed" : "ran out");
        DestroyImmediate(go);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ShakeReturns,
    ::testing::Values(
        OffsetCase{"ShakePosition", [](Transform* tr) { return DOShakePosition(tr, 0.5f, 1.0f, 30); }},
        OffsetCase{"ShakePositionFlat",
                   [](Transform* tr) {
                       // Takes a strength per axis; the zero keeps the shake off z.
                       return DOShakePosition(tr, 0.5f, Vector3{5, 5, 0}, 50);
                   }},
        OffsetCase{"ShakeRotation", [](Transform* tr) { return DOShakeRotation(tr, 0.5f, 15.0f); }},
        OffsetCase{"ShakeScale", [](Transform* tr) { return DOShakeScale(tr, 0.5f, 0.3f, 10, 90, false); }},
        OffsetCase{"PunchPosition",
                   [](Transform* tr) {
                       return DOPunchPosition(tr, {-5, -5, 0}, 0.5f, 1, 0.1f);
                   }},
        OffsetCase{"PunchRotation",
                   [](Transform* tr) {
                       return DOPunchRotation(tr, {0, 0, 1.2f}, 0.3f);
                   }},
        OffsetCase{"PunchScale",
                   [](Transform* tr) {
                       return DOPunchScale(tr, {0.2f, 0.2f, 0.2f}, 0.5f);
                   }}),
    [](const auto& p) { return std::string(p.param.name); });

// A routine-like writer that sets the position outright every frame, as the chase camera does,
// and stops before the shake ends.
TEST_F(TargetTest, ShakeOnTopOfAWriterThatSetsThePositionEachFrame) {
    GameObject* go = GameObject::Create("Camera");
    Transform* t = go->transform();
    auto* hooks = go->AddComponent<Hooks>();
    int frameNo = 0;
    Vector3 written{0, 0, 0};
    hooks->update = [&] {
        // The writer stops after frame 20, about 0.33 s in, while the shake goes on until 0.5 s.
        // From then on nothing overwrites the position, so the shake has to take off its own
        // previous offset each time.
        if (++frameNo > 20) return;
        written = Vector3{0, 1, 0} + Vector3{0, 0, 0.5f} * static_cast<float>(frameNo);
        t->setPosition(written);
    };
    float largestShown = 0;
    // Normal tweens have already run when LateUpdate comes, so the distance from the written
    // position is the offset shown in this frame. Frames after 20 are left out because the writer
    // no longer sets a fresh position.
    hooks->late = [&] {
        if (frameNo >= 5 && frameNo <= 20)
            largestShown = std::max(largestShown, Vec3::Magnitude(t->position() - written));
    };
    TweenHandle h = DOShakePosition(t, 0.5f, 1.5f, 10, 180, false, false);
    frame(45);
    EXPECT_FALSE(h.IsActive());
    // The whole shake shows on top of the writer's motion, not just its change since last frame.
    EXPECT_GT(largestShown, 0.75f);
    // Between two points of length 1.5 the offset cannot be longer than 1.5; the rest is room for
    // rounding.
    EXPECT_LT(largestShown, 1.5f + 1e-3f);
    // The position must be exactly what the writer set in frame 20, (0, 1, 10).
    EXPECT_EQ(t->position(), written);
}

TEST_F(TargetTest, LateTweensRunAfterLateUpdateAndNormalOnesBefore) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    auto* hooks = a->AddComponent<Hooks>();
    // One hook writes both objects, so the only difference between them is whether their tween
    // runs before or after it.
    hooks->late = [&] {
        a->transform()->setPosition({-1, 0, 0});
        b->transform()->setPosition({-1, 0, 0});
    };
    DOMoveX(a->transform(), 10, 1).SetEase(Ease::Linear);
    DOMoveX(b->transform(), 10, 1).SetEase(Ease::Linear).SetUpdate(UpdateType::Late);
    frame(30);
    EXPECT_EQ(a->transform()->position().x, -1);  // overwritten by LateUpdate
    // 30 frames are half of the linear second. From a start of 0 that gives 5, and from the -1
    // written by the hook 4.5; both are above 4.
    EXPECT_GT(b->transform()->position().x, 4.0f);
}

TEST_F(TargetTest, UnscaledTweensAdvanceWhileTimeIsStopped) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    Time::setTimeScale(0);
    DOMoveY(a->transform(), 6, 0.5f).SetEase(Ease::Linear).SetUpdate(UpdateType::Normal, true);
    DOMoveY(b->transform(), 6, 0.5f).SetEase(Ease::Linear);
    // 15 frames are 0.25 s, half the duration, so the unscaled tween reaches 3 while the scaled
    // one has not moved.
    frame(15);
    EXPECT_NEAR(a->transform()->position().y, 3.0f, 1e-4f);
    EXPECT_EQ(b->transform()->position().y, 0);
    Time::setTimeScale(1);
    // With time running again, the second tween starts its way from 0 and reaches the half-way
    // value after the same 15 frames.
    frame(15);
    EXPECT_NEAR(b->transform()->position().y, 3.0f, 1e-4f);
}

TEST_F(TargetTest, AxisTweensLeaveTheOtherAxesToOthers) {
    GameObject* go = GameObject::Create("A");
    Transform* t = go->transform();
    // Both tweens write the same position vector. Each has to keep the current values of the other
    // axes, or the one that runs last would undo the other.
    DOLocalMoveX(t, 4, 1).SetEase(Ease::Linear);
    DOLocalMoveY(t, -4, 1).SetEase(Ease::Linear);
    step(0.5);
    EXPECT_EQ(t->localPosition(), Vector3(2, -2, 0));
}

TEST_F(TargetTest, ShortcutsReachTheirEndValues) {
    GameObject* parent = GameObject::Create("Parent");
    // The offset parent tells world space from local space: to stand at world x = 1, the child
    // needs a local x of -9.
    parent->transform()->setPosition({10, 0, 0});
    GameObject* go = GameObject::Create("Child");
    Transform* t = go->transform();
    t->SetParent(parent->transform(), false);
    DOMove(t, {1, 2, 3}, 0.5f);
    DORotate(t, {0, 90, 0}, 0.5f);
    DOScale(t, 3, 0.5f);
    // One step of twice the duration must land on the end values and not run beyond them.
    step(1);
    EXPECT_NEAR(Vec3::Distance(t->position(), {1, 2, 3}), 0.0f, 1e-5f);
    // An angle near zero magnifies the rounding in the quaternions, hence the wider tolerance.
    EXPECT_NEAR(Quat::Angle(t->rotation(), Quat::Euler(0, 90, 0)), 0.0f, 0.05f);
    EXPECT_EQ(t->localScale(), Vector3(3, 3, 3));
    EXPECT_FALSE(DOMove(nullptr, {0, 0, 0}, 1).IsActive());
}

TEST_F(TargetTest, WorldResetEndsEverythingSilently) {
    GameObject* go = GameObject::Create("A");
    int callbacks = 0;
    TweenHandle h = DOMove(go->transform(), {1, 0, 0}, 1)
                        .SetLoops(kInfiniteLoops, LoopType::Yoyo)
                        .OnKill([&] { ++callbacks; })
                        .OnComplete([&] { ++callbacks; });
    frame(3);
    // Unlike destroying the target, which runs OnKill, a reset drops the tween without calling
    // either callback.
    World::instance().reset();
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(Tween::TotalPlaying(), 0);
}

}  // namespace
}  // namespace engine
