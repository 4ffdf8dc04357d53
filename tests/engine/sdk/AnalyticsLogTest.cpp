/*
 * Checks the analytics log, a file with one JSON object per line that is appended to across
 * openings. The fixture gives each test an empty folder and reads the file back from disk, so a
 * test has to call Flush before it looks. A file that does not parse is set aside under a new
 * name, and without a folder events are dropped.
 */
#include "engine/sdk/AnalyticsLog.h"
#include "engine/sdk/SdkThread.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using engine::sdk::AnalyticsLog;

namespace {

class AnalyticsLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        dir_ = fs::temp_directory_path() / ("analytics-test-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    // The log is closed and the SDK thread stopped before the folder is removed, so that nothing
    // still writes into it.
    void TearDown() override {
        AnalyticsLog::Close();
        engine::sdk::SdkThread::Shutdown();
        fs::remove_all(dir_);
    }
    // json::parse throws on a malformed line, so a half-written record fails the test instead of
    // being skipped.
    std::vector<nlohmann::json> lines() const {
        std::ifstream in(dir_ / AnalyticsLog::kFileName);
        std::vector<nlohmann::json> out;
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    std::vector<fs::path> aside() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().find(".corrupt-") != std::string::npos) out.push_back(e.path());
        return out;
    }
    fs::path dir_;
};

}  // namespace

TEST_F(AnalyticsLogTest, EventsAreAppendedAsOneJsonObjectPerLineAcrossOpenings) {
    // Open returns something that tests true when it fails, so false is the good outcome here.
    ASSERT_FALSE(AnalyticsLog::Open(dir_));
    AnalyticsLog::Append("app", "level_start", {{"Stage", 3}});
    AnalyticsLog::Close();
    ASSERT_FALSE(AnalyticsLog::Open(dir_));
    AnalyticsLog::Append("social", "fb_mobile_level_achieved", {{"fb_level", "3"}});
    AnalyticsLog::Flush();

    const auto got = lines();
    ASSERT_EQ(got.size(), 2u) << "a new run appends to what the last one wrote";
    EXPECT_EQ(got[0]["sdk"], "app");
    EXPECT_EQ(got[0]["event"], "level_start");
    EXPECT_EQ(got[0]["params"]["Stage"], 3);
    EXPECT_EQ(got[1]["params"]["fb_level"], "3");
    EXPECT_TRUE(aside().empty());
}

TEST_F(AnalyticsLogTest, ACorruptFileIsMovedAsideAndANewOneStarted) {
    // The first line is valid and only the second is cut off, yet the file is moved as a whole and
    // the new one holds just the event that follows.
    const std::string broken = "{\"event\":\"level_start\"}\n{\"event\":\"level_e";  // torn by a crash
    std::ofstream(dir_ / AnalyticsLog::kFileName) << broken;
    ASSERT_FALSE(AnalyticsLog::Open(dir_));
    AnalyticsLog::Append("app", "level_end", {{"success", 1}});
    AnalyticsLog::Flush();

    const auto moved = aside();
    ASSERT_EQ(moved.size(), 1u);
    std::stringstream kept;
    kept << std::ifstream(moved[0]).rdbuf();
    EXPECT_EQ(kept.str(), broken) << "the broken file is kept whole for a look";
    const auto got = lines();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]["event"], "level_end");
}

TEST_F(AnalyticsLogTest, WithoutAFolderEventsAreDroppedNotWritten) {
    EXPECT_TRUE(AnalyticsLog::Open(""));
    AnalyticsLog::Append("app", "level_start", {{"Stage", 1}});
    AnalyticsLog::Flush();
    EXPECT_FALSE(AnalyticsLog::IsOpen());
    EXPECT_FALSE(fs::exists(dir_ / AnalyticsLog::kFileName));
}
