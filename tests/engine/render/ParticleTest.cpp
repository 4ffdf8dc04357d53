/*
 * Checks particle birth, death, playback control, space, scale and collisions. Most tests build a
 * silent system, set only the fields they need and step it by hand, which makes the elapsed time
 * exact and independent of frames. One test instead installs the world-wide simulation to see the
 * time scale at work. Collision hits travel back through a recorder component registered for
 * reflection.
 */
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Reflect.h"
#include "engine/render/ParticleSimulation.h"
#include "engine/render/ParticleSystem.h"
#include "support/WorldTest.h"

#include <glm/geometric.hpp>

namespace engine {
namespace {

// Records the collision messages its particle system sends.
class HitRecorder : public Behaviour {
public:
    std::vector<std::string> hits;
    // Not an override: the test that uses it registers it by name, and that name is what links it
    // to the message.
    void OnParticleCollision(GameObject* other) { hits.push_back(other ? other->name() : "(none)"); }
};

class ParticleTest : public test::WorldTest {
protected:
    // A system that emits nothing by itself until a test sets it up.
    ParticleSystem* make(const char* name = "Fx") {
        GameObject* go = GameObject::Create(name);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->rateOverTime = 0;
        // One second of life and no speed, so tests can reason about age and position without
        // motion.
        ps->startLifetime = 1.0f;
        ps->startSpeed = 0.0f;
        return ps;
    }
    static void run(ParticleSystem* ps, float seconds, float step = 0.01f) {
        // The slack of 1e-4 keeps rounding in the summed time from adding a step: 0.5 seconds at
        // 0.01 is meant to be 50 steps, not 51.
        for (float t = 0; t < seconds - 1e-4f; t += step) ps->Simulate(step);
    }
};

TEST_F(ParticleTest, RateAndBurstsEmitTheirCounts) {
    struct Case {
        float rate;
        std::vector<ParticleBurst> bursts;
        float seconds;
        int expected;
        const char* what;
    };
    const Case cases[] = {
        {20, {}, 0.5f, 10, "20 a second for half a second"},
        {0, {{0.0f, 7}}, 0.1f, 7, "a burst at the start"},
        {0, {{0.3f, 5}, {0.6f, 4}}, 0.5f, 5, "only the bursts whose time has come"},
        {10, {{0.0f, 3}}, 0.5f, 8, "rate and burst together"},
    };
    for (const Case& c : cases) {
        ParticleSystem* ps = make();
        // Far longer than the longest case, so the count equals the number born. Rate 10 for 0.5
        // seconds gives 5, and the burst of 3 makes 8.
        ps->startLifetime = 10.0f;
        ps->rateOverTime = c.rate;
        ps->bursts = c.bursts;
        ps->Play();
        run(ps, c.seconds);
        EXPECT_EQ(ps->particleCount(), c.expected) << c.what;
    }
}

TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleSystem* ps = make();
    // One cycle of 0.2 seconds, so the burst fires once. The lifetimes are drawn between 0.5 and
    // 1.0: at 0.45 seconds all 50 live, at 1.05 none can.
    ps->looping = false;
    ps->duration = 0.2f;
    ps->startLifetime = MinMaxFloat(0.5f, 1.0f);
    ps->bursts = {{0.0f, 50}};
    ps->Play();
    run(ps, 0.45f);
    EXPECT_EQ(ps->particleCount(), 50) << "none dies before its shortest lifetime";
    EXPECT_TRUE(ps->IsAlive());
    run(ps, 0.6f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_TRUE(ps->isStopped()) << "a finished one-shot effect stops by itself";
}

TEST_F(ParticleTest, LoopingRepeatsItsBurstsEveryCycle) {
    ParticleSystem* ps = make();
    ps->duration = 0.5f;
    ps->startLifetime = 10.0f;
    ps->bursts = {{0.0f, 4}};
    ps->Play();
    // Cycles begin at 0, 0.5 and 1.0 within 1.2 seconds, and 3 bursts of 4 make 12, as none dies
    // within the run.
    run(ps, 1.2f);
    EXPECT_EQ(ps->particleCount(), 12) << "bursts at 0, 0.5 and 1.0";
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleTest, StopPauseAndClear) {
    ParticleSystem* ps = make();
    ps->rateOverTime = 100;
    ps->Play();
    run(ps, 0.1f);
    const int n = ps->particleCount();
    ASSERT_GT(n, 0);

    ps->Pause();
    // Twice the lifetime of one second, so if ageing went on during the pause the count would drop
    // to zero.
    run(ps, 2.0f);
    EXPECT_EQ(ps->particleCount(), n) << "paused: nothing is born and nothing dies";
    EXPECT_TRUE(ps->IsAlive());

    ps->Play();
    ps->Stop();
    EXPECT_TRUE(ps->isStopped());
    // The oldest particle is then about 0.6 seconds old and still alive. Another 0.6 seconds takes
    // even the youngest past 1.
    run(ps, 0.5f);
    EXPECT_EQ(ps->particleCount(), n) << "stopped: the living ones stay until they die";
    run(ps, 0.6f);
    EXPECT_EQ(ps->particleCount(), 0);

    ps->Play();
    run(ps, 0.1f);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying()) << "clearing does not stop emission";
}

TEST_F(ParticleTest, MaxParticlesCapsThePool) {
    ParticleSystem* ps = make();
    ps->maxParticles = 30;
    ps->startLifetime = 10.0f;
    // The burst alone exceeds the cap, and the rate would add about 50 more during the run, so
    // both ways of emitting have to respect it.
    ps->bursts = {{0.0f, 100}};
    ps->rateOverTime = 50;
    ps->Play();
    run(ps, 1.0f);
    EXPECT_EQ(ps->particleCount(), 30);
}

TEST_F(ParticleTest, AReactivatedCopyStartsOverAndPlaysAgain) {
    ParticleSystem* ps = make();
    ps->startLifetime = 10.0f;
    ps->bursts = {{0.0f, 6}};
    ps->looping = false;
    ps->duration = 1.0f;
    // No call to Play before this: the system is already playing when its object is created.
    run(ps, 0.1f);
    ASSERT_EQ(ps->particleCount(), 6) << "play on awake";
    // Deactivating discards the living particles and the playback position. Without the latter,
    // the burst at time 0 would count as already fired.
    ps->gameObject()->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    ps->gameObject()->SetActive(true);
    ps->Play();
    run(ps, 0.1f);
    EXPECT_EQ(ps->particleCount(), 6) << "the burst fires again";
}

TEST_F(ParticleTest, AliveCountsChildrenWhenAsked) {
    ParticleSystem* parent = make("Parent");
    ParticleSystem* child = make("Child");
    child->transform()->SetParent(parent->transform(), false);
    // Passing false limits the stop to the parent. With no particles of its own it is not alive,
    // so only the child's two can make the second check true.
    parent->Stop(false);
    child->bursts = {{0.0f, 2}};
    child->startLifetime = 10.0f;
    child->Play();
    run(child, 0.1f);
    EXPECT_FALSE(parent->IsAlive(false));
    EXPECT_TRUE(parent->IsAlive(true));
}

TEST_F(ParticleTest, SimulationFollowsTheTimeScaleAndItsOwnSpeed) {
    ParticleSystem* slow = make("Slow");
    slow->rateOverTime = 60;
    slow->startLifetime = 100.0f;
    ParticleSystem* fast = make("Fast");
    fast->rateOverTime = 60;
    fast->startLifetime = 100.0f;
    fast->simulationSpeed = 2.0f;
    // From here frames advance the systems. 60 frames at half scale are 0.5 simulated seconds, so
    // rate 60 gives 30, and the doubled speed gives 60.
    ParticleSimulation::install();
    Time::setTimeScale(0.5f);
    frames(60);  // one real second at half speed
    // Removed again so that later tests which step by hand are not advanced by frames too.
    World::instance().removeSystem(&ParticleSimulation::instance());
    EXPECT_NEAR(slow->particleCount(), 30, 1);
    EXPECT_NEAR(fast->particleCount(), 60, 1);
}

TEST_F(ParticleTest, WorldSpaceParticlesStayWhereTheyWereBorn) {
    struct Case {
        SimulationSpace space;
        float expectedX;
    };
    for (const Case c : {Case{SimulationSpace::World, 0.0f}, Case{SimulationSpace::Local, 5.0f}}) {
        ParticleSystem* ps = make();
        ps->simulationSpace = c.space;
        ps->shape = ParticleShape::Box;
        // A box of no size puts the particle exactly at the emitter, so the only possible x values
        // are the birth position 0 and the moved position 5.
        ps->boxSize = {0, 0, 0};
        ps->startLifetime = 10.0f;
        ps->Play();
        ps->Emit(1);
        ps->transform()->setPosition({5, 0, 0});
        ASSERT_EQ(ps->particleCount(), 1);
        EXPECT_NEAR(ps->worldPosition(ps->particles()[0]).x, c.expectedX, 1e-4f);
    }
}

TEST_F(ParticleTest, CollidingParticlesSendOneMessagePerHitNamingWhatTheyTouched) {
    Reflect<HitRecorder, Behaviour>("TestParticleHitRecorder")
        .message("OnParticleCollision", &HitRecorder::OnParticleCollision);
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->setPosition({0, 0, 2});
    // Half the thickness of 0.2 puts the near face at z = 1.9, which a particle at speed 10
    // reaches after about 0.19 seconds.
    wall->AddComponent<BoxCollider>()->setSize({4, 4, 0.2f});
    for (const bool collide : {true, false}) {
        ParticleSystem* ps = make("Rocket");
        auto* rec = ps->gameObject()->AddComponent<HitRecorder>();
        // With no cone angle and no radius the three particles fly straight along z and cannot
        // miss the wall.
        ps->angle = 0.0f;
        ps->radius = 0.0f;
        ps->startSpeed = 10.0f;
        ps->startLifetime = 5.0f;
        ps->bursts = {{0.0f, 3}};
        ps->collisionEnabled = collide;
        // Losing the whole lifetime at the first hit means one message per particle, hence exactly
        // three.
        ps->lifetimeLoss = 1.0f;  // a hit ends the particle
        ps->Play();
        run(ps, 0.5f, 0.02f);
        if (collide) {
            EXPECT_EQ(rec->hits, (std::vector<std::string>{"Wall", "Wall", "Wall"}));
            EXPECT_EQ(ps->particleCount(), 0);
        } else {
            EXPECT_TRUE(rec->hits.empty());
            ASSERT_EQ(ps->particleCount(), 3);
            EXPECT_GT(ps->worldPosition(ps->particles()[0]).z, 2.0f) << "without collision they fly through";
        }
        // Destroyed at once so that the first emitter is gone before the second pass.
        DestroyImmediate(ps->gameObject());
    }
}

TEST_F(ParticleTest, AScaledCopyDrawsLargerAndFurtherOut) {
    ParticleSystem* ps = make();
    ps->shape = ParticleShape::Box;
    ps->boxSize = {0, 0, 0};
    ps->startSpeed = 1.0f;
    ps->startSize = 0.5f;
    ps->startLifetime = 10.0f;
    ps->angle = 0.0f;
    ps->transform()->setLocalScale({3, 3, 3});
    ps->Play();
    ps->Emit(1);
    // In one second at speed 1 the particle travels 1 local unit. The scale of 3 turns that into 3
    // world units, and the size 0.5 into 1.5.
    ps->Simulate(1.0f);
    ASSERT_EQ(ps->particleCount(), 1);
    const Particle& p = ps->particles()[0];
    EXPECT_NEAR(ps->worldSize(p), 1.5f, 1e-5f);
    EXPECT_NEAR(glm::length(ps->worldPosition(p)), 3.0f, 1e-4f)
        << "a local-space path scales with the object";
}

}  // namespace
}  // namespace engine
