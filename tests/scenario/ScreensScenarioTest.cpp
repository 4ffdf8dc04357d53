// The loop around play, through the real executable from the Loading scene: a won stage pays on
// the claim button and moves on, a lost one replays, the start waits at most a second for a
// configuration that never comes, and a stage whose scene is missing stays on a message.

#include "support/RunSniper.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using scenario::FindObject;
using scenario::RunSniper;

class ScreensScenario : public scenario::DataDirTest {
protected:
    ScreensScenario() : DataDirTest("screens") {}

    scenario::Run Play(const std::string& events, int frames, const std::string& extra = "") {
        const std::filesystem::path script = dir / "input.json";
        std::ofstream(script) << "{\"events\": [" << events << "]}";
        return RunSniper("--headless --frames " + std::to_string(frames) + " --data-dir '" + dir.string() +
                         "' --input '" + script.string() + "' " + extra);
    }

    static const nlohmann::json& Component(const nlohmann::json& dump, const std::string& path,
                                           const std::string& type) {
        return scenario::FindComponent(dump, path, type);
    }
    static bool Active(const nlohmann::json& dump, const std::string& path) {
        const nlohmann::json* o = FindObject(dump, path);
        return o && (*o)["activeInHierarchy"].get<bool>();
    }
    static std::string TextAt(const nlohmann::json& dump, const std::string& path) {
        const nlohmann::json& t = Component(dump, path, "Text");
        return t.is_null() ? std::string("<none>") : t.value("text", "");
    }
};

// Stage 1 from the Loading scene: a head shot on one zombie, a body shot on the other.
const std::string kWinStageOne =
    R"({"frame": 100, "type": "key", "key": "space", "action": "press"},
       {"frame": 130, "type": "aim", "target": "Stages/Sandbox_AllEnemy/Zombie Green/model/hips/spine_01/spine_02/spine_03/neck/head"},
       {"frame": 160, "type": "aim", "target": "Stages/Sandbox_AllEnemy/Zombie Red/TargetSphere"})";

TEST_F(ScreensScenario, AWonStagePaysItsRowsOnlyWhenClaimedAndMovesOnSaved) {
    // Before the claim: the rows show the points and ten coins for the one head shot; nothing paid.
    const scenario::Run shown = Play(kWinStageOne, 690);
    ASSERT_EQ(shown.exitCode, 0) << shown.output;
    ASSERT_TRUE(Active(shown.dump, "Canvas/ResultUI/Succeed")) << shown.output;
    const int points = std::stoi(TextAt(shown.dump, "Canvas/ResultUI/Succeed/RowBonus/Value"));
    EXPECT_GT(points, 0);
    EXPECT_EQ(TextAt(shown.dump, "Canvas/ResultUI/Succeed/RowHeadShot/Value"), "10");
    // The stage's box stands with its health: the box row pays it.
    ASSERT_TRUE(Active(shown.dump, "Canvas/ResultUI/Succeed/RowHPBox"));
    const int boxes = std::stoi(TextAt(shown.dump, "Canvas/ResultUI/Succeed/RowHPBox/Value"));
    EXPECT_GT(boxes, 0);
    EXPECT_TRUE(Active(shown.dump, "Canvas/ResultUI/Succeed/Claim"));
    EXPECT_EQ(Saved("GameOptionSettings.data")["gold"], 0);
    EXPECT_EQ(Saved("StageSaveDatas.data")["sceneStage"], 1);

    // The claim pays bonus + head shots and loads the next stage, both saved.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const scenario::Run claimed = Play(
        kWinStageOne + R"(, {"frame": 700, "type": "tapUI", "path": "Canvas/ResultUI/Succeed/Claim"})", 900);
    ASSERT_EQ(claimed.exitCode, 0) << claimed.output;
    EXPECT_EQ(Saved("GameOptionSettings.data")["gold"], points + 10 + boxes);
    EXPECT_EQ(Saved("StageSaveDatas.data")["rankStage"], 2);
    EXPECT_EQ(Saved("StageSaveDatas.data")["sceneStage"], 2);
    EXPECT_EQ(Saved("UnlockItemSaveDatas.data")["currentValue"], 50);  // the first row's step, saved at once
    EXPECT_TRUE(Active(claimed.dump, "Stages/Sandbox_VIP"));
    EXPECT_FALSE(Active(claimed.dump, "Canvas/ResultUI"));
}

TEST_F(ScreensScenario, ALostStageOffersAReplayThatChangesNeitherNumber) {
    SaveRow(3, 7);  // the time-limit stage, at level 7
    const std::string fail = R"({"frame": 100, "type": "key", "key": "space", "action": "press"})";
    const scenario::Run lost = Play(fail, 330);
    ASSERT_EQ(lost.exitCode, 0) << lost.output;
    ASSERT_TRUE(Active(lost.dump, "Canvas/ResultUI/Failed")) << lost.output;
    EXPECT_FALSE(Active(lost.dump, "Canvas/ResultUI/Succeed"));
    EXPECT_EQ(TextAt(lost.dump, "Canvas/ResultUI/Failed/Message"), "LEVEL 7\r\n FAILED");
    EXPECT_TRUE(Active(lost.dump, "Canvas/ResultUI/Failed/Replay"));

    const scenario::Run replayed =
        Play(fail + R"(, {"frame": 340, "type": "tapUI", "path": "Canvas/ResultUI/Failed/Replay"})", 360);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(Saved("StageSaveDatas.data")["rankStage"], 7);
    EXPECT_EQ(Saved("StageSaveDatas.data")["sceneStage"], 3);
    EXPECT_EQ(Saved("GameOptionSettings.data")["gold"], 0);
    // A fresh scene: the stage waits for its first touch again.
    EXPECT_FALSE(Component(replayed.dump, "GameManager", "GameManager")["IsGameFinished"].get<bool>());
    EXPECT_TRUE(Active(replayed.dump, "Stages/Sandbox_TimeLimit"));
}

TEST_F(ScreensScenario, TheStartGoesOnAfterOneSecondWithoutAConfiguration) {
    // A configuration server that answers each request only after 1.5 s of wall time, far past
    // the start's wait (headless time runs 1/60 s a frame, much faster than the wall clock).
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(server, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(server, 4), 0);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::getsockname(server, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    std::thread slow([server] {
        for (int i = 0; i < 2; ++i) {
            const int c = ::accept(server, nullptr, nullptr);
            if (c < 0) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}";
            (void)::send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::close(c);
        }
    });
    const std::string url =
        "--config-url http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/config.json";

    const scenario::Run waiting = Play("", 40, url);
    ASSERT_EQ(waiting.exitCode, 0) << waiting.output;
    const nlohmann::json& start = Component(waiting.dump, "Canvas", "StartScene");
    ASSERT_FALSE(start.is_null()) << waiting.output;
    // Four weapons to cache: one step each between 0.2 and 0.4, then sounds, then shaders.
    const std::vector<float> steps = start["progressShown"].get<std::vector<float>>();
    const std::vector<float> expected = {0.0f, 0.1f, 0.2f, 0.2f, 0.25f, 0.3f, 0.35f, 0.6f, 0.8f};
    ASSERT_EQ(steps.size(), expected.size());
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_NEAR(steps[i], expected[i], 1e-6) << i;
    EXPECT_TRUE(Component(waiting.dump, "GameManager", "GameManager").is_null());

    const scenario::Run on = Play("", 90, url);
    slow.join();
    ::close(server);
    ASSERT_EQ(on.exitCode, 0) << on.output;
    EXPECT_FALSE(Component(on.dump, "GameManager", "GameManager").is_null()) << on.output;
    EXPECT_TRUE(Active(on.dump, "Stages/Sandbox_AllEnemy"));
}

// The shipped assets seen through links, but with a stage table whose row 13 names a scene that
// is not in the build; runs started while the guard lives read them.
class MissingSceneAssets {
public:
    MissingSceneAssets(const std::filesystem::path& at, const std::string& scene) {
        namespace fs = std::filesystem;
        const fs::path shipped = fs::absolute(SNIPER_ASSETS_DIR);
        fs::create_directories(at / "text");
        for (const fs::directory_entry& e : fs::directory_iterator(shipped))
            if (e.path().filename() != "text")
                fs::create_directory_symlink(e.path(), at / e.path().filename());
        for (const fs::directory_entry& e : fs::directory_iterator(shipped / "text"))
            if (e.path().filename() != "StageTable.csv")
                fs::create_symlink(e.path(), at / "text" / e.path().filename());
        std::ifstream in(shipped / "text" / "StageTable.csv");
        std::ofstream out(at / "text" / "StageTable.csv");
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("13,", 0) == 0) {
                // Key, Stage, then the scene cell.
                const std::size_t a = line.find(',', 3), b = line.find(',', a + 1);
                line = line.substr(0, a + 1) + scene + line.substr(b);
            }
            out << line << '\n';
        }
        ::setenv("SNIPER_ASSETS", at.c_str(), 1);
    }
    ~MissingSceneAssets() { ::unsetenv("SNIPER_ASSETS"); }
    MissingSceneAssets(const MissingSceneAssets&) = delete;
    MissingSceneAssets& operator=(const MissingSceneAssets&) = delete;
};

TEST_F(ScreensScenario, ASavedStageWhoseSceneIsMissingStaysOnAMessageWithAWayBack) {
    const MissingSceneAssets assets(dir / "assets", "Nowhere");
    SaveRow(13, 13);
    const scenario::Run stuck = Play("", 150);
    ASSERT_EQ(stuck.exitCode, 0) << stuck.output;
    ASSERT_TRUE(Active(stuck.dump, "SceneSyncer/Curtain/Message")) << stuck.output;
    EXPECT_NE(TextAt(stuck.dump, "SceneSyncer/Curtain/Message/Text").find("\"Nowhere\""), std::string::npos);
    EXPECT_NE(stuck.output.find("Nowhere"), std::string::npos);

    const scenario::Run back =
        Play(R"({"frame": 150, "type": "tapUI", "path": "SceneSyncer/Curtain/Message/Back"})", 300);
    ASSERT_EQ(back.exitCode, 0) << back.output;
    EXPECT_FALSE(Component(back.dump, "GameManager", "GameManager").is_null()) << back.output;
    EXPECT_FALSE(Active(back.dump, "SceneSyncer/Curtain/Message"));
    const nlohmann::json stage = Saved("StageSaveDatas.data");
    EXPECT_EQ(stage["rankStage"], 13);  // the level is kept
    EXPECT_NE(stage["sceneStage"], 13);
}

// The first City stage (no stage weapon, so the inventory is offered): the weapon touched is put
// in the avatar's hands; closing the panel gives back the saved one.
TEST_F(ScreensScenario, AWeaponTouchedInTheInventoryIsInTheAvatarsHandsUntilThePanelCloses) {
    SaveRow(13);
    const std::string open = R"({"frame": 20, "type": "tapUI", "path": "Canvas/InventoryButton"},
        {"frame": 70, "type": "tapUI", "path": "Canvas/InventoryUI/TabWeapon"},
        {"frame": 90, "type": "tapUI", "path": "Canvas/InventoryUI/Grid/Vessaro"})";
    const auto inHand = [](const nlohmann::json& dump) {
        std::vector<std::string> models;
        for (const nlohmann::json& o : dump["objects"]) {
            const std::string path = o.value("path", "");
            const size_t at = path.rfind("/AttackWeaponSpot/");
            if (at != std::string::npos && path.find('/', at + 18) == std::string::npos &&
                o["activeInHierarchy"].get<bool>())
                models.push_back(path.substr(at + 18));
        }
        return models;
    };
    const scenario::Run previewed = Play(open, 130, "--scene City");
    ASSERT_EQ(previewed.exitCode, 0) << previewed.output;
    EXPECT_EQ(inHand(previewed.dump), std::vector<std::string>{"vessaro"});
    EXPECT_EQ(Saved("InventorySaveDatas.data")["selectWeapon"], "Halvern") << "a preview is not a purchase";

    const scenario::Run closed =
        Play(open + R"(, {"frame": 100, "type": "tapUI", "path": "Canvas/InventoryUI/Close"})", 160,
             "--scene City");
    ASSERT_EQ(closed.exitCode, 0) << closed.output;
    EXPECT_EQ(inHand(closed.dump), std::vector<std::string>{"halvern"});
}

}  // namespace
