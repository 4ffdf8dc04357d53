// Pools, particle copies going back, the effects catalogue, floating words, damage numbers and
// the particle projectile.

#include "PresentationFixture.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/presentation/GameEffect.h"
#include "game/presentation/HitEffectText.h"
#include "game/presentation/UIPrefabPooler.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace engine;
using presentationtest::PresentationTest;

// Builds small pools around the shipped templates. A pool is filled in the first frame after it is
// made, so tests set it up, step one frame and only then look at its copies.
class EffectsTest : public PresentationTest {
protected:
    // A template outside every scene, as the pools' copies come from.
    static GameObject* Template(const std::string& prefab) { return Prefabs::Get(prefab); }

    // The settings are written after the component is added but before any frame runs, so the pool
    // fills itself with these values and not with its defaults.
    UIPrefabPooler* WidgetPool(const std::string& prefab, int amount, bool grow) {
        GameObject* g = GameObject::Create("Pool");
        auto* pool = g->AddComponent<UIPrefabPooler>();
        pool->parent = g->transform();
        pool->pooledObject = Template(prefab);
        pool->pooledAmount = amount;
        pool->willGrow = grow;
        return pool;
    }
    // Unlike the widget pool this one is given no parent: its copies are placed in the world by
    // the position passed with each request.
    ParticlePooler* ParticlePool(const std::string& prefab, int amount, bool grow = true) {
        auto* pool = GameObject::Create("Particles")->AddComponent<ParticlePooler>();
        pool->pooledObject = Template(prefab);
        pool->pooledAmount = amount;
        pool->willGrow = grow;
        return pool;
    }
};

TEST_F(EffectsTest, APoolHandsOutFreeCopiesGrowsOnlyWhenAllowedAndTakesThemBackWhenTheyDeactivate) {
    for (bool grow : {true, false}) {
        SCOPED_TRACE(grow ? "may grow" : "may not grow");
        UIPrefabPooler* pool = WidgetPool("ui/word_boom", 1, grow);
        frame();
        ASSERT_EQ(pool->pooledObjects.size(), 1u);
        EXPECT_FALSE(pool->pooledObjects[0]->activeSelf()) << "copies start inactive";
        // The pool holds one copy, so the first request takes it and the second finds none free. A
        // pool that may grow then makes a second copy. One that may not returns null and counts a
        // miss.
        GameObject* a = pool->GetPooledObject();
        GameObject* b = pool->GetPooledObject();
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->activeSelf());
        if (grow) {
            ASSERT_NE(b, nullptr);
            EXPECT_NE(a, b);
            EXPECT_EQ(pool->pooledObjects.size(), 2u);
            EXPECT_EQ(pool->misses, 0);
        } else {
            EXPECT_EQ(b, nullptr);
            EXPECT_EQ(pool->misses, 1);
            a->SetActive(false);  // the copy goes back by itself
            EXPECT_EQ(pool->GetPooledObject(), a) << "the free copy is handed out again";
        }
        // Destruction takes effect with the frame, so the old pool is gone before the next pass
        // builds its own.
        Destroy(pool->gameObject());
        frame();
    }
}

TEST_F(EffectsTest, APoolWithoutParentOrTemplateSaysSoAndHandsOutNothing) {
    struct Case {
        bool parent, object;
        const char* message;
    };
    for (const Case c : {Case{false, true, "UIPrefabPooler : parent is null."},
                         Case{true, false, "UIPrefabPooler : object is null."}}) {
        LogCapture log;
        UIPrefabPooler* pool = WidgetPool("ui/word_boom", 2, true);
        // Cleared before any frame runs, so the request below is made without the missing part
        // from the start. The other part stays set, which ties the message to the right cause.
        if (!c.parent) pool->parent = nullptr;
        if (!c.object) pool->pooledObject = nullptr;
        EXPECT_EQ(pool->GetPooledObject(), nullptr);
        bool said = false;
        // Looks through all lines, since the pool may log something else before or after the
        // message.
        for (const auto& l : log.lines()) said |= l.text.find(c.message) != std::string::npos;
        EXPECT_TRUE(said) << c.message;
    }
    LogCapture log;
    auto* particles = GameObject::Create("P")->AddComponent<ParticlePooler>();
    EXPECT_EQ(particles->GetPooledObject({0, 0, 0}, Quat::Identity()), nullptr);
    ASSERT_FALSE(log.lines().empty());
    EXPECT_NE(log.lines().back().text.find("ParticlePooler : object is null."), std::string::npos);
}

TEST_F(EffectsTest, AParticleCopyReturnsWithinThirtyFramesOfItsParticlesDying) {
    // With a single copy and no growth, getting the same object back at the end can only mean that
    // it was returned.
    ParticlePooler* pool = ParticlePool("fx/hpbox_hit", 1, false);
    frame();
    GameObject* copy = pool->GetPooledObject({1, 2, 3}, Quat::Identity());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->position(), Vector3(1, 2, 3));
    auto* ps = copy->GetComponent<ParticleSystem>();
    ps->Play(true);
    // The count after death starts at -1, so the frame in which the particles die counts as 0. If
    // they die in frame 20 and the copy is switched off in frame 45, the count is 25.
    int framesAlive = 0, framesAfterDeath = -1;
    for (int i = 0; i < 600 && copy->activeSelf(); ++i) {
        frame();
        if (ps->IsAlive(true))
            ++framesAlive;
        else
            ++framesAfterDeath;
    }
    EXPECT_FALSE(copy->activeSelf()) << "back in the pool";
    EXPECT_GT(framesAlive, 5) << "the burst lived a while first";
    // The check for dead particles runs only every so many frames, so a copy may stay active for
    // up to that many after its burst is over.
    EXPECT_LE(framesAfterDeath, ParticleReturner::CHECK_EVERY_N_FRAME);
    EXPECT_EQ(pool->GetPooledObject({0, 0, 0}, Quat::Identity()), copy) << "and handed out again";
}

TEST_F(EffectsTest, TheCatalogueStartsEachEffectWhereItsTableSays) {
    auto* fx = GameObject::Create("Effects")->AddComponent<GameEffect>();
    // Three pools with one copy each, so one call can be seen to start an effect in all of them
    // and not three from the same pool.
    for (int i = 0; i < 3; ++i) fx->deadEffectPooler.emplace_back(ParticlePool("fx/drone_death", 1));
    fx->hpBoxHitEffectPooler = ParticlePool("fx/hpbox_hit", 1);
    fx->fxBulletMissEffectPooler = ParticlePool("fx/miss", 1);
    frame();
    // The catalogue makes itself known through a static reference, which must be set once the
    // first frame has run.
    ASSERT_EQ(GameEffect::Instance.get(), fx);

    GameObject* target = GameObject::Create("Target");
    target->transform()->setPosition({2, 0, 10});
    fx->PlayDeadEffect(target->transform());
    // A set of pointers drops repeats, so a size of 3 proves that the copies are three different
    // objects.
    std::set<GameObject*> started;
    for (const auto& pool : fx->deadEffectPooler) {
        ASSERT_EQ(pool->InUse(), 1);
        GameObject* c = pool->pooledObjects[0].get();
        started.insert(c);
        EXPECT_EQ(c->transform()->position(), Vector3(2, 0, 10));
        EXPECT_TRUE(c->GetComponent<ParticleSystem>()->isPlaying());
    }
    EXPECT_EQ(started.size(), 3u) << "one effect from each pool";

    // The last argument is an offset from the target: {2, 0, 10} plus {0, 1, 0} gives {2, 1, 10}.
    fx->PlayHPBoxHitEffect(target->transform(), 99.0f, {0, 1, 0});
    GameObject* hit = fx->hpBoxHitEffectPooler->pooledObjects[0].get();
    EXPECT_EQ(hit->transform()->position(), Vector3(2, 1, 10));
    EXPECT_EQ(hit->transform()->localScale(), Vector3(3, 3, 3));

    fx->PlayFxBulletMissEffect({0, 0, 20});
    EXPECT_EQ(fx->fxBulletMissEffectPooler->pooledObjects[0]->transform()->position(), Vector3(0, 0, 19))
        << "one unit towards the camera";

    EXPECT_TRUE(fx->muzzleEffectPooler.empty());
    fx->PlayMuzzleEffect();  // no pools: nothing happens
    // The effect for a finished game was given no pool either, and the call must pass quietly.
    fx->PlayGameFinishedEffect(target->transform());
}

TEST_F(EffectsTest, FloatingWordsShowTheirTextRiseAndGoBackAfterTwoSeconds) {
    // Only two of the word pools are set. The call at the end of the test uses a kind that has
    // none.
    auto* words = GameObject::Create("Words")->AddComponent<HitEffectText>();
    words->textComboPooler = WidgetPool("ui/word_combo", 1, false);
    words->textHitPooler = WidgetPool("ui/word_hit", 1, false);
    frame();
    words->PlayComboEffect({0, 0, 10}, 3);
    words->PlayHitPointEffect({0, 0, 10}, 125);
    GameObject* combo = words->textComboPooler->pooledObjects[0].get();
    GameObject* hit = words->textHitPooler->pooledObjects[0].get();
    ASSERT_TRUE(combo->activeSelf());
    EXPECT_EQ(combo->GetComponent<ui::Text>()->text(), "COMBO x3");
    EXPECT_EQ(hit->GetComponent<ui::Text>()->text(), "125");
    // On being shown, the word moves from its pool's object to the one that holds the words.
    EXPECT_EQ(combo->transform()->parent(), words->transform());
    // Words are placed on the screen and not in the world, so the expected position is the world
    // point as the camera projects it, to within half a pixel.
    const Vector3 screen = camera->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(combo->transform()->position().x, screen.x, 0.5f);
    // The word starts at half size and grows as it rises, which is why the scale is read here and
    // again 90 frames later.
    EXPECT_EQ(combo->transform()->localScale(), Vector3(0.5f, 0.5f, 0.5f));
    // 90 frames are 1.5 s, past the longest life of the hit points but short of the 2 s of the
    // combo word. The 40 frames that follow bring it to 130, or about 2.17 s.
    frames(90);
    EXPECT_TRUE(combo->activeSelf());
    EXPECT_GT(combo->transform()->localScale().x, 1.1f);
    EXPECT_FALSE(hit->activeSelf()) << "hit points last at most 1.2 s";
    frames(40);
    EXPECT_FALSE(combo->activeSelf()) << "back in its pool after 2 s";
    words->PlayBoomEffect({0, 0, 10});  // a word without a pool is skipped
}

TEST_F(EffectsTest, ADamageNumberIsRedForAHeadShotShowsForItsClipAndGetsItsColourBackOnReuse) {
    UIPrefabPooler* pool = WidgetPool("ui/damage_popup", 1, false);
    frame();
    GameObject* g = pool->GetPooledObject();
    auto* popup = g->GetComponent<PopupDamageUI>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->animator);
    // Read before the first SetText, since the head shot overwrites it and the template's own
    // colour is what a reused copy must show.
    const Color plain = popup->text->color();
    popup->SetText(true, 60);
    EXPECT_EQ(popup->text->text(), "60");
    EXPECT_EQ(popup->text->color(), Color::red());
    // The life of the number follows the length of its animation clip, so the test takes the
    // length from the animator and keeps working when the clip is changed.
    const float length = popup->animator->GetCurrentAnimatorStateInfo(0).length;
    ASSERT_GT(length, 0.5f);
    // Stops three frames before the clip ends, and the six frames after that go three past it. For
    // a clip of 1 s the checks fall at frames 57 and 63.
    frames(static_cast<int>(length * 60) - 3);
    EXPECT_TRUE(g->activeSelf()) << "shown for the clip's length";
    frames(6);
    EXPECT_FALSE(g->activeSelf());

    // The pool has one copy, so this must be the object that was red a moment ago. That is what
    // makes the colour check below mean anything.
    GameObject* again = pool->GetPooledObject();
    ASSERT_EQ(again, g);
    popup->SetText(false, 30);
    EXPECT_EQ(popup->text->color(), plain);

    popup->animator = nullptr;  // without an animation the number goes at once
    popup->SetText(false, 1);
    EXPECT_FALSE(g->activeSelf());
}

TEST_F(EffectsTest, AProjectileBurstsInTheFrameItsScaledTimeFirstExceedsItsFlight) {
    struct Case {
        float scale;
        int framesBefore;  // frames that must pass without a burst
    };
    // At full speed a frame adds 1/60 s of flight, so 60 frames only reach 1 s and do not exceed
    // it. At a hundredth of the speed a frame adds 1/6000 s, and 600 frames cover a tenth of the
    // way.
    for (const Case c : {Case{1.0f, 60}, Case{0.01f, 600}}) {
        SCOPED_TRACE(c.scale);
        GameObject* p = Instantiate(Prefabs::Get("fx/last_bullet"), Vector3{0, 0, 0}, Quat::Identity());
        auto* flight = p->GetComponent<ParticleCollisionInstance>();
        ASSERT_NE(flight, nullptr);
        HitData hit;
        hit.point = {0, 0, 30};
        hit.normal = {0, 0, -1};
        flight->TweenMove(hit.point, 1.0f, Ease::Linear, hit);
        // Set after the flight has been started, so the speed can be changed while the projectile
        // is on its way.
        flight->scaleTime = c.scale;
        frames(c.framesBefore);
        EXPECT_FALSE(flight->burst);
        EXPECT_LT(p->transform()->position().z, 30.0f);
        int more = 0;
        // The slow flight needs about 6000 frames in all, so this limit leaves room and still ends
        // the test if the burst does not come.
        while (!flight->burst && more < 7000) {
            frame();
            ++more;
        }
        EXPECT_TRUE(flight->burst);
        if (c.scale == 1.0f) {
            EXPECT_EQ(more, 1) << "1 s of 1/60 s frames: the 61st step passes 1 s";
        } else {
            // Somewhat below 6000, because thousands of tiny steps add up with rounding errors and
            // the exact frame is not fixed.
            EXPECT_GT(c.framesBefore + more, 5900) << "a hundredth of the speed: about 100 s";
        }
        bool atPoint = false;
        // The impact effect is a separate object, so the projectile itself is left out of the
        // search; it may have come to rest at the same point.
        for (ParticleSystem* ps : FindObjectsOfType<ParticleSystem>())
            if (ps->gameObject() != p && ps->transform()->position() == hit.point) atPoint = true;
        EXPECT_TRUE(atPoint) << "the impact effect stands at the hit point";
        // Removes the projectile before the next case starts one of its own.
        Destroy(p);
        frame();
    }
}

}  // namespace
