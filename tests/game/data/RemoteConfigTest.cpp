// The one-time configuration request through a fake transport: what is asked for, what each
// answer does, the lock-guarded hand-over to the main thread, and the start scene's wait.

#include "engine/core/Log.h"
#include "engine/platform/Http.h"
#include "engine/core/Resources.h"
#include "game/common/InUpdateEventExecutor.h"
#include "game/data/RemoteConfig.h"
#include "game/data/TableManager.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// An empty behaviour, needed only because a coroutine has to be started on a component.
struct WaitHost : engine::Behaviour {};

// The fake transport records each request and holds its callback, so nothing is answered until a
// test calls Answer. That lets a test choose the moment and the thread of the answer. The
// configuration, the tables and the executor are shared between tests and are therefore reset both
// before and after each one.
class RemoteConfigTest : public engine::test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The resource root is global; it is kept here so that TearDown can put it back for other
        // tests.
        previousRoot = engine::Resources::root();
        engine::Resources::setRoot(std::string(SNIPER_TEST_DATA_DIR) + "/assets");
        RemoteConfig::ResetForTests();
        TableManager::ResetForTests();
        InUpdateEventExecutor::ResetForTests();
        InUpdateEventExecutor::Initialize();
        engine::Http::SetTransport([this](const engine::HttpRequest& r, engine::Http::Callback done) {
            requests.push_back(r);
            pending = std::move(done);
        });
        config().SetConfigHost("https://cdn.example.test/");
        // The cool time is read inside the callback, so resets holds the value the game would see
        // at that moment, and the thread id shows where the callback ran.
        config().SetResetAdCoolTime([this] {
            resets.push_back(RemoteConfig::Instance().CoolTime());
            resetThread = std::this_thread::get_id();
        });
    }
    void TearDown() override {
        // The transport captures the fixture, so it is removed before the members it writes to are
        // destroyed.
        engine::Http::SetTransport(nullptr);
        RemoteConfig::ResetForTests();
        TableManager::ResetForTests();
        InUpdateEventExecutor::ResetForTests();
        engine::Resources::setRoot(previousRoot);
        WorldTest::TearDown();
    }
    static RemoteConfig& config() { return RemoteConfig::Instance(); }
    // Plays the server's part by handing one result to the waiting callback. The callback is
    // cleared afterwards, so a second Answer without a new request fails instead of answering
    // twice. The error text is filled in only for a failed transfer.
    void Answer(const std::string& body, bool ok = true, int status = 200) {
        ASSERT_TRUE(pending) << "no request is waiting";
        engine::HttpResult r;
        r.ok = ok;
        r.status = status;
        r.body = body;
        if (!ok) r.error = "connection refused";
        pending(r);
        pending = nullptr;
    }

    std::filesystem::path previousRoot;
    std::vector<engine::HttpRequest> requests;
    engine::Http::Callback pending;
    std::vector<float> resets;
    std::thread::id resetThread;
};

TEST_F(RemoteConfigTest, DefaultsBeforeAnyAnswer) {
    EXPECT_FALSE(config().IsDownloadComplete());
    EXPECT_EQ(config().StageTable(), "StageTable");
    EXPECT_FLOAT_EQ(config().CoolTime(), 60.0f);
}

TEST_F(RemoteConfigTest, RequestIsMadeOnceWithoutCache) {
    config().InitConfig(false);
    config().InitConfig(false);
    // The test switch makes no difference once a request has been made: still one request, for the
    // first document.
    config().InitConfig(true);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].url, "https://cdn.example.test/dralvex_config_210202.json");
    EXPECT_TRUE(requests[0].noCache);
}

TEST_F(RemoteConfigTest, TestSwitchAsksForTheTestDocument) {
    config().InitConfig(true);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].url, "https://cdn.example.test/dralvex_config_test_210202.json");
}

// One answer and the configuration expected after it. An expected value of 60 or StageTable means
// that the default was kept.
struct AnswerCase {
    const char* name;
    std::string body;
    bool ok;
    float coolTime;
    std::string stageTable;
    // True when the body is a JSON object, even if its fields are then refused; false when the
    // body is rejected as a whole or the transfer failed.
    bool resetPosted;
    const char* logged;  // a fragment of the log, or null for none expected
};

// Joins the fixture to the parameter, so each case runs with its own freshly reset configuration.
class RemoteConfigAnswerTest : public RemoteConfigTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(RemoteConfigAnswerTest, AnswerDecidesTheConfiguration) {
    const AnswerCase& c = GetParam();
    engine::LogCapture log;
    config().InitConfig(false);
    Answer(c.body, c.ok);
    // Holds for failures too: a bad answer still ends the download, otherwise the start scene
    // would have to wait out its time limit.
    EXPECT_TRUE(config().IsDownloadComplete());
    EXPECT_FLOAT_EQ(config().CoolTime(), c.coolTime);
    EXPECT_EQ(config().StageTable(), c.stageTable);
    // The reset callback runs during a frame and not inside the answer, so it can be counted only
    // after this.
    frame();
    EXPECT_EQ(resets.size(), c.resetPosted ? 1u : 0u);
    if (c.logged) {
        EXPECT_TRUE(log.contains(c.logged)) << "expected a log line with: " << c.logged;
    }
}

// Fields are judged singly, so a refused stage table does not stop the reset. The size and depth
// limits reject the whole body: Huge begins with a valid cool time of 5, yet 60 is expected, and
// DeeplyNested opens 10000 levels against a limit of 32. UnlockItemTable is refused because a
// stage table is required, not just any table name.
INSTANTIATE_TEST_SUITE_P(
    Answers, RemoteConfigAnswerTest,
    ::testing::Values(
        AnswerCase{"Full", R"({"CoolTime": 30, "StageTable": "StageTableAlt"})", true, 30.0f, "StageTableAlt",
                   true, nullptr},
        AnswerCase{"CoolTimeOnly", R"({"CoolTime": 12.5})", true, 12.5f, "StageTable", true, nullptr},
        AnswerCase{"Empty", "", true, 60.0f, "StageTable", false, "is empty"},
        AnswerCase{"NotJson", "<html>busy</html>", true, 60.0f, "StageTable", false, "is not JSON"},
        AnswerCase{"NotAnObject", "[1, 2]", true, 60.0f, "StageTable", false, "not an object"},
        AnswerCase{"WrongTypes", R"({"CoolTime": "soon", "StageTable": 7})", true, 60.0f, "StageTable", true,
                   "\"StageTable\" must be a string"},
        AnswerCase{"PathAsStageTable", R"({"StageTable": "../../etc/passwd"})", true, 60.0f, "StageTable",
                   true, "names no built-in stage table"},
        AnswerCase{"UnknownStageTable", R"({"StageTable": "NoSuchTable"})", true, 60.0f, "StageTable", true,
                   "names no built-in stage table"},
        AnswerCase{"UnlockTableIsNoStageTable", R"({"StageTable": "UnlockItemTable"})", true, 60.0f,
                   "StageTable", true, "names no built-in stage table"},
        AnswerCase{"Huge", "{\"CoolTime\": 5, \"pad\": \"" + std::string(10 * 1024 * 1024, 'x') + "\"}", true,
                   60.0f, "StageTable", false, "bytes, more than"},
        AnswerCase{"DeeplyNested", std::string(10000, '[') + std::string(10000, ']'), true, 60.0f,
                   "StageTable", false, "nested deeper than 32 levels"},
        AnswerCase{"Refused", "", false, 60.0f, "StageTable", false, "connection refused"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(RemoteConfigTest, AnswerOnAnotherThreadReachesTheGameOnTheMainThread) {
    config().InitConfig(false);
    std::thread worker([this] { Answer(R"({"CoolTime": 45})"); });
    // Joining first means the worker has finished before this thread reads the members it wrote.
    worker.join();
    EXPECT_TRUE(config().IsDownloadComplete());
    EXPECT_TRUE(resets.empty());  // not from the worker
    // The posted reset runs here, on the thread that drives the frame, which the thread id below
    // confirms.
    frame();
    ASSERT_EQ(resets.size(), 1u);
    EXPECT_FLOAT_EQ(resets[0], 45.0f);
    EXPECT_EQ(resetThread, std::this_thread::get_id());
}

TEST_F(RemoteConfigTest, LateAnswerChangesTheCoolDownButNotTheStageTable) {
    config().InitConfig(false);
    TableManager* tables = TableManager::Instance();
    // The stage table's name is taken when the tables are first initialised, so the default is
    // fixed from here on.
    tables->Initialized();  // the start scene gave up waiting
    Answer(R"({"CoolTime": 20, "StageTable": "StageTableAlt"})");
    frame();
    // A second call does not load again, so the alternative named by the late answer has no
    // effect. The cool time is not tied to the tables and does change to 20.
    tables->Initialized();
    EXPECT_EQ(tables->GetStageName(1), "Alpha");  // still the default table
    EXPECT_FLOAT_EQ(config().CoolTime(), 20.0f);
    EXPECT_EQ(resets.size(), 1u);
}

TEST_F(RemoteConfigTest, AnswerInTimeChoosesTheStageTable) {
    config().InitConfig(false);
    // The answer comes before Initialized, the opposite order to the late case, so the alternative
    // table is the one loaded.
    Answer(R"({"StageTable": "StageTableAlt"})");
    TableManager* tables = TableManager::Instance();
    tables->Initialized();
    EXPECT_EQ(tables->GetStageName(1), "Other");
}

TEST_F(RemoteConfigTest, WaitEndsOnAnswerOrAfterOneSecond) {
    config().InitConfig(false);
    EXPECT_FALSE(config().WaitIsOver(0.0));
    // The limit itself still counts as waiting: at 1.0 the wait goes on, at 1.01 it is over. Once
    // an answer has arrived, the elapsed time no longer matters.
    EXPECT_FALSE(config().WaitIsOver(1.0));
    EXPECT_TRUE(config().WaitIsOver(1.01));
    Answer("{}");
    EXPECT_TRUE(config().WaitIsOver(0.0));
}

// No answer is ever given, so only the time limit can end the routine. The two batches of frames
// fall on either side of one second.
TEST_F(RemoteConfigTest, WaitRoutineRunsOnRealTime) {
    config().InitConfig(false);
    engine::GameObject* host = engine::GameObject::Create("Waiter");
    const engine::RoutineHandle wait =
        host->AddComponent<WaitHost>()->StartCoroutine(config().WaitForDownload());
    frames(30, 0.02);  // 0.6 s
    EXPECT_TRUE(wait.isRunning());
    frames(30, 0.02);  // 1.2 s
    EXPECT_FALSE(wait.isRunning());
}

TEST_F(RemoteConfigTest, RefusedAddressesFailAtOnceWithoutARequest) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // Plain http passes only for the loopback hosts listed, with or without a port. The host must
    // be parsed and not matched as a prefix: in one refused case the loopback address is merely
    // the user part before an @, in another it is the start of a longer host name. Schemes other
    // than http and https are refused even for loopback.
    for (const Case& c :
         {Case{"https://cdn.example.test/x.json", true}, Case{"http://127.0.0.1:8080/x.json", true},
          Case{"http://localhost/x", true}, Case{"http://[::1]:9/x", true},
          Case{"http://example.com/x.json", false}, Case{"http://127.0.0.1@evil.test/x", false},
          Case{"http://127.0.0.1.evil.test/x", false}, Case{"file:///etc/passwd", false},
          Case{"ftp://127.0.0.1/x", false}})
        EXPECT_EQ(RemoteConfig::IsAllowedUrl(c.url), c.allowed) << c.url;

    engine::LogCapture log;
    config().SetConfigUrl("http://example.com/dralvex_config_210202.json");
    config().InitConfig(false);
    EXPECT_TRUE(requests.empty());
    // A refusal completes the download at once although no request was made, so nothing waits for
    // an answer that cannot come.
    EXPECT_TRUE(config().IsDownloadComplete());
    EXPECT_TRUE(log.contains("refused address"));
}

TEST_F(RemoteConfigTest, NoTransportIsAFailureThatKeepsTheDefaults) {
    // With no transport there is nobody to call back, so InitConfig itself has to mark the
    // download complete.
    engine::Http::SetTransport(nullptr);
    config().InitConfig(false);
    EXPECT_TRUE(config().IsDownloadComplete());
    EXPECT_EQ(config().StageTable(), "StageTable");
}

}  // namespace
