// The shipped character templates load and carry what the characters rely on. What they lack is
// tolerated at run time, so it is reported here, not failed, while the content is being authored.

#include "WorldFixture.h"

#include "game/data/DataTypes.h"
#include "game/stage/StageTypes.h"
#include "game/world/ActorContentCheck.h"

#include "engine/scene/Prefabs.h"
#include "engine/ui/UiRegistration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>

using namespace engine;
using worldtest::WorldFixture;

namespace {

namespace fs = std::filesystem;

class CharacterContentTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        ui::RegisterUiTypes();
        RegisterDataTypes();   // localised sprites and particle textures
        RegisterStageTypes();  // the body-part markers
        Resources::setRoot(SNIPER_ASSETS_DIR);
        Prefabs::Clear();
    }
    void TearDown() override {
        Prefabs::Clear();
        WorldFixture::TearDown();
    }
};

TEST_F(CharacterContentTest, EveryCharacterTemplateLoadsAndItsGapsAreReported) {
    const fs::path dir = fs::path(SNIPER_ASSETS_DIR) / "prefabs" / "characters";
    if (!fs::exists(dir)) GTEST_SKIP() << "no character templates yet";
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string file = entry.path().filename().string();
        const std::string suffix = ".prefab.json";
        if (file.size() <= suffix.size() || file.substr(file.size() - suffix.size()) != suffix) continue;
        const std::string name = "characters/" + file.substr(0, file.size() - suffix.size());
        GameObject* templ = nullptr;
        try {
            templ = Prefabs::Get(name);
        } catch (const ContentError& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        ASSERT_NE(templ, nullptr) << name;
        // The player's avatar is no character of the battlefield.
        if (!templ->GetComponent<Actor>() && name != "characters/player_avatar")
            std::cout << "warning: " << name << ": its root carries no Actor\n";
        for (const std::string& w : ActorContentWarnings(*templ))
            std::cout << "warning: " << name << ": " << w << "\n";
    }
}

}  // namespace
