// The small device services: page opener, safe area, language, display settings, vibration,
// version, and their wiring into a run.

#include "engine/input/Screen.h"
#include "engine/platform/Application.h"
#include "engine/core/Resources.h"
#include "engine/platform/services/AppInfo.h"
#include "engine/platform/services/DisplaySettings.h"
#include "engine/platform/services/PlayerPrefs.h"
#include "engine/platform/services/SafeArea.h"
#include "engine/platform/services/Services.h"
#include "engine/platform/services/SystemLanguage.h"
#include "engine/platform/services/UrlOpener.h"
#include "engine/platform/services/Vibration.h"
#include "engine/scene/Registration.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine::test {
namespace {

TEST(UrlOpenerTest, OnlyPlainHttpsAddressesAreOpened) {
    struct Case {
        // A std::string because the last address is built at run time, with 2100 characters after
        // the host to pass the limit of 2048.
        std::string url;
        const char* refusal;  // nullptr: accepted
    };
    const std::vector<Case> cases = {
        {"https://example.org/privacy", nullptr},
        {"HTTPS://Example.org:8443/a?b=c#d", nullptr},
        {"http://example.org/", "not an https address"},
        {"file:///etc/passwd", "not an https address"},
        {"javascript:alert(1)", "not an https address"},
        {"https://", "address has no host"},
        {"https://example.org/a b", "space or control character"},
        {"https://example.org/\n; rm -rf ~", "space or control character"},
        {"https://user@example.org/", "user name"},
        {"https://exa$mple.org/", "host name has a character"},
        {"https://example.org/" + std::string(2100, 'a'), "longer than 2048"},
    };
    // In headless mode an accepted address is added to recorded(), where the test can count it.
    // The mode and the list are static, so both are put back at the end.
    UrlOpener::setHeadless(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.substr(0, 60));
        UrlOpener::clearRecorded();
        const auto why = UrlOpener::Check(c.url);
        if (c.refusal) {
            ASSERT_TRUE(why);
            EXPECT_NE(why->find(c.refusal), std::string::npos) << *why;
        } else {
            EXPECT_FALSE(why) << *why;
        }
        // OpenUrl has to agree with Check on each address, so a refusal cannot be passed over by
        // calling OpenUrl directly.
        EXPECT_EQ(UrlOpener::OpenUrl(c.url), c.refusal == nullptr);
        EXPECT_EQ(UrlOpener::recorded().size(), c.refusal ? 0u : 1u) << "refused pages are never opened";
    }
    UrlOpener::setHeadless(std::nullopt);
    UrlOpener::clearRecorded();
}

TEST(UrlOpenerTest, StorePagesAreOpenedByPackageId) {
    UrlOpener::setHeadless(true);
    UrlOpener::clearRecorded();
    EXPECT_TRUE(UrlOpener::OpenStorePage("com.example.game"));
    // The id goes into the query of the store address, where an '&' would start a second
    // parameter.
    EXPECT_FALSE(UrlOpener::OpenStorePage("com.example.game&x=1"));
    EXPECT_FALSE(UrlOpener::OpenStorePage(""));
    // Three calls were made but only the first was accepted, so just one page is recorded.
    ASSERT_EQ(UrlOpener::recorded().size(), 1u);
    EXPECT_EQ(UrlOpener::recorded()[0], "https://play.google.com/store/apps/details?id=com.example.game");
    UrlOpener::setHeadless(std::nullopt);
    UrlOpener::clearRecorded();
}

TEST(SafeAreaTest, InsetsCarveTheScreenAndBadOnesChangeNothing) {
    Screen::setSize(1080, 1920);
    SafeArea::clear();
    EXPECT_EQ(SafeArea::Get(), Rect(0, 0, 1080, 1920)) << "the whole screen on a desktop";
    struct Case {
        SafeAreaInsets insets;
        bool accepted;
        Rect area;
    };
    // The insets are in the order top, bottom, left, right, and the area's y counts from the
    // bottom edge. With 88 and 34 the area starts at y 34 and is 1920 - 122 = 1798 high. A top
    // inset of 2000 is more than the screen has, so the height stops at 0. The order of the cases
    // matters: the two refused ones expect the area left by the case before them.
    const std::vector<Case> cases = {
        {{88, 34, 0, 0}, true, {0, 34, 1080, 1920 - 122}},  {{0, 0, 40, 60}, true, {40, 0, 980, 1920}},
        {{2000, 0, 0, 0}, true, {0, 0, 1080, 0}},           {{-1, 0, 0, 0}, false, {0, 0, 1080, 0}},
        {{0, std::nanf(""), 0, 0}, false, {0, 0, 1080, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SafeArea::simulate(c.insets), c.accepted);
        EXPECT_EQ(SafeArea::Get(), c.area);
    }
    SafeArea::clear();
    Screen::reset();
}

TEST(SafeAreaTest, InsetTextIsParsedOrNamesWhatIsWrong) {
    std::string error;
    auto ok = SafeArea::ParseInsets("88,34,0,12.5", error);
    ASSERT_TRUE(ok) << error;
    EXPECT_FLOAT_EQ(ok->top, 88);
    EXPECT_FLOAT_EQ(ok->bottom, 34);
    EXPECT_FLOAT_EQ(ok->right, 12.5f);
    // Too few values, too many, a word, a negative number and an empty text are each refused with
    // a message that mentions the safe area.
    for (const char* bad : {"88,34,0", "88,34,0,0,0", "a,0,0,0", "1,-2,0,0", ""}) {
        error.clear();
        EXPECT_FALSE(SafeArea::ParseInsets(bad, error)) << bad;
        EXPECT_NE(error.find("safe area"), std::string::npos) << error;
    }
}

TEST(SystemLanguageTest, LocalesAndNamesMapToTheGamesLanguageNames) {
    // For Korean and English the region and encoding make no difference, but for Chinese the
    // region or script picks the traditional or the simplified name. A full language name is
    // accepted as it is, and anything unknown or empty becomes "Unknown".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ko", "Korean"},
        {"ko_KR", "Korean"},
        {"ko-KR.UTF-8", "Korean"},
        {"en_US", "English"},
        {"ar", "Arabic"},
        {"zh-TW", "ChineseTraditional"},
        {"zh_Hant", "ChineseTraditional"},
        {"zh_CN", "ChineseSimplified"},
        {"Japanese", "Japanese"},
        {"xx", "Unknown"},
        {"", "Unknown"},
    };
    for (const auto& [in, name] : cases) EXPECT_EQ(SystemLanguage::NameOf(in), name) << in;
}

// The sources are removed one at a time, from the strongest down. The override is set while the
// variable still says Korean, so French shows which of the two wins.
TEST(SystemLanguageTest, AnOverrideWinsOverTheEnvironmentWhichWinsOverTheSystem) {
    ::setenv("SNIPER_LANGUAGE", "ko", 1);
    EXPECT_EQ(SystemLanguage::Current(), "Korean");
    SystemLanguage::setOverride("fr_FR");
    EXPECT_EQ(SystemLanguage::Current(), "French");
    SystemLanguage::setOverride(std::nullopt);
    ::unsetenv("SNIPER_LANGUAGE");
    // The language of the machine that runs the test is not known here, so it can only be checked
    // for being there at all.
    EXPECT_FALSE(SystemLanguage::Current().empty());
}

TEST(DisplaySettingsTest, SetResolutionChangesTheScreenAndKeepsTheNativeSize) {
    DisplaySettings::reset();
    Screen::setSize(1440, 2560);
    // Read before the change, because the test compares against this start value and not against a
    // fixed number.
    const int version = DisplaySettings::resolutionVersion();
    EXPECT_EQ(DisplaySettings::nativeHeight(), 2560);
    // The game's rule: 720 wide, the height scaled the same way.
    ASSERT_TRUE(DisplaySettings::SetResolution(720, 2560 * 720 / 1440, true));
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_EQ(Screen::height(), 1280);
    EXPECT_TRUE(DisplaySettings::fullScreen());
    EXPECT_EQ(DisplaySettings::nativeWidth(), 1440);
    EXPECT_EQ(DisplaySettings::nativeHeight(), 2560);
    EXPECT_EQ(DisplaySettings::resolutionVersion(), version + 1);
    // Zero, negative and oversized values are refused. They leave both the screen and the version
    // as they were, so the version counts accepted changes only.
    for (auto [w, h] : {std::pair{0, 100}, std::pair{100, -1}, std::pair{20000, 100}}) {
        EXPECT_FALSE(DisplaySettings::SetResolution(w, h, false));
        EXPECT_EQ(Screen::width(), 720);
    }
    EXPECT_EQ(DisplaySettings::resolutionVersion(), version + 1);
    DisplaySettings::reset();
}

TEST(DisplaySettingsTest, FrameRateAndVSyncAreKeptInRange) {
    DisplaySettings::reset();
    // A rate of 0 or less becomes -1, which stands for no target, and 5000 is cut to 1000.
    const std::vector<std::pair<int, int>> rates = {{60, 60}, {0, -1}, {-5, -1}, {5000, 1000}};
    for (auto [in, out] : rates) {
        DisplaySettings::setTargetFrameRate(in);
        EXPECT_EQ(DisplaySettings::targetFrameRate(), out) << in;
    }
    // The sync count is held between 0 and 4, so -1 becomes 0 and 9 becomes 4.
    const std::vector<std::pair<int, int>> syncs = {{0, 0}, {2, 2}, {-1, 0}, {9, 4}};
    for (auto [in, out] : syncs) {
        DisplaySettings::setVSyncCount(in);
        EXPECT_EQ(DisplaySettings::vSyncCount(), out) << in;
    }
    DisplaySettings::reset();
}

TEST(DisplaySettingsTest, TheWaitHoldsTheTargetRateOnlyWithoutVSync) {
    struct Case {
        int vsync, fps;
        double frame, wait;
    };
    // The wait is what is left of the frame's share of time. At 60 frames per second a share is
    // about 16.7 ms, so a frame that took 4 ms waits about 12.7 ms. A frame of 50 ms is already
    // late and waits 0, as does one with a negative time.
    const std::vector<Case> cases = {
        {0, 60, 0.004, 1.0 / 60 - 0.004},
        {0, 30, 0.010, 1.0 / 30 - 0.010},
        {0, 60, 0.050, 0.0},  // late: no wait
        {1, 60, 0.004, 0.0},  // the swap paces it
        {0, -1, 0.004, 0.0},  // no target
        {0, 60, -1.0, 0.0},
    };
    for (const auto& c : cases) {
        // Each case starts from the defaults, so the settings of the one before cannot change its
        // result.
        DisplaySettings::reset();
        DisplaySettings::setVSyncCount(c.vsync);
        DisplaySettings::setTargetFrameRate(c.fps);
        EXPECT_NEAR(DisplaySettings::SecondsToWait(c.frame), c.wait, 1e-12)
            << c.vsync << " " << c.fps << " " << c.frame;
    }
    DisplaySettings::reset();
}

TEST(VibrationTest, WithoutAMotorAVibrationIsCountedAndShakesNothing) {
    // The counter is static, so it is cleared before and after to keep the count of 2 independent
    // of other tests.
    Vibration::resetRequests();
    EXPECT_EQ(Vibration::Vibrate(), 0);
    EXPECT_EQ(Vibration::Vibrate(), 0);
    EXPECT_EQ(Vibration::requests(), 2);
    Vibration::resetRequests();
}

TEST(AppInfoTest, TheVersionIsTheProjectsDottedVersion) {
    const std::string& v = AppInfo::version();
    ASSERT_FALSE(v.empty());
    // Two dots and nothing but digits otherwise: a version with a suffix such as "1.2.3-beta"
    // would fail the next check.
    EXPECT_EQ(std::count(v.begin(), v.end(), '.'), 2) << v;
    EXPECT_EQ(v.find_first_not_of("0123456789."), std::string::npos) << v;
}

class ServicesRunTest : public WorldTest {};

TEST_F(ServicesRunTest, ARunSimulatesItsSafeAreaAndKeepsThePreferencesSetDuringIt) {
    // The resource root is shared by the whole process, so it is remembered here and put back
    // after the run.
    const auto previousRoot = Resources::root();
    Resources::setRoot(SERVICES_TEST_ASSETS);
    RegisterEngineTypes();
    InstallServices();
    const auto dir = std::filesystem::temp_directory_path() / "sniper-services-run";
    std::optional<Rect> during;
    // The hook runs inside Application::main, which is the only time the simulated safe area can
    // be seen. It also sets a preference, so that the end of the run has something to save.
    const int probe = Application::addRunHook({[&](const AppOptions&) {
                                                   during = SafeArea::Get();
                                                   PlayerPrefs::SetInt("qz_gold2x_counter", 7);
                                               },
                                               {}});
    // A named string, because argv keeps only the pointer from c_str() and the text has to outlive
    // the run.
    const std::string dataDir = (dir / "data").string();
    const char* argv[] = {"sniper", "--headless", "--scene",       "Empty",       "--frames",
                          "1",      "--data-dir", dataDir.c_str(), "--safe-area", "100,20,0,0"};
    // 10 is the number of entries in argv and has to change along with the list.
    const int code = Application::main(10, argv);
    // The hook is removed and the root restored before the first ASSERT, which would leave the
    // function early and carry them over into later tests.
    Application::removeRunHook(probe);
    Resources::setRoot(previousRoot);
    // Drops the values held in memory, so that GetInt below has to read the file. Its default of 1
    // differs from the 7 that was set, so a lost value would show.
    PlayerPrefs::Unload();
    const bool saved = std::filesystem::exists(dir / "data" / PlayerPrefs::kFileName);
    const int counter = PlayerPrefs::GetInt("qz_gold2x_counter", 1);
    // GetInt loaded the preferences again, so they are dropped once more before their folder is
    // deleted.
    PlayerPrefs::Unload();
    std::filesystem::remove_all(dir);
    ASSERT_EQ(code, 0);
    EXPECT_TRUE(saved) << "the end of the run saves what changed";
    EXPECT_EQ(counter, 7);
    ASSERT_TRUE(during);
    // A top inset of 100 and a bottom inset of 20 take 120 off the height and put the lower edge
    // at 20.
    EXPECT_EQ(*during,
              Rect(0, 20, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()) - 120));
    // After the run the area is the whole screen again, so the simulated insets end with the run
    // that asked for them.
    EXPECT_EQ(SafeArea::Get(),
              Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())));
}

}  // namespace
}  // namespace engine::test
