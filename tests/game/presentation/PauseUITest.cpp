// The pause panel's switches, its privacy-policy page and the settings panel's rows, on a panel
// built in code over a fresh data folder.

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/core/Resources.h"
#include "engine/platform/services/PlayerPrefs.h"
#include "engine/platform/services/UrlOpener.h"
#include "game/data/GameSettings.h"
#include "game/data/LocalFile.h"
#include "game/data/TovelFunc.h"
#include "game/presentation/PauseUI.h"
#include "game/presentation/SettingsUI.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace engine;
namespace fs = std::filesystem;

// The tests click through the pause and settings panels and check that each change is seen on the
// panel, reaches the mixer and survives a reload. Every test starts on an emptied data folder,
// with the cached save record, preferences and settings dropped, so values come from defaults.
// Sound levels and opened addresses are recorded instead of taking effect. To imitate a new run, a
// test drops those caches and resets the world but leaves the folder alone; pointers taken before
// such a reset must be fetched again.
class PauseUITest : public engine::test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        dir_ = fs::temp_directory_path() / ("sniper_pause_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        // The call returns something that tests true on failure. The path has to move before the
        // caches below are dropped, or they could fill again from the old folder.
        ASSERT_FALSE(Platform::usePersistentDataPath(dir_));
        LocalFile::ResetForTests();
        PlayerPrefs::Unload();
        GameSettings::Instance().Reload();
        // Takes the place of the real mixer and notes each name and level in order. It holds this
        // fixture's address, so TearDown must put the engine's mixer back before the fixture is
        // gone.
        TovelFunc::SetAudioMixer([this](std::string_view name, float value) {
            levels.emplace_back(std::string(name), value);
            return true;
        });
        UrlOpener::setHeadless(true);
        UrlOpener::clearRecorded();
    }
    void TearDown() override {
        TovelFunc::SetAudioMixer(TovelFunc::EngineMixer());
        UrlOpener::setHeadless(std::nullopt);
        UrlOpener::clearRecorded();
        // The world goes before the save record and preferences are dropped, and the folder goes
        // last, once nothing kept in memory refers to it.
        WorldTest::TearDown();
        LocalFile::ResetForTests();
        PlayerPrefs::Unload();
        GameSettings::Instance().Reset();
        fs::remove_all(dir_);
    }
    GameObject* Child(GameObject* parent, const char* name) {
        GameObject* o = GameObject::Create(name);
        o->transform()->SetParent(parent->transform(), false);
        return o;
    }
    // All six references are filled before the frame runs, because the start-up step reads the
    // saved options and shows one object of each pair. The panel belongs to the world, so the
    // returned pointer is dead after a world reset.
    PauseUI* MakePanel() {
        GameObject* panel = GameObject::Create("PausePanel");
        PauseUI* ui = panel->AddComponent<PauseUI>();
        ui->soundOn = Child(panel, "SoundOn");
        ui->soundOff = Child(panel, "SoundOff");
        ui->musicOn = Child(panel, "MusicOn");
        ui->musicOff = Child(panel, "MusicOff");
        ui->hapticOn = Child(panel, "HapticOn");
        ui->hapticOff = Child(panel, "HapticOff");
        frame();  // Start sets the pairs
        return ui;
    }
    fs::path dir_;
    std::vector<std::pair<std::string, float>> levels;
};

// Each switch is clicked twice from its default of on, so it goes off and then on again. After
// each click the save is reloaded and the panel rebuilt, which means the second click flips a
// value that came from the file.
TEST_F(PauseUITest, EachSwitchFlipsItsSavedOptionItsLookAndItsMixer) {
    PauseUI* ui = MakePanel();
    LocalFile* file = LocalFile::Instance();
    ASSERT_TRUE(file->GameOptionData.isSoundEffect);  // a first launch has everything on
    EXPECT_TRUE(ui->soundOn->activeSelf());
    EXPECT_FALSE(ui->soundOff->activeSelf());

    // Pointers to members let one loop drive all three switches: the click handler, the saved
    // option and the two objects that show its state.
    struct Case {
        void (PauseUI::*click)();
        bool tovelKit::GameOptionDatas::*option;
        Ref<GameObject> PauseUI::*on;
        Ref<GameObject> PauseUI::*off;
        const char* mixer;  // nullptr: vibration has none
    };
    const Case cases[] = {
        {&PauseUI::OnClickSound, &tovelKit::GameOptionDatas::isSoundEffect, &PauseUI::soundOn,
         &PauseUI::soundOff, "SFX"},
        {&PauseUI::OnClickMusic, &tovelKit::GameOptionDatas::isBGM, &PauseUI::musicOn, &PauseUI::musicOff,
         "BGM"},
        {&PauseUI::OnClickHaptic, &tovelKit::GameOptionDatas::isHaptic, &PauseUI::hapticOn,
         &PauseUI::hapticOff, nullptr},
    };
    for (const Case& c : cases) {
        for (bool expected : {false, true}) {
            SCOPED_TRACE(std::string(c.mixer ? c.mixer : "haptic") + (expected ? " on" : " off"));
            // Building a panel may also send levels, so the list is emptied just before the click
            // and holds only what the click sent.
            levels.clear();
            (ui->*c.click)();
            EXPECT_EQ(file->GameOptionData.*c.option, expected);
            EXPECT_EQ((ui->*c.on)->activeSelf(), expected);
            EXPECT_EQ((ui->*c.off)->activeSelf(), !expected);
            if (c.mixer) {
                ASSERT_EQ(levels.size(), 1u);
                EXPECT_EQ(levels[0].first, c.mixer);
                // On sends a level of 0 and off sends -80.
                EXPECT_FLOAT_EQ(levels[0].second, expected ? 0.0f : -80.0f);
            } else {
                EXPECT_TRUE(levels.empty());
            }
            // Saved at once: a fresh load of the file reads the new value.
            LocalFile::ResetForTests();
            // The reset destroys the panel as well, so both file and ui are fetched anew before
            // the next click.
            World::instance().reset();
            file = LocalFile::Instance();
            file->GameOptionLoad();
            EXPECT_EQ(file->GameOptionData.*c.option, expected);
            ui = MakePanel();
        }
    }
}

TEST_F(PauseUITest, ThePrivacyPolicyOpensTheConfiguredHttpsPage) {
    PauseUI* ui = MakePanel();
    ui->OnClickPrivacypolicy();
    ASSERT_EQ(UrlOpener::recorded().size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so an address with
    // https further in does not pass.
    EXPECT_EQ(UrlOpener::recorded()[0].rfind("https://", 0), 0u) << UrlOpener::recorded()[0];
    EXPECT_EQ(PauseUI::PrivacyPolicyUrl(), UrlOpener::recorded()[0]);
}

// Closing is put off to the next frame, so code that runs right after Close still finds the sign
// active.
TEST_F(PauseUITest, TheMissionSignOpensAtOnceAndClosesAFrameLater) {
    GameObject* sign = GameObject::Create("MissionSign");
    MissionSignUI* m = sign->AddComponent<MissionSignUI>();
    sign->SetActive(false);
    m->Open();
    EXPECT_TRUE(sign->activeSelf());
    m->Close();
    EXPECT_TRUE(sign->activeSelf());
    frame();
    EXPECT_FALSE(sign->activeSelf());
}

// Each row is stepped on an empty folder, then read back after a simulated restart. The table
// mixes ordinary steps with far too many, to show that values stop at their limits.
TEST_F(PauseUITest, SettingRowsStepWithinTheirRangesAndSaveWhereTheyBelong) {
    struct Case {
        // A direction of 1 or -1 moves a value up or down. Direction 0 is used for rows that flip
        // or move to their next choice, so two steps on a switch bring it back to Off.
        const char* key;
        int direction;
        int times;
        std::string shown;
    };
    const Case cases[] = {
        {"lookSensitivity", 1, 2, "4.0"},     {"lookSensitivity", 1, 40, "10.0"},
        {"aimSensitivity", -1, 40, "0.5"},    {"invertVertical", 0, 1, "On"},
        {"invertVertical", 0, 2, "Off"},      {"aimMode", 0, 1, "Toggle"},
        {"leftHanded", 0, 1, "On"},           {"zoomScaledAim", 0, 1, "On"},
        {"lockAssistStrength", -1, 1, "75%"}, {"lockAssistStrength", 1, 9, "100%"},
        {"gaugeSpeed", 1, 2, "x1.5"},         {"gaugeSpeed", -1, 9, "x0.5"},
        {"frameRateCap", 0, 1, "30 fps"},     {"renderScale", -1, 9, "50%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " x" + std::to_string(c.times));
        // Here the folder is emptied as well, so no case inherits the value saved by the one
        // before it.
        LocalFile::ResetForTests();
        World::instance().reset();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        PlayerPrefs::Unload();
        GameSettings::Instance().Reload();
        GameObject* panel = GameObject::Create("SettingsPanel");
        SettingsUI* settings = panel->AddComponent<SettingsUI>();
        // Step must return true even when the value is already at its limit: 40 steps up stop at
        // 10.0 and still all succeed.
        for (int i = 0; i < c.times; ++i) ASSERT_TRUE(settings->Step(c.key, c.direction));
        EXPECT_EQ(SettingsUI::ValueText(c.key), c.shown);
        // A new run reads the same value back from the store or the options record.
        LocalFile::ResetForTests();
        // This time the folder stays, so the value can come back only from what Step wrote to
        // disk.
        World::instance().reset();
        PlayerPrefs::Unload();
        GameSettings::Instance().Reload();
        EXPECT_EQ(SettingsUI::ValueText(c.key), c.shown);
    }
    LogCapture log;
    GameObject* panel = GameObject::Create("SettingsPanel");
    // An unknown key is refused with false, and the log must name the key so that a mistyped row
    // can be found.
    EXPECT_FALSE(panel->AddComponent<SettingsUI>()->Step("brightness", 1));
    EXPECT_TRUE(log.contains("brightness"));
}

}  // namespace
