/*
 * Drives the effect toggles through simulated key presses. The fixture registers its own input
 * system with the world, a press runs whole frames so that the key handler sees it, and the test
 * then compares the enabled state of four effects. Registration has to be undone before the
 * fixture goes away, since the world was handed a pointer to a member.
 */
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/FeatureKeys.h"
#include "engine/render/ImageFilters.h"
#include "engine/render/Outline.h"
#include "support/WorldTest.h"

namespace engine {
namespace {

class FeatureKeysTest : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        World::instance().addSystem(&input);
    }
    void TearDown() override {
        World::instance().removeSystem(&input);
        WorldTest::TearDown();
    }
    // Runs one frame with the key down and one with it up, so pressing the same key again counts
    // as a new press.
    void press(const char* key) {
        input.key(key, true);
        frame();
        input.key(key, false);
        frame();
    }
    InputSystem input;
};

TEST_F(FeatureKeysTest, EachKeySwitchesItsEffect) {
    GameObject* camObj = GameObject::Create("Cam");
    camObj->setTag("MainCamera");
    camObj->AddComponent<Camera>();
    Behaviour* filters[] = {camObj->AddComponent<ComicFlashFilter>(),
                            camObj->AddComponent<FastRadialBlurFilter>(),
                            camObj->AddComponent<RainbowVisionFilter>()};
    for (Behaviour* f : filters) f->setEnabled(false);
    auto* outline = GameObject::Create("Enemy")->AddComponent<Outline>();
    GameObject::Create("Keys")->AddComponent<FeatureKeys>();

    struct Case {
        const char* key;
        Behaviour* target;
    };
    const Case cases[] = {{"1", filters[0]}, {"2", filters[1]}, {"3", filters[2]}, {"4", outline}};
    for (const Case& c : cases) {
        const bool before = c.target->enabled();
        press(c.key);
        EXPECT_NE(c.target->enabled(), before) << "key " << c.key;
        // The filters start disabled and the outline enabled, so an untouched effect must still be
        // in that state.
        for (const Case& other : cases) {
            if (other.target == c.target) continue;
            EXPECT_EQ(other.target->enabled(), other.target == outline)
                << "key " << c.key << " touched another effect";
        }
        // The second press also restores the starting state that the next case relies on.
        press(c.key);
        EXPECT_EQ(c.target->enabled(), before) << "key " << c.key << " again";
    }
}

}  // namespace
}  // namespace engine
