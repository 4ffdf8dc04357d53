// The three localiser components: first refresh before the first frame, again when enabled,
// and on the "OnLocalize" broadcast under "Canvas" when the language changes.

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/DataTypes.h"
#include "game/data/ImageLocaliserUI.h"
#include "game/data/LocalisationSystem.h"
#include "game/data/ParticleMaterialTextureLocaliserUI.h"
#include "game/data/TextLocaliserUI.h"

#include "engine/ui/Sprite.h"
#include "engine/ui/UIParticleSystem.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using L = LocalisationSystem;

// The world has to exist before the canvas is created, and the localisation state is reset before
// the world is torn down. Tests place a component under the canvas with Child to put it within
// reach of the broadcast, or create a loose object to keep it out.
class LocaliserTest : public engine::test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        RegisterDataTypes();
        L::ResetForTests();
        L::SetPlayerOptionStore([this] { return stored; }, [this](const std::string& v) { stored = v; });
        // Only the table is answered for; any other name is reported as missing, so no
        // single-language resource can step in.
        L::SetLoadFunction([](const std::string& name) -> std::optional<std::string> {
            if (name != "Localization") return std::nullopt;
            return std::string("KEY,English,Korean\ns_ok,OK,확인\ns_empty,,\n");
        });
        // The object's name matters: the language broadcast goes to what lies under "Canvas".
        canvas = engine::GameObject::Create("Canvas");
    }
    void TearDown() override {
        L::ResetForTests();
        WorldTest::TearDown();
    }
    engine::GameObject* Child(const char* name) {
        engine::GameObject* o = engine::GameObject::Create(name);
        o->transform()->SetParent(canvas->transform(), false);
        return o;
    }

    std::string stored = "English";
    engine::GameObject* canvas = nullptr;
};

// The localiser must keep the key it took from the text. After the first refresh the text reads
// OK, which could not be looked up again when the language changes.
TEST_F(LocaliserTest, TextFollowsTheLanguage) {
    engine::GameObject* o = Child("Label");
    auto* text = o->AddComponent<engine::ui::Text>();
    text->setText("s_ok");  // no key authored: the text is the key
    auto* localiser = o->AddComponent<TextLocaliserUI>();
    EXPECT_EQ(text->text(), "s_ok");  // nothing before the first frame
    frame();
    EXPECT_TRUE(localiser->started);
    EXPECT_EQ(localiser->key, "s_ok");
    EXPECT_EQ(text->text(), "OK");
    L::setLanguage("Korean");  // the broadcast reaches it under "Canvas"
    EXPECT_EQ(text->text(), "확인");
}

TEST_F(LocaliserTest, RefreshOnEnableAfterStart) {
    engine::GameObject* o = Child("Label");
    auto* text = o->AddComponent<engine::ui::Text>();
    auto* localiser = o->AddComponent<TextLocaliserUI>();
    localiser->key = "s_ok";
    // This first frame starts the component, so what follows tests enabling and not starting.
    frame();
    o->SetActive(false);
    text->setText("stale");
    // No frame runs between this and the check, so enabling itself has to replace the stale text.
    o->SetActive(true);
    EXPECT_EQ(text->text(), "OK");
}

TEST_F(LocaliserTest, EmptyResultLeavesTheText) {
    // Replaced before any lookup, this leaves the system with nothing to load. Get then returns an
    // empty text, which must not wipe what the label already shows.
    L::SetLoadFunction([](const std::string&) -> std::optional<std::string> { return std::nullopt; });
    engine::GameObject* o = Child("Label");
    auto* text = o->AddComponent<engine::ui::Text>();
    text->setText("as authored");
    o->AddComponent<TextLocaliserUI>()->key = "s_ok";
    frame();
    EXPECT_EQ(text->text(), "as authored");
}

TEST_F(LocaliserTest, OutsideTheCanvasNoBroadcastArrives) {
    engine::GameObject* o = engine::GameObject::Create("Loose");
    auto* text = o->AddComponent<engine::ui::Text>();
    o->AddComponent<TextLocaliserUI>()->key = "s_ok";
    // The first refresh comes from the component's own start and needs no broadcast, so the label
    // gets its English text and then stays on it.
    frame();
    L::setLanguage("Korean");
    EXPECT_EQ(text->text(), "OK");
}

TEST_F(LocaliserTest, ImageTakesTheLanguagesSpriteOrNone) {
    engine::GameObject* o = Child("Flag");
    auto* image = o->AddComponent<engine::ui::Image>();
    auto* localiser = o->AddComponent<ImageLocaliserUI>();
    // Only Korean is given while the stored language is English, so the first refresh meets a
    // language without an entry.
    localiser->datas.Add("Korean", "flags/korean");
    frame();
    // English has no entry: one is added, empty, and the image shows no sprite.
    EXPECT_TRUE(localiser->datas.ContainsKey("English"));
    EXPECT_EQ(localiser->sprite, "");
    EXPECT_EQ(image->sprite(), nullptr);
}

// Both localisers sit on one object, so a single language change has to reach each of them. The
// particle one has no English entry and therefore starts with an empty texture name and a null
// texture.
TEST_F(LocaliserTest, ImageAndTextureFollowTheBroadcast) {
    engine::GameObject* o = Child("Banner");
    auto* image = o->AddComponent<ImageLocaliserUI>();
    image->datas.Add("English", "banner_en");
    image->datas.Add("Korean", "banner_ko");
    auto* emitter = o->AddComponent<engine::ui::UIParticleSystem>();
    auto* particles = o->AddComponent<ParticleMaterialTextureLocaliserUI>();
    particles->datas.Add("Korean", "hud/help_ko");
    frame();
    EXPECT_EQ(image->sprite, "banner_en");
    EXPECT_EQ(particles->mainTexture, "");
    EXPECT_EQ(emitter->mainTexture(), nullptr);
    L::setLanguage("Korean");
    EXPECT_EQ(image->sprite, "banner_ko");
    EXPECT_EQ(particles->mainTexture, "hud/help_ko");
    // An assertion, because the next line dereferences the pointer.
    ASSERT_NE(emitter->mainTexture(), nullptr);
    EXPECT_EQ(emitter->mainTexture()->name, "hud/help_ko");
}

}  // namespace
