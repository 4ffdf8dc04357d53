// Scope overlay timings: the fade styles run in game time (slow motion stretches them), the
// swinging styles in real time.

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/controls/ScopeActionFade.h"
#include "game/controls/ScopeActionSwing.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

class ScopeTest : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        TweenSystem::install();
    }
    // The image is parented without keeping its world placement, and gets a known size of 100 by
    // 100, so growth during a swing can be measured against it.
    static ui::Image* MakeImage(GameObject* parent, const char* name) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetParent(parent->transform(), false);
        g->AddComponent<ui::RectTransform>()->setSizeDelta({100, 100});
        return g->AddComponent<ui::Image>();
    }
    static bool Shown(const ui::Image* i) { return i->enabled(); }
};

TEST_F(ScopeTest, TheFadeStyleDipsToBlackInGameTimeAndSlowMotionStretchesIt) {
    for (const float timeScale : {1.0f, 0.5f}) {
        SCOPED_TRACE(timeScale);
        // Each time scale starts from an empty world, and the scale is set only after SetUp has
        // run again.
        World::instance().reset();
        SetUp();
        Time::setTimeScale(timeScale);
        GameObject* root = GameObject::Create("Scope01");
        auto* s = root->AddComponent<ScopeAction01>();
        s->fade = MakeImage(root, "fade");
        s->scope = MakeImage(root, "scope");
        frame();
        s->Open();
        // 30 frames at normal speed and 60 at half speed. The checks sit a few frames either side
        // of the half-way point and of the end: at full speed after 27, 31, 58 and 62 frames, with
        // the changes due at 30 and 60.
        const int half = static_cast<int>(30 / timeScale);  // 0.5 s of game time
        frames(half - 3);
        EXPECT_TRUE(s->IsRunning());
        EXPECT_FALSE(Shown(s->scope.get())) << "the scope switches on behind the dip";
        // Near the middle the fade is almost opaque, which hides the moment the scope image is
        // switched on.
        EXPECT_GT(s->fade->color().a, 0.8f);
        frames(4);
        EXPECT_TRUE(Shown(s->scope.get()));
        frames(half - 3);
        EXPECT_TRUE(s->IsRunning());
        frames(4);
        EXPECT_FALSE(s->IsRunning()) << "open after 1 s of game time";
        EXPECT_LT(s->fade->color().a, 0.05f);

        s->Close();
        // Closing takes as long as opening, two halves, with two frames to spare.
        frames(2 * half + 2);
        EXPECT_FALSE(s->IsRunning());
        EXPECT_FALSE(root->activeSelf()) << "closed, the overlay is put away";
    }
}

TEST_F(ScopeTest, TheSwingingStylesKeepRealTimeUnderSlowMotion) {
    // Half speed is what gives this test its meaning. In game time the 26 frames below would count
    // as 0.22 s and the 32 as 0.27 s, and both styles would still be running.
    Time::setTimeScale(0.5f);
    GameObject* root13 = GameObject::Create("Scope13");
    auto* s13 = root13->AddComponent<ScopeAction13>();
    s13->scope = MakeImage(root13, "scope");
    s13->alphaBack = MakeImage(root13, "alphaBack");
    s13->scopeFinal = MakeImage(root13, "scopeFinal");
    GameObject* rootOut = GameObject::Create("ScopeOutBack");
    auto* out = rootOut->AddComponent<ScopeActionOutBack>();
    out->scope = MakeImage(rootOut, "scope");
    out->scopeEffect = MakeImage(rootOut, "scopeEffect");
    out->scopeUnmask = MakeImage(rootOut, "scopeUnmask");
    out->alphaBack = MakeImage(rootOut, "alphaBack");
    frame();
    out->Initialize();
    s13->Open();
    out->Open();
    // Both styles are opened in the same frame and share these frames, so the difference between
    // their durations of 0.4 s and 0.5 s can be seen at frame 26.
    frames(20);  // a third of a second of real time
    EXPECT_TRUE(s13->IsRunning());
    EXPECT_TRUE(out->IsRunning());
    frames(6);  // 0.43 s: the out-back style opens in 0.4 s
    EXPECT_FALSE(out->IsRunning());
    EXPECT_TRUE(s13->IsRunning());
    frames(6);  // 0.53 s: style 13 opens in 0.5 s
    EXPECT_FALSE(s13->IsRunning());
    // The scope began 100 wide, so reaching 2048 shows that the swing ran to its final size and
    // was not merely stopped.
    EXPECT_NEAR(s13->scope->gameObject()->GetComponent<ui::RectTransform>()->sizeDelta().x, 2048.0f, 1.0f);
    EXPECT_FALSE(Shown(s13->scopeFinal.get()));
}

}  // namespace
