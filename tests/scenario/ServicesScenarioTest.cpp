// A Sandbox stage played headless with the ad stand-ins at full and at no fill: the stage ends
// the same way, every ad request comes back to its caller, and the analytics file holds the
// stage's events. F7 and F8 ask for an interstitial and a rewarded ad as the game's screens do.

#include "support/RunSniper.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Scenarios that run the game as a separate headless process and judge it from outside: the exit
// code, the state dump and the analytics file. SetUp writes a save and an input script into the
// test's own folder, Play starts the program on them, and the checks then read the parsed dump
// through Component and the event log through Analytics. The folder is the shared state, so
// Analytics must be read after a run. The last test replaces the script and the save with its own
// setup and adds a local HTTP server for the configuration.
class ServicesScenario : public scenario::DataDirTest {
protected:
    ServicesScenario() : DataDirTest("services-scenario") {}
    void SetUp() override {
        // The base goes first because it empties and recreates the folder; run later, it would
        // delete the save and the script written below.
        DataDirTest::SetUp();
        // Row 1: every enemy must die; its script wins the stage.
        SaveRow(1);
        // A missing or malformed script throws here, so the test fails before the game starts.
        nlohmann::json script = nlohmann::json::parse(
            std::ifstream(std::string(SNIPER_ASSETS_DIR) + "/input/sandbox_allenemy.json"));
        // The two ad requests are added to the winning script, ten frames apart, so the second
        // comes soon after the first.
        script["events"].push_back({{"frame", 120}, {"type", "key"}, {"key", "f7"}, {"action", "press"}});
        script["events"].push_back({{"frame", 130}, {"type", "key"}, {"key", "f8"}, {"action", "press"}});
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the game opens it.
        std::ofstream(dir / "input.json") << script.dump();
    }

    // Paths are single-quoted because the string is run by a shell; `ads` is passed bare, so it
    // must hold no spaces or shell characters. An empty `ads` leaves the flag out altogether, and
    // the program then uses its default.
    scenario::Run Play(const std::string& ads, int frames) {
        return scenario::RunSniper(
            "--headless --scene Sandbox --frames " + std::to_string(frames) + " --data-dir '" + dir.string() +
            "' --input '" + (dir / "input.json").string() + "'" + (ads.empty() ? "" : " --ads " + ads));
    }
    // The reference points into `dump`, or to a shared null value when nothing matches, so the
    // dump must outlive it.
    static const nlohmann::json& Component(const nlohmann::json& dump, const std::string& path,
                                           const std::string& type) {
        return scenario::FindComponent(dump, path, type);
    }
    // Each line is parsed as a JSON document of its own. A missing file gives an empty list, while
    // a malformed line throws.
    std::vector<nlohmann::json> Analytics() const {
        std::ifstream in(dir / "analytics.jsonl");
        std::vector<nlohmann::json> out;
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    // Parameters are compared as a whole: an extra or missing key is a mismatch, and the number 1
    // does not equal the string "1". Key order does not matter.
    static bool Has(const std::vector<nlohmann::json>& events, const std::string& name,
                    const nlohmann::json& params) {
        for (const auto& e : events)
            if (e["event"] == name && e["params"] == params) return true;
        return false;
    }
};

}  // namespace

TEST_F(ServicesScenario, WithNoAdEverReadyTheStagePlaysThroughAndEveryRequestComesBack) {
    const scenario::Run run = Play("fill=0", 600);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Component(run.dump, "GameManager", "GameManager")["IsGameFinished"].get<bool>())
        << run.output;
    const nlohmann::json& keys = Component(run.dump, "DebugAdKeys", "DebugAdKeys");
    // Finished requests and paid rewards are counted apart: with no ad, both requests finish once
    // while the reward count stays at 0.
    EXPECT_EQ(keys["interstitialsDone"], 1) << "the interstitial's continuation ran at once";
    EXPECT_EQ(keys["rewardedFlowsDone"], 1) << "the rewarded request finished";
    EXPECT_EQ(keys["rewards"], 0);
    EXPECT_FALSE(scenario::FindObject(run.dump, "AdPresenter"))
        << "no ad and no banner ever came to the screen";

    const auto events = Analytics();
    EXPECT_TRUE(Has(events, "qz_stage_table", {{"value", "StageTable"}}))
        << "the table of the remote configuration";
    EXPECT_TRUE(Has(events, "level_start", {{"Stage", 1}}));
    EXPECT_TRUE(Has(events, "level_end", {{"success", 1}}));
    // The level is text in this event, unlike the numeric Stage in level_start, and the exact
    // comparison depends on that.
    EXPECT_TRUE(Has(events, "fb_mobile_level_achieved",
                    {{"fb_content_id", "stage_clear"}, {"fb_level", "1"}, {"fb_success", "success"}}));
}

TEST_F(ServicesScenario, WithAdsServedTheStageShowsABannerAnInterstitialAndPaysARewardOnce) {
    const scenario::Run run = Play("", 900);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Component(run.dump, "GameManager", "GameManager")["IsGameFinished"].get<bool>())
        << run.output;
    const nlohmann::json& keys = Component(run.dump, "DebugAdKeys", "DebugAdKeys");
    EXPECT_EQ(keys["interstitialsDone"], 1) << run.output;
    EXPECT_EQ(keys["rewards"], 1) << "watched through: paid once";
    EXPECT_EQ(keys["rewardedFlowsDone"], 1);
    const nlohmann::json& presenter = Component(run.dump, "AdPresenter", "AdPresenterView");
    EXPECT_EQ(presenter["presented"], 2) << "the interstitial, then the rewarded ad that waited for it";
    EXPECT_EQ(presenter["watched"], 2);
    const nlohmann::json* banner = scenario::FindObject(run.dump, "AdPresenter/Banner");
    // Stops the test on a null pointer, since the next check dereferences it.
    ASSERT_TRUE(banner);
    EXPECT_TRUE(banner->value("active", false)) << "the stage's banner";
}

TEST_F(ServicesScenario, ABadAdsFlagIsAUsageError) {
    const scenario::Run run = Play("fill=2", 10);
    // RunSniper reports -1 when the process could not be started or did not exit normally, so 2
    // can't be mistaken for a crash.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("--ads: fill"), std::string::npos) << run.output;
}

namespace {

// A configuration server on this machine answering every request with a one-second cool time,
// so a short run reaches the point where an interstitial is allowed.
class ConfigServer {
public:
    ConfigServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroing the address leaves the port at 0, which asks the system for any free port, so no
        // fixed number can clash with another process.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // On failure the constructor returns with `port_` still 0 and no thread started, which is
        // what ok() reports.
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(fd_, 4) != 0)
            return;
        // The chosen port is known only after bind, so it is read back here and converted from
        // network byte order.
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // The descriptor is captured by value, so the thread never touches the object's members.
        thread_ = std::thread([fd = fd_] {
            for (;;) {
                const int c = ::accept(fd, nullptr, nullptr);
                // A failed accept is the loop's only way out; the destructor causes it by shutting
                // the socket down.
                if (c < 0) return;
                char request[2048];
                (void)::recv(c, request, sizeof request, 0);
                const std::string body = R"({"CoolTime": 1})";
                // Content-Length is taken from the body, here 15 bytes, so the client knows where
                // the reply ends. The request itself is read but not examined.
                const std::string reply =
                    "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                    "\r\nConnection: close\r\n\r\n" + body;
                (void)::send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
                ::close(c);
            }
        });
    }
    // The order matters: shutdown wakes the blocked accept, join waits for the thread to leave,
    // and only then is the descriptor closed, so the thread can't use a number that has been
    // reused.
    ~ConfigServer() {
        ::shutdown(fd_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        ::close(fd_);
    }
    std::string Flag() const {
        return "--config-url http://127.0.0.1:" + std::to_string(port_) + "/config.json";
    }
    bool ok() const { return port_ != 0; }

private:
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace

// From the Loading scene: stage 1 won, the doubled-gold offer taken, the claim, and the next
// stage, with the ads served and with none ever ready.
TEST_F(ServicesScenario, FromTheLoadingSceneThroughTwoStagesWithAndWithoutAds) {
    // Declared outside the loop so that one server, on one port, answers both runs.
    ConfigServer config;
    ASSERT_TRUE(config.ok());
    const std::string head = "/model/hips/spine_01/spine_02/spine_03/neck/head";
    // The first raw string ends right after "Zombie Green" so that `head` can be joined on, giving
    // one target path that runs down to the head bone.
    const std::string events =
        R"([{"frame": 100, "type": "key", "key": "space", "action": "press"},
            {"frame": 130, "type": "aim", "target": "Stages/Sandbox_AllEnemy/Zombie Green)" +
        head + R"("},
            {"frame": 160, "type": "aim", "target": "Stages/Sandbox_AllEnemy/Zombie Red/TargetSphere"},
            {"frame": 700, "type": "tapUI", "path": "Canvas/ResultUI/Succeed/ClaimAD"},
            {"frame": 1150, "type": "tapUI", "path": "Canvas/ResultUI/Succeed/Claim"}])";
    std::ofstream(dir / "loop.json") << R"({"events": )" << events << "}";
    struct Case {
        const char* ads;
        bool served;
    };
    for (const Case& c : {Case{"", true}, Case{"fill=0", false}}) {
        SCOPED_TRACE(c.ads);
        // This also removes the row 1 save from SetUp and the first pass's analytics; a gold_2x
        // event left there would satisfy the second pass's check.
        for (const auto& e : fs::directory_iterator(dir))  // a fresh install, keeping the script
            if (e.path().filename() != "loop.json") fs::remove_all(e.path());
        // No scene is named, unlike in Play, so the game starts where it does by default. The 1650
        // frames leave 500 after the last tap at 1150 for the next stage to come up.
        const scenario::Run run =
            scenario::RunSniper("--headless --frames 1650 --data-dir '" + dir.string() + "' --input '" +
                                (dir / "loop.json").string() + "' " + config.Flag() +
                                (*c.ads ? std::string(" --ads ") + c.ads : std::string()));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const nlohmann::json* vip = scenario::FindObject(run.dump, "Stages/Sandbox_VIP");
        ASSERT_TRUE(vip) << run.output;
        EXPECT_TRUE((*vip)["activeInHierarchy"].get<bool>()) << "the next stage is playing";
        if (c.served) {
            const nlohmann::json& presenter = Component(run.dump, "AdPresenter", "AdPresenterView");
            EXPECT_EQ(presenter["presented"], 2)
                << "the rewarded ad, then the interstitial before the next stage";
            EXPECT_EQ(presenter["watched"], 2) << "watched through: the gold was doubled";
        } else {
            EXPECT_FALSE(scenario::FindObject(run.dump, "AdPresenter"))
                << "no ad and no banner came to the screen";
        }
        // Only Count is compared here, so the event may carry other parameters, which Has would
        // reject.
        bool gold2x = false;
        for (const auto& e : Analytics())
            gold2x = gold2x || (e["event"] == "gold_2x" && e["params"]["Count"] == 1);
        EXPECT_TRUE(gold2x) << "the offer is counted whether or not an ad came";
    }
}
