// TovelFunc's helpers other than the save codec: mixer levels, animation flags, the horizontal
// angle and child removal.

#include "game/data/TovelFunc.h"

#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::Ref;

// Stands in for the engine's mixer with a function that records each level it accepts and answers
// false for a parameter it does not know. The tests read `set` to see what was sent and in which
// order.
class MixerLevelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The function writes to this fixture through `this`, so TearDown has to put the engine's
        // mixer back before the fixture goes away.
        TovelFunc::SetAudioMixer([this](std::string_view name, float value) {
            if (name != "SFX" && name != "BGM" && name != "BGMEQ") return false;
            set.emplace_back(std::string(name), value);
            return true;
        });
    }
    void TearDown() override { TovelFunc::SetAudioMixer(TovelFunc::EngineMixer()); }
    std::vector<std::pair<std::string, float>> set;
};

// The level is the value, clamped to 0..1, times 80, minus 80. So 0.25 gives 20 - 80 = -60, while
// 2 is treated as 1 and gives 0.
TEST_F(MixerLevelsTest, LevelsGoFromMinus80To0DecibelsClamped) {
    const std::pair<float, float> cases[] = {{0.5f, -40.0f}, {1.0f, 0.0f},    {0.0f, -80.0f},
                                             {2.0f, 0.0f},   {-1.0f, -80.0f}, {0.25f, -60.0f}};
    for (const auto& [f, dB] : cases) {
        // Without this the list would keep growing and the comparison, which expects exactly two
        // entries, would fail on the second pass.
        set.clear();
        TovelFunc::SetSFXValue(f);
        TovelFunc::SetBGMValue(f);
        EXPECT_EQ(set, (std::vector<std::pair<std::string, float>>{{"SFX", dB}, {"BGM", dB}})) << f;
    }
    set.clear();
    TovelFunc::SetBGMEQValue(true);
    TovelFunc::SetBGMEQValue(false);
    // Here the level is not in decibels: switching on sends 0.3 and switching off sends 1.
    EXPECT_EQ(set, (std::vector<std::pair<std::string, float>>{{"BGMEQ", 0.3f}, {"BGMEQ", 1.0f}}));
}

TEST_F(MixerLevelsTest, AParameterTheMixerLacksIsReportedAndWithoutAMixerNothingHappens) {
    LogCapture log;
    TovelFunc::SetMixerLevel("Voices", -3.0f);
    EXPECT_TRUE(log.contains("the audio mixer has no exposed parameter Voices"));

    // An empty function means that there is no mixer. The setters then return quietly, unlike the
    // case above, where a mixer exists but refuses the name.
    TovelFunc::SetAudioMixer({});
    EXPECT_FALSE(TovelFunc::HasAudioMixer());
    // The message about Voices is already in the capture and would make the check for an empty log
    // fail.
    log.clear();
    TovelFunc::SetSFXValue(1.0f);
    TovelFunc::SetBGMEQValue(true);
    EXPECT_TRUE(log.lines().empty());
    // Holds for the whole test, since the mixer function refuses Voices before it records
    // anything.
    EXPECT_TRUE(set.empty());
}

TEST(TovelFuncTest, HorizontalAngleIsSignedFromForwardTowardsRight) {
    struct Case {
        engine::Vector3 v;
        float degrees;
    };
    // The height is ignored: {1, 5, 1} is judged by x = 1 and z = 1 and gives 45, and {-3, -2, -3}
    // gives -135. Straight back is +180 and not -180. A vector with no horizontal part has no
    // direction and gives 0.
    const Case cases[] = {
        {{1, 0, 0}, 90.0f},     {{-1, 0, 0}, -90.0f}, {{0, 0, 1}, 0.0f},       {{0, 0, -1}, 180.0f},
        {{0, 1, 0}, 0.0f},      {{1, 5, 1}, 45.0f},   {{-3, -2, -3}, -135.0f}, {{0, 0, 0}, 0.0f},
        {{0.05f, 0, 0}, 90.0f},  // too short to normalise, still its direction
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(TovelFunc::HorizontalAngle(c.v), c.degrees, 1e-4f)
            << c.v.x << ", " << c.v.y << ", " << c.v.z;
    }
}

// Has just the SetBool call that the helper needs. All flags start as true, so a flag that was
// cleared and a flag that was left alone look different afterwards.
struct RecordingAnimator {
    std::map<std::string, bool> values{
        {"isWalking", true}, {"isRunning", true}, {"isSprinting", true}, {"isAiming", true}};
    void SetBool(const std::string& name, bool v) { values[name] = v; }
};

TEST(TovelFuncTest, OnDisableAnimationClearsTheThreeMovementFlagsOnly) {
    RecordingAnimator animator;
    TovelFunc::OnDisableAnimation(&animator);
    EXPECT_EQ(animator.values,
              (std::map<std::string, bool>{
                  {"isWalking", false}, {"isRunning", false}, {"isSprinting", false}, {"isAiming", true}}));
    // The cast gives the null pointer a type, from which the template can tell which animator is
    // meant. A null animator is accepted and ignored.
    TovelFunc::OnDisableAnimation(static_cast<RecordingAnimator*>(nullptr));
}

class DestroyChildrenTest : public engine::test::WorldTest {};

TEST_F(DestroyChildrenTest, EveryChildIsDetachedAtOnceAndDestroyedAtTheEndOfTheFrame) {
    GameObject* parent = GameObject::Create("Page");
    // A Ref turns false once its object is destroyed, so it can still be asked after the frame,
    // when a raw pointer could not be used.
    std::vector<Ref<GameObject>> children;
    for (int i = 0; i < 3; ++i) {
        GameObject* child = GameObject::Create("Item");
        child->transform()->SetParent(parent->transform());
        GameObject::Create("Icon")->transform()->SetParent(child->transform());
        children.emplace_back(child);
    }
    TovelFunc::DestroyChildren(parent->transform());
    // The count drops from 3 to 0 before any frame runs, so code that refills the parent straight
    // away does not find the old children among the new.
    EXPECT_EQ(parent->transform()->childCount(), 0);
    for (const auto& child : children) EXPECT_TRUE(child) << "destroyed at the end of the frame";
    frame();
    for (const auto& child : children) EXPECT_FALSE(child);
    EXPECT_NE(GameObject::Find("Page"), nullptr);

    TovelFunc::DestroyChildren(parent->transform());  // no children: nothing
    TovelFunc::DestroyChildren(nullptr);
    EXPECT_EQ(parent->transform()->childCount(), 0);
}

// A material and renderer with the members TextureCaching reads; each read of a main texture
// is counted as the load it forces.
struct CountingMaterial {
    bool hasMainTex = true;
    bool hasTexture = true;
    // Mutable because mainTexture() is const and still has to count.
    mutable int reads = 0;
    bool HasProperty(std::string_view p) const { return p == "_MainTex" && hasMainTex; }
    const CountingMaterial* mainTexture() const {
        ++reads;
        // The texture's contents do not matter here, only whether there is one, so the material's
        // own address serves as a texture that is not null.
        return hasTexture ? this : nullptr;
    }
};

// Derives from Behaviour so that it can be added to an object and found there as a component.
struct CountingRenderer : engine::Behaviour {
    std::vector<std::shared_ptr<CountingMaterial>> materials;
};

class TextureCachingTest : public engine::test::WorldTest {};

TEST_F(TextureCachingTest, ReadsEveryMainTextureBelowTheObjectInactiveOnesIncluded) {
    auto plain = std::make_shared<CountingMaterial>();
    auto noMainTex = std::make_shared<CountingMaterial>();
    noMainTex->hasMainTex = false;
    auto noTexture = std::make_shared<CountingMaterial>();
    noTexture->hasTexture = false;

    GameObject* root = GameObject::Create("Effects");
    // The null entry stands for an empty material slot, which must be skipped without a crash.
    root->AddComponent<CountingRenderer>()->materials = {plain, nullptr, noMainTex};
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->transform()->SetParent(root->transform());
    hidden->AddComponent<CountingRenderer>()->materials = {plain, noTexture};
    hidden->SetActive(false);
    GameObject* outside = GameObject::Create("Elsewhere");
    auto elsewhere = std::make_shared<CountingMaterial>();
    outside->AddComponent<CountingRenderer>()->materials = {elsewhere};

    // The result counts the textures found, not the materials visited. `plain` hangs on two
    // renderers and counts twice, and `noTexture` is read but yields null, so it adds nothing: 1 +
    // 1 = 2.
    EXPECT_EQ(TovelFunc::TextureCaching<CountingRenderer>(root), 2);
    EXPECT_EQ(plain->reads, 2);
    EXPECT_EQ(noTexture->reads, 1);
    // The property is asked for first, so a material without a main texture is not read at all.
    EXPECT_EQ(noMainTex->reads, 0);
    EXPECT_EQ(elsewhere->reads, 0);
    EXPECT_EQ(TovelFunc::TextureCaching<CountingRenderer>(nullptr), 0);
}

}  // namespace
