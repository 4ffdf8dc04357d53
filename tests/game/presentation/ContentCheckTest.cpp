// The start-up check of the HUD and effect templates: the shipped ones pass, and a broken one is
// named by its file, the object's path and what it lacks.

#include "PresentationFixture.h"

#include "engine/core/ContentError.h"
#include "game/presentation/PresentationContentCheck.h"

#include <gtest/gtest.h>

#include <fstream>

namespace presentationtest {
namespace {

namespace fs = std::filesystem;

// Lets a test point the engine at an assets folder of its own making and puts the shipped assets
// back afterwards. Tests that do not call Only() see the assets root the base fixture leaves in
// place.
class ContentCheckTest : public PresentationTest {
protected:
    void TearDown() override {
        // The root is switched back and the template cache emptied before the folder is deleted,
        // so no broken template from here is handed to a later test.
        engine::Resources::setRoot(SNIPER_ASSETS_DIR);
        engine::Prefabs::Clear();
        fs::remove_all(root_);
        PresentationTest::TearDown();
    }
    // An assets root holding only `file` (under prefabs/) with `text`.
    void Only(const std::string& file, const std::string& text) {
        // Starts from an empty folder, so a file from an earlier case cannot answer for one that
        // should be missing.
        fs::remove_all(root_);
        fs::create_directories((root_ / "prefabs" / file).parent_path());
        // The unnamed stream closes at the end of the statement, so the text is on disk before the
        // engine looks for it.
        std::ofstream(root_ / "prefabs" / file) << text;
        engine::Resources::setRoot(root_);
        // Two cases use the same file name with different texts, and a cached template would make
        // the second repeat the first one's error.
        engine::Prefabs::Clear();
    }
    // The process id keeps test processes that run at the same time out of each other's folder.
    fs::path root_ = fs::temp_directory_path() / ("sniper_hudcheck_" + std::to_string(::getpid()));
};

TEST_F(ContentCheckTest, EveryShippedHudAndEffectTemplatePasses) {
    // A lower bound on the list, since the check below would pass for an empty list as well.
    EXPECT_GE(PresentationContentCheck::ShippedTemplates().size(), 25u);
    EXPECT_NO_THROW(PresentationContentCheck::ShippedContent());
}

TEST_F(ContentCheckTest, ABrokenTemplateIsNamedWithItsObjectAndWhatItLacks) {
    struct Case {
        const char* name;
        const char* file;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"an effect that never returns to its pool", "fx/muzzle.prefab.json",
         R"({"objects": [{"id": 1, "name": "Muzzle", "components": [{"type": "ParticleSystem"}]}]})",
         "prefabs/fx/muzzle.prefab.json: Muzzle: has no ParticleReturner"},
        {"a pool without its template", "ui/hud.prefab.json",
         R"({"objects": [{"id": 1, "name": "GameUI", "components": [{"type": "GameUI"}],
             "children": [{"id": 2, "name": "Bars", "components": [{"type": "UIPrefabPooler", "parent": {"ref": 1}}]}]}]})",
         "prefabs/ui/hud.prefab.json: GameUI/Bars: UIPrefabPooler has no template (pooledObject)"},
        {"a HUD without its HP bars", "ui/hud.prefab.json",
         R"({"objects": [{"id": 1, "name": "GameUI", "components": [{"type": "GameUI"}]}]})",
         "prefabs/ui/hud.prefab.json: GameUI: GameUI has no hpBarPooler"},
        {"a popup without its number", "ui/damage_popup.prefab.json",
         R"({"objects": [{"id": 1, "name": "DamagePopup", "components": [{"type": "PopupDamageUI"}]}]})",
         "prefabs/ui/damage_popup.prefab.json: DamagePopup: PopupDamageUI has no text"},
        {"an unreadable template", "fx/explosion.prefab.json", "{\"objects\": [",
         "prefabs/fx/explosion.prefab.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Only(c.file, c.text);
        std::string name = c.file;
        // Templates are asked for by name without the ending, so "fx/muzzle.prefab.json" becomes
        // "fx/muzzle".
        name = name.substr(0, name.size() - std::string(".prefab.json").size());
        try {
            PresentationContentCheck::Template(name);
            // Reached only when no exception was thrown. The broken template has then passed,
            // which is a failure too.
            ADD_FAILURE() << "no error";
        } catch (const engine::ContentError& e) {
            // Searches for a part of the message, so the unreadable file needs to be named but the
            // parser's own wording stays free.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // The folder now holds some other template, so the name asked for below has no file behind it.
    Only("ui/other.prefab.json", "{}");
    EXPECT_THROW(PresentationContentCheck::Template("ui/hp_bar"), engine::ContentError) << "a missing file";
}

}  // namespace
}  // namespace presentationtest
