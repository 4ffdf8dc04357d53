/*
 * Checks the start-up work of ServiceManager: the display set-up and the single start of the
 * services. Adding the component to a new object triggers the work, and static state remembers
 * across objects that it has been done. For that reason SetUp, TearDown and the loop over screen
 * sizes reset that state, without which a later manager would do nothing.
 */
#include "ServicesFixture.h"

#include "engine/input/Screen.h"
#include "engine/platform/Platform.h"
#include "engine/platform/services/DisplaySettings.h"
#include "engine/platform/services/PlayerPrefs.h"
#include "game/services/AppsFlyerService.h"
#include "game/services/DebugAdKeys.h"
#include "game/services/ServiceManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

using namespace services::test;
namespace fs = std::filesystem;

namespace {

class ServiceManagerTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        dir = fs::temp_directory_path() / ("services-manager-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        ASSERT_FALSE(engine::Platform::usePersistentDataPath(dir));
        engine::PlayerPrefs::Unload();
        ServiceManager::ResetForTests();
        // Start-up would otherwise stop at the consent screen and wait for an answer.
        ServiceManager::SetCanAskConsent(false);
        AppsFlyerService::Instance().ResetForTests();
        engine::DisplaySettings::reset();
    }
    void TearDown() override {
        engine::DisplaySettings::reset();
        engine::Screen::reset();
        ServiceManager::ResetForTests();
        engine::PlayerPrefs::Unload();
        ServicesTest::TearDown();
        fs::remove_all(dir);
    }
    static ServiceManager* Make() {
        return engine::GameObject::Create("ServiceManager")->AddComponent<ServiceManager>();
    }
    fs::path dir;
};

}  // namespace

TEST_F(ServiceManagerTest, AWideScreenIsLoweredTo720WideAndTheNativeHeightKept) {
    struct Case {
        int width, height;
        int expectWidth, expectHeight;
        float deviceHeight;
    };
    // Height shrinks in proportion to width: 2340 * 720 / 1080 = 1560. The device height stays
    // 2340, the value before lowering.
    const Case cases[] = {
        {1080, 2340, 720, 1560, 2340.0f}, {720, 1280, 720, 1280, 1280.0f},  // not wider: nothing changes
    };
    for (const Case& c : cases) {
        ServiceManager::ResetForTests();
        ServiceManager::SetCanAskConsent(false);
        engine::DisplaySettings::reset();
        engine::Screen::setSize(c.width, c.height);
        Make();
        // Read without a frame in between, so the new size must already be in place when
        // AddComponent returns.
        EXPECT_EQ(engine::Screen::width(), c.expectWidth);
        EXPECT_EQ(engine::Screen::height(), c.expectHeight);
        EXPECT_FLOAT_EQ(ServiceManager::GetDeviceHieght(), c.deviceHeight) << c.width << "x" << c.height;
        EXPECT_EQ(engine::DisplaySettings::vSyncCount(), 0);
        EXPECT_EQ(engine::DisplaySettings::targetFrameRate(), 60);
    }
}

TEST_F(ServiceManagerTest, ServicesStartOnceAndALaterManagerChangesNothing) {
    engine::Screen::setSize(1080, 2340);
    Make();
    step();
    EXPECT_TRUE(ServiceManager::isInitialized);
    EXPECT_TRUE(AdMobService::Instance().AdMobInitialized());
    EXPECT_EQ(AdTypeService::Instance().interstitialList.size(), 1u);
    const int resolution = engine::DisplaySettings::resolutionVersion();

    // The screen is made wide again, so a second manager would have something to lower. An
    // unchanged resolution version shows that it did not.
    engine::Screen::setSize(1080, 2340);
    Make();
    step();
    EXPECT_EQ(engine::DisplaySettings::resolutionVersion(), resolution) << "the resolution is set once";
    EXPECT_EQ(engine::FindObjectsOfType<DebugAdKeys>().size(), 1u) << "nothing of the start-up ran again";
    EXPECT_EQ(AdTypeService::Instance().interstitialList.size(), 1u);
}
