/*
 * Checks the life cycle of a UI particle system (emitting, pausing, stopping, a single burst) and
 * how its particles reach the DrawList. make() gives a system that is already playing, and run()
 * advances it by calling Simulate() in fixed steps of 0.1 seconds, so particle counts are exact
 * and do not depend on real time.
 */
#include "UiFixture.h"

#include "engine/ui/DrawListBuilder.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIParticleSystem.h"

namespace engine::test {
namespace {

class UIParticleTest : public UiTest {
protected:
    ui::UIParticleSystem* make() {
        auto* rt = makeRect(makeCanvas(), "Effect", {0, 0}, {100, 100});
        auto* ps = rt->gameObject()->AddComponent<ui::UIParticleSystem>();
        // Both ends of the range are equal, so each particle lives exactly 10 seconds and none
        // dies during the short runs. At a rate of 10 per second, one is born per step.
        ps->startLifetime = {10, 10};
        ps->rateOverTime = 10;
        return ps;
    }
    static void run(ui::UIParticleSystem* ps, float seconds) {
        // Adding 0.5 rounds to the nearest step, so a product just below a whole number does not
        // lose one.
        for (int i = 0; i < static_cast<int>(seconds * 10.0f + 0.5f); ++i) ps->Simulate(0.1f);
    }
};

TEST_F(UIParticleTest, PausedEmissionKeepsTheLivingParticlesAndStartResumesBirths) {
    auto* ps = make();
    EXPECT_TRUE(ps->isPlaying());  // playOnAwake
    run(ps, 1.0f);
    EXPECT_EQ(ps->particleCount(), 10);

    ps->PauseEmission();
    EXPECT_FALSE(ps->isEmitting());
    const Vector2 before = ps->particles().front().position;
    run(ps, 1.0f);
    EXPECT_EQ(ps->particleCount(), 10);
    EXPECT_NE(ps->particles().front().position, before);  // still moving

    ps->StartEmission();
    run(ps, 1.0f);
    // Ten more and not twenty: births missed while emission was paused are not made up.
    EXPECT_EQ(ps->particleCount(), 20);
}

TEST_F(UIParticleTest, PauseFreezesEverythingAndStopLetsParticlesDieOut) {
    auto* ps = make();
    run(ps, 0.5f);
    ps->Pause();
    // A copy, since the system's own particles may change during the run.
    const auto frozen = ps->particles();
    run(ps, 1.0f);
    ASSERT_EQ(ps->particleCount(), static_cast<int>(frozen.size()));
    EXPECT_EQ(ps->particles().front().position, frozen.front().position);

    // Play() lifts the pause first, because a paused system does not advance its particles and
    // they would never die.
    ps->Play();
    ps->Stop();
    EXPECT_TRUE(ps->IsAlive());
    // Longer than the 10 second lifetime, so even the youngest particle is gone.
    run(ps, 11.0f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(UIParticleTest, ANonLoopingBurstEndsItself) {
    auto* ps = make();
    ps->Stop();
    ps->looping = false;
    ps->duration = 0.5f;
    ps->rateOverTime = 0;
    ps->burstCount = 5;
    ps->startLifetime = {1, 1};
    ps->Play();
    run(ps, 0.1f);
    EXPECT_EQ(ps->particleCount(), 5);
    // Outlasts both the 0.5 second duration and the 1 second lifetime, after which the system must
    // have stopped by itself.
    run(ps, 2.0f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(UIParticleTest, ParticlesDrawWithTheReplaceableMainTexture) {
    auto* ps = make();
    ps->maxParticles = 3;
    run(ps, 1.0f);
    ASSERT_EQ(ps->particleCount(), 3);  // capped

    auto drawn = [] {
        layout();
        ui::DrawList list;
        ui::UiSystem::instance().BuildDrawList(list);
        return list;
    };
    ui::DrawList plain = drawn();
    EXPECT_EQ(plain.indices.size(), 3u * 6u);
    ASSERT_FALSE(plain.commands.empty());
    // Image id 0 stands for no texture.
    EXPECT_EQ(plain.commands.back().image, 0u);

    ui::UiImage page;
    page.id = ui::NewUiImageId();
    page.width = page.height = 64;
    ui::Sprite sprite;
    sprite.name = "fx/star";
    sprite.page = &page;
    sprite.pixels = Rect(0, 0, 32, 32);
    ps->setMainTexture(&sprite);
    ui::DrawList textured = drawn();
    ASSERT_FALSE(textured.commands.empty());
    EXPECT_EQ(textured.commands.back().image, page.id);
    EXPECT_FLOAT_EQ(textured.vertices.back().u, 0.0f);
    EXPECT_FLOAT_EQ(textured.vertices.back().v, 0.0f);  // top-left corner of a 32 x 32 region
    // The region is 32 of the page's 64 pixels wide, so its right edge lies at u = 0.5.
    EXPECT_FLOAT_EQ(textured.vertices[textured.vertices.size() - 2].u, 0.5f);
}

}  // namespace
}  // namespace engine::test
