// A process killed at random moments while it saves never leaves a file that cannot be read:
// every file holds either the round before the kill or the round being written.

#include "SaveCrashRecords.h"
#include "SaveTestSupport.h"

#include "game/data/SaveRecords.h"

#include <gtest/gtest.h>

#include <random>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace tovelKit;

// Rebuilds round n of the record and compares, so any mix of two rounds fails.
template <class T>
bool IsRound(const T& record, std::int32_t n) {
    LocalFile::ResetForTests();
    engine::World::instance().reset();
    LocalFile& expected = *LocalFile::Instance();
    savecrash::Fill(expected, n);
    T want{};
    if constexpr (std::is_same_v<T, GameOptionDatas>) want = expected.GameOptionData;
    if constexpr (std::is_same_v<T, StageSaveDatas>) want = expected.StageSaveData;
    if constexpr (std::is_same_v<T, InventorySaveData>) want = expected.inventorySaveData;
    if constexpr (std::is_same_v<T, UnlockItemSaveDatas>) want = expected.UnlockItemSaveData;
    if constexpr (std::is_same_v<T, SystemDailyDatas>) want = expected.SystemDailyData;
    return record == want;
}

class Helper {
public:
    explicit Helper(const std::string& dataDir, const char* mode = nullptr) {
        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(fds[1], 1);
            ::close(fds[0]);
            ::close(fds[1]);
            ::execl(SAVE_CRASH_HELPER, SAVE_CRASH_HELPER, dataDir.c_str(), mode, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        out_ = fds[0];
    }
    ~Helper() {
        if (pid_ > 0) Kill();
        if (out_ >= 0) ::close(out_);
    }
    // Blocks until the helper finished its first round; false when it died first.
    bool WaitForARound() {
        while (text_.find('\n') == std::string::npos) {
            if (!ReadSome()) return false;
        }
        return true;
    }
    // Kills it and returns the last round it reported complete.
    std::int32_t Kill() {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        while (ReadSome()) {
        }
        const std::size_t end = text_.rfind('\n');
        const std::size_t start = text_.rfind('\n', end - 1);
        return std::stoi(text_.substr(start == std::string::npos ? 0 : start + 1));
    }

private:
    bool ReadSome() {
        char buffer[4096];
        const ssize_t n = ::read(out_, buffer, sizeof buffer);
        if (n <= 0) return false;
        text_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }
    pid_t pid_ = -1;
    int out_ = -1;
    std::string text_;
};

class SaveCrashTest : public engine::test::WorldTest {
protected:
    void TearDown() override {
        WorldTest::TearDown();
        LocalFile::ResetForTests();
    }
    savetest::ScratchDir dir;
};

TEST_F(SaveCrashTest, EveryFileReadsAsTheOldOrTheNewRoundAfterAKill) {
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> delayUs(0, 4000);
    const std::string folder = dir.path().string();
    std::int32_t lastRound = 0;
    int newer = 0;  // files found one round ahead: the kill landed between two files' saves

    for (int kill = 0; kill < 40; ++kill) {
        SCOPED_TRACE(fmt::format("kill {}", kill));
        std::int32_t reported = 0;
        {
            Helper helper(folder);
            ASSERT_TRUE(helper.WaitForARound()) << "the helper did not start";
            ::usleep(static_cast<useconds_t>(delayUs(random)));
            reported = helper.Kill();
        }
        ASSERT_GT(reported, lastRound) << "rounds only go forward";
        lastRound = reported;

        auto roundOfFile = [&](auto record, const char* name) -> std::int32_t {
            using T = decltype(record);
            auto read = TovelFunc::BinaryDeserialize<T>(folder + name);
            if (!read) {
                ADD_FAILURE() << read.error().message;
                return -1;
            }
            for (std::int32_t n : {reported, reported + 1}) {
                if (IsRound(*read, n)) return n;
            }
            ADD_FAILURE() << name << " holds neither round " << reported << " nor the next";
            return -1;
        };
        for (std::int32_t n : {roundOfFile(GameOptionDatas{}, "/GameOptionSettings.data"),
                               roundOfFile(StageSaveDatas{}, "/StageSaveDatas.data"),
                               roundOfFile(InventorySaveData{}, "/InventorySaveDatas.data"),
                               roundOfFile(UnlockItemSaveDatas{}, "/UnlockItemSaveDatas.data"),
                               roundOfFile(SystemDailyDatas{}, "/SystemDailySettings.data")}) {
            if (n == reported + 1) ++newer;
        }
        if (HasFailure()) return;
    }
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(e.path().filename().string().find(".unreadable-"), std::string::npos)
            << "the helper found a file it could not read: " << e.path();
    }
    RecordProperty("files one round ahead", newer);
}

// The saves of a won stage, killed at random: the rank and the stage move on together or not at
// all, and nothing earlier than the last finished win is ever lost.
TEST_F(SaveCrashTest, AWonStageIsSavedWholeOrNotAtAll) {
    std::mt19937 random(20261225);
    std::uniform_int_distribution<int> delayUs(0, 3000);
    const std::string folder = dir.path().string();
    std::int32_t lastRound = 0;

    for (int kill = 0; kill < 30; ++kill) {
        SCOPED_TRACE(fmt::format("kill {}", kill));
        std::int32_t reported = 0;
        {
            Helper helper(folder, "stage-won");
            ASSERT_TRUE(helper.WaitForARound()) << "the helper did not start";
            ::usleep(static_cast<useconds_t>(delayUs(random)));
            reported = helper.Kill();
        }
        ASSERT_GT(reported, lastRound) << "a restart goes on from the saved progress";
        lastRound = reported;

        auto stage = TovelFunc::BinaryDeserialize<StageSaveDatas>(folder + "/StageSaveDatas.data");
        ASSERT_TRUE(stage) << stage.error().message;
        EXPECT_EQ(stage->rankStage, stage->sceneStage) << "a rank moved on without its stage";
        EXPECT_TRUE(stage->rankStage == reported || stage->rankStage == reported + 1) << stage->rankStage;
        auto options = TovelFunc::BinaryDeserialize<GameOptionDatas>(folder + "/GameOptionSettings.data");
        ASSERT_TRUE(options) << options.error().message;
        EXPECT_TRUE(options->gold == reported || options->gold == reported + 1) << options->gold;
        auto unlock = TovelFunc::BinaryDeserialize<UnlockItemSaveDatas>(folder + "/UnlockItemSaveDatas.data");
        ASSERT_TRUE(unlock) << unlock.error().message;
        EXPECT_TRUE(unlock->currentValue == reported || unlock->currentValue == reported + 1)
            << unlock->currentValue;
        if (HasFailure()) return;
    }
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".unreadable-"), std::string::npos) << e.path();
}

}  // namespace
