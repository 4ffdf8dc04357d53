/*
 * Runs the consent question and the store review through real scene objects and checks what
 * reaches the SDKs. A ServiceManager is created, the buttons are pressed by their path in the
 * scene, and the answer is read back from the stored preferences and from what DisplayAds
 * received. Preferences live in a temporary directory, so a second run can be played by unloading
 * them and resetting the services. UrlOpener is headless here and records pages for the tests to
 * count.
 */
#include "ServicesFixture.h"

#include "engine/platform/Platform.h"
#include "engine/platform/services/PlayerPrefs.h"
#include "engine/platform/services/UrlOpener.h"
#include "engine/sdk/StoreReview.h"
#include "engine/ui/Button.h"
#include "game/services/ConsentScreen.h"
#include "game/services/ReviewService.h"
#include "game/services/ServiceManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

using namespace services::test;
namespace fs = std::filesystem;

namespace {

class ConsentAndReviewTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        dir = fs::temp_directory_path() / ("services-consent-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        ASSERT_FALSE(engine::Platform::usePersistentDataPath(dir));
        engine::PlayerPrefs::Unload();
        ServiceManager::ResetForTests();
        engine::UrlOpener::setHeadless(true);
        engine::UrlOpener::clearRecorded();
        engine::sdk::ReviewManager::Reset();
    }
    void TearDown() override {
        engine::UrlOpener::setHeadless(std::nullopt);
        engine::sdk::ReviewManager::Reset();
        ServiceManager::ResetForTests();
        engine::PlayerPrefs::Unload();
        ServicesTest::TearDown();
        fs::remove_all(dir);
    }
    // A failed ASSERT leaves this helper but not the calling test, which carries on with the
    // failure recorded.
    static void Press(const std::string& path) {
        engine::GameObject* g = engine::GameObject::Find(path);
        ASSERT_TRUE(g) << path;
        g->GetComponent<engine::ui::Button>()->Press();
    }
    fs::path dir;
};

// An empty component, there to be passed as the host that ShowPlayReview asks for.
class Host : public engine::Behaviour {};

}  // namespace

TEST_F(ConsentAndReviewTest, ADeclinedConsentIsStoredAndIsWhatTheNetworksReceive) {
    engine::GameObject::Create("ServiceManager")->AddComponent<ServiceManager>();
    step();
    ASSERT_TRUE(engine::GameObject::Find("ConsentScreen")) << "asked before any network starts";
    EXPECT_FALSE(engine::sdk::DisplayAds::Initialized());
    // Press fails if it cannot find its button, so the screen has to survive until a frame runs.
    // Decline comes first and must win over the Allow that follows.
    Press("ConsentScreen/Panel/Decline");
    Press("ConsentScreen/Panel/Allow");  // a second tap in the same frame changes nothing
    steps(30);
    EXPECT_FALSE(engine::GameObject::Find("ConsentScreen"));
    EXPECT_EQ(ConsentScreen::Stored(), false);
    const auto got = engine::sdk::DisplayAds::received();
    EXPECT_TRUE(got.initialised);
    EXPECT_EQ(got.consent, false);
    EXPECT_EQ(got.mediationConsent, false);

    // The next run finds the answer and does not ask again.
    engine::PlayerPrefs::Unload();
    ServiceManager::ResetForTests();
    AdMobService::Instance().ResetForTests();
    // Clears what the first run delivered, so the final check sees what the second start sent.
    engine::sdk::DisplayAds::Reset();
    engine::GameObject::Create("ServiceManager2")->AddComponent<ServiceManager>();
    step();
    EXPECT_FALSE(engine::GameObject::Find("ConsentScreen"));
    EXPECT_EQ(engine::sdk::DisplayAds::received().consent, false);
}

TEST_F(ConsentAndReviewTest, ARunNobodyWatchesNeverAsksAndStoresNothing) {
    // With asking switched off, start-up does not wait for an answer: after one frame the ad SDK
    // has already been given a consent of false.
    ServiceManager::SetCanAskConsent(false);
    engine::GameObject::Create("ServiceManager")->AddComponent<ServiceManager>();
    step();
    EXPECT_FALSE(engine::GameObject::Find("ConsentScreen"));
    EXPECT_FALSE(ConsentScreen::Stored());
    EXPECT_EQ(engine::sdk::DisplayAds::received().consent, false) << "no answer is no consent";
}

TEST_F(ConsentAndReviewTest, TheReviewFallsBackToTheConfiguredStorePage) {
    auto* host = engine::GameObject::Create("Host")->AddComponent<Host>();
    struct Case {
        bool inApp;
        const char* store;
        size_t pagesOpened;
        int launches;
    };
    // The in-app review has priority: when it is available it is launched once and no page opens.
    // The configured page is used only when it is not.
    const Case cases[] = {
        {false, "https://store.example/app", 1, 0},
        {true, "https://store.example/app", 0, 1},
        {false, "", 0, 0},  // no page configured: logged, nothing opens
    };
    for (const Case& c : cases) {
        engine::UrlOpener::clearRecorded();
        engine::sdk::ReviewManager::Reset();
        engine::sdk::ReviewManager::SetAvailable(c.inApp);
        settings.storeReviewUrl = c.store;
        settings.storeOn = *c.store != 0;
        ReviewService::Instance().ShowPlayReview(host);
        // Sixty frames make one second, time for a review request to run its course before pages
        // and launches are counted.
        steps(60);
        EXPECT_EQ(engine::UrlOpener::recorded().size(), c.pagesOpened) << c.inApp << " " << c.store;
        // The first record is read only where a page is expected, since the list is empty in the
        // other cases.
        if (c.pagesOpened) {
            EXPECT_EQ(engine::UrlOpener::recorded()[0], c.store);
        }
        EXPECT_EQ(engine::sdk::ReviewManager::Launches(), c.launches);
    }
}
