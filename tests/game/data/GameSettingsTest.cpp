// The settings in the preference store: the designed defaults, a round trip through a new run,
// and stored values out of range clamped with a warning naming the key.

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/services/PlayerPrefs.h"
#include "game/data/GameSettings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

using engine::PlayerPrefs;
namespace fs = std::filesystem;

// Exercises GameSettings against a real preference store in a temporary folder. Reload fills the
// shared instance from PlayerPrefs, Save writes it back and tells the listeners, and
// PlayerPrefs::Unload drops the loaded values so that the next read goes to the file. The instance
// and the store both outlive a test, so the fixture clears them around each one.
class GameSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("sniper_settings_" + std::to_string(::getpid()));
        // Removes what an earlier process with the same id may have left, since the first test
        // needs an empty store.
        fs::remove_all(dir_);
        ASSERT_FALSE(engine::Platform::usePersistentDataPath(dir_));
        // Comes after the path change, so values loaded from the previous location are not carried
        // into the test.
        PlayerPrefs::Unload();
    }
    void TearDown() override {
        PlayerPrefs::Unload();
        GameSettings::Instance().Reset();
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_F(GameSettingsTest, AFreshStoreGivesTheGameAsDesigned) {
    GameSettings& s = GameSettings::Instance();
    s.Reload();
    EXPECT_FALSE(s.invertVertical);
    EXPECT_FALSE(s.zoomScaledAim);
    EXPECT_EQ(s.aimMode, GameSettings::AimMode::Hold);
    EXPECT_FALSE(s.leftHanded);
    EXPECT_EQ(s.lockAssistStrength, 1.0f);
    EXPECT_EQ(s.gaugeSpeed, 1.0f);
    EXPECT_EQ(s.frameRateCap, 60);
    EXPECT_EQ(s.renderScale, 1.0f);
    // 10 over 50 would give 0.2, but the scale stays 1 while zoomScaledAim is false.
    EXPECT_EQ(s.AimScale(10.0f, 50.0f), 1.0f);  // off by default
    EXPECT_EQ(s.Vertical(3.0f), 3.0f);
}

TEST_F(GameSettingsTest, SavedSettingsComeBackInTheNextRun) {
    GameSettings& s = GameSettings::Instance();
    s.Reload();
    // The eight values all differ from the defaults, so a field that is not saved or not read back
    // shows up.
    s.invertVertical = true;
    s.zoomScaledAim = true;
    s.aimMode = GameSettings::AimMode::Toggle;
    s.leftHanded = true;
    s.lockAssistStrength = 0.25f;
    s.gaugeSpeed = 1.5f;
    s.frameRateCap = 30;
    s.renderScale = 0.75f;
    int heard = 0;
    // Adds one only if the new leftHanded value is already visible, so a count of 1 means a single
    // call made with the updated settings.
    const int id = GameSettings::AddListener([&](const GameSettings& g) { heard += g.leftHanded ? 1 : 0; });
    s.Save();
    // The listener captures a local by reference, so it must be gone before the test returns.
    GameSettings::RemoveListener(id);
    EXPECT_EQ(heard, 1);

    PlayerPrefs::Unload();  // a new run reads the file again
    // Puts the defaults back in memory, so the values checked below can only have come from the
    // store.
    s.Reset();
    s.Reload();
    EXPECT_TRUE(s.invertVertical);
    EXPECT_TRUE(s.zoomScaledAim);
    EXPECT_EQ(s.aimMode, GameSettings::AimMode::Toggle);
    EXPECT_TRUE(s.leftHanded);
    EXPECT_FLOAT_EQ(s.lockAssistStrength, 0.25f);
    EXPECT_FLOAT_EQ(s.gaugeSpeed, 1.5f);
    EXPECT_EQ(s.frameRateCap, 30);
    EXPECT_FLOAT_EQ(s.renderScale, 0.75f);
    EXPECT_FLOAT_EQ(s.AimScale(10.0f, 50.0f), 0.2f);
    EXPECT_EQ(s.Vertical(3.0f), -3.0f);
}

TEST_F(GameSettingsTest, StoredValuesOutOfRangeAreClampedAndLogged) {
    struct Case {
        std::string_view key;
        float stored;
        bool isInt;
        float expected;
    };
    // Covers both ends where a range has two: gauge speed 0.1 becomes 0.5 and 9 becomes 2. Frame
    // rate cap 144 becomes 60, while 20 and 0 become 30.
    const Case cases[] = {
        {GameSettings::kLockAssist, 3.0f, false, 1.0f},     {GameSettings::kLockAssist, -1.0f, false, 0.0f},
        {GameSettings::kGaugeSpeed, 0.1f, false, 0.5f},     {GameSettings::kGaugeSpeed, 9.0f, false, 2.0f},
        {GameSettings::kRenderScale, 0.2f, false, 0.5f},    {GameSettings::kRenderScale, 4.0f, false, 1.0f},
        {GameSettings::kFrameRateCap, 144.0f, true, 60.0f}, {GameSettings::kFrameRateCap, 20.0f, true, 30.0f},
        {GameSettings::kFrameRateCap, 0.0f, true, 30.0f},   {GameSettings::kInvertVertical, 7.0f, true, 1.0f},
        {GameSettings::kAimMode, -2.0f, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        // Leaves one bad key in the store per case, which is what makes exactly one warning the
        // right count.
        PlayerPrefs::DeleteAll();
        if (c.isInt)
            PlayerPrefs::SetInt(c.key, static_cast<int>(c.stored));
        else
            PlayerPrefs::SetFloat(c.key, c.stored);
        // Must exist before Reload, which is where the clamping is logged.
        engine::LogCapture log;
        GameSettings& s = GameSettings::Instance();
        s.Reload();
        // Brings the field behind the key to a float, so flags, the enum and numbers share one
        // comparison. A new key in the table needs its own line here, or got stays 0.
        float got = 0.0f;
        if (c.key == GameSettings::kLockAssist) got = s.lockAssistStrength;
        if (c.key == GameSettings::kGaugeSpeed) got = s.gaugeSpeed;
        if (c.key == GameSettings::kRenderScale) got = s.renderScale;
        if (c.key == GameSettings::kFrameRateCap) got = static_cast<float>(s.frameRateCap);
        if (c.key == GameSettings::kInvertVertical) got = s.invertVertical ? 1.0f : 0.0f;
        if (c.key == GameSettings::kAimMode) got = static_cast<float>(s.aimMode);
        EXPECT_FLOAT_EQ(got, c.expected);
        EXPECT_EQ(log.count(engine::LogLevel::Warning), 1);
        EXPECT_TRUE(log.contains(c.key));
    }
}

}  // namespace
