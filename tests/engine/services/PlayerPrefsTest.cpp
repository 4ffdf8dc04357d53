/*
 * Exercises the static PlayerPrefs store against real files in a temporary data folder. The values
 * live in process-wide memory, so the tests call Unload to stand in for a restart: it drops what
 * is in memory and the next access loads the file again. Most checks therefore follow the path
 * set, Save, Unload, read back. Damaged files, a vanished folder and a process killed while saving
 * are then put in the way of that path.
 */
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/services/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine::test {
namespace {

namespace fs = std::filesystem;

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together make the folder unique, so test processes
        // running side by side do not share a store.
        dir_ = fs::temp_directory_path() / ("sniper_prefs_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        ASSERT_FALSE(Platform::usePersistentDataPath(dir_));
        // Unload follows the path switch so that values left in memory by an earlier test cannot
        // show up in this folder.
        PlayerPrefs::Unload();
    }
    void TearDown() override {
        PlayerPrefs::Unload();
        fs::remove_all(dir_);
    }
    fs::path file() const { return dir_ / PlayerPrefs::kFileName; }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Matches ".corrupt-" anywhere in the name because the text after it varies. The directory
    // iterator throws when dir_ is missing, so call this only while the folder exists.
    std::vector<fs::path> asideFiles() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().find(".corrupt-") != std::string::npos) out.push_back(e.path());
        return out;
    }
    fs::path dir_;
};

TEST_F(PlayerPrefsTest, ValuesSurviveARestart) {
    EXPECT_EQ(PlayerPrefs::GetInt("qz_gold2x_counter", 1), 1) << "the default before anything was saved";
    PlayerPrefs::SetInt("qz_gold2x_counter", 2);
    PlayerPrefs::SetInt("negative", -7);
    PlayerPrefs::SetFloat("volume", 0.25f);
    // Multi-byte UTF-8, quotes and a newline: the last two have to be escaped in JSON and come
    // back unchanged.
    PlayerPrefs::SetString("name", "총잡이 \"quoted\"\n");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Unload();

    EXPECT_EQ(PlayerPrefs::GetInt("qz_gold2x_counter", 1), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("negative"), -7);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "총잡이 \"quoted\"\n");
    EXPECT_FALSE(fs::exists(file().string() + ".tmp")) << "no temporary left behind";
}

TEST_F(PlayerPrefsTest, UnsavedChangesAreNotOnDisk) {
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    // The 2 exists only in memory. Unload must discard it and not write it out, so the next read
    // finds the saved 1.
    PlayerPrefs::SetInt("a", 2);
    PlayerPrefs::Unload();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
}

TEST_F(PlayerPrefsTest, KeysHoldOneTypeAndWrongTypeReadsTheDefault) {
    PlayerPrefs::SetInt("k", 5);
    // The stored int 5 is not converted to 5.0; asking for another type gives the caller's
    // default.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("k", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("k", "none"), "none");
    PlayerPrefs::SetString("k", "text");
    EXPECT_EQ(PlayerPrefs::GetInt("k", 9), 9) << "the string replaced the int";
    EXPECT_TRUE(PlayerPrefs::HasKey("k"));
    PlayerPrefs::DeleteKey("k");
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    EXPECT_EQ(PlayerPrefs::GetString("k", "gone"), "gone");
}

TEST_F(PlayerPrefsTest, NonFiniteFloatsAreRefused) {
    LogCapture log;
    PlayerPrefs::SetFloat("f", 1.5f);
    // JSON has no way to write infinity, so the store drops this call and the earlier 1.5 stays in
    // place.
    PlayerPrefs::SetFloat("f", std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("f"), 1.5f);
    EXPECT_TRUE(log.contains("non-finite"));
    EXPECT_TRUE(PlayerPrefs::Save()) << "the file stays writable";
}

TEST_F(PlayerPrefsTest, CorruptFilesAreMovedAsideAndTheStoreStartsEmpty) {
    // Covers broken syntax, an array at the top level, wrong value types, an unknown section and
    // an empty file. 99999999999 is valid JSON but does not fit a 32-bit int, whose largest value
    // is 2147483647.
    const char* cases[] = {
        "{ not json",
        "[1, 2, 3]",
        R"({"format": 1, "ints": {"a": "seven"}})",
        R"({"format": 1, "ints": {"a": 99999999999}})",
        R"({"format": 1, "colours": {}})",
        R"({"format": 1, "strings": {"s": 5}})",
        "",
    };
    for (const char* content : cases) {
        // Without the Unload, the store would keep the values of the previous round and never look
        // at the new file. Old aside files go too, so that the count of one below belongs to this
        // round.
        PlayerPrefs::Unload();
        for (const auto& p : asideFiles()) fs::remove(p);
        std::ofstream(file(), std::ios::binary) << content;
        LogCapture log;
        // This is the first access after Unload and so the one that loads the file; the log
        // capture has to be in place before it.
        EXPECT_FALSE(PlayerPrefs::HasKey("a")) << content;
        EXPECT_EQ(log.count(LogLevel::Warning), 1) << content;
        EXPECT_TRUE(log.contains("PlayerPrefs.json")) << content;
        auto aside = asideFiles();
        ASSERT_EQ(aside.size(), 1u) << content;
        EXPECT_EQ(Read(aside[0]), content) << "kept as it was";
        EXPECT_FALSE(fs::exists(file())) << content;

        PlayerPrefs::SetInt("a", 3);
        ASSERT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::Unload();
        EXPECT_EQ(PlayerPrefs::GetInt("a"), 3) << "a fresh file replaces it";
        fs::remove(file());
    }
}

TEST_F(PlayerPrefsTest, WithoutADataFolderSaveReportsFailure) {
    ASSERT_FALSE(Platform::usePersistentDataPath(dir_ / "x"));
    // A data folder that vanished under the store: the save cannot land and says so.
    PlayerPrefs::Unload();
    PlayerPrefs::SetInt("a", 1);
    // The folder goes only after the value is set, so the step that fails is the save itself.
    fs::remove_all(dir_ / "x");
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(log.contains("cannot save"));
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1) << "still in memory";
    ASSERT_FALSE(Platform::usePersistentDataPath(dir_));
}

// A child saves generation after generation of a big record and is killed at a random moment;
// the file must then hold one whole generation, the old or the new.
TEST_F(PlayerPrefsTest, KillDuringSaveLeavesAWholeFile) {
    // The large payload makes a save long enough for a kill to land inside it. The generation is
    // stored twice, as an int and as the payload's suffix, so a file mixing two generations would
    // show.
    const std::string payload(200000, 'x');
    PlayerPrefs::SetInt("generation", 0);
    PlayerPrefs::SetString("payload", payload + "0");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Unload();

    for (int round = 0; round < 12; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            // The child never leaves this loop by itself; it ends by the kill, or by _exit, which
            // skips the exit handlers inherited from the parent.
            for (int g = 1;; ++g) {
                PlayerPrefs::SetInt("generation", g);
                PlayerPrefs::SetString("payload", payload + std::to_string(g));
                PlayerPrefs::Save();
                // The byte goes out after Save has returned, so each byte the parent reads stands
                // for one finished call.
                char c = 1;
                if (::write(ready[1], &c, 1) != 1) ::_exit(1);
            }
        }
        ::close(ready[1]);
        // Let a varying number of saves complete, then kill whatever is in flight.
        char c;
        // Waits for one to four bytes: round 5 gives 5 % 4 = 1 and reads two. At least one save
        // has thus returned before the kill, which is why the generation below must be 1 or more.
        for (int i = 0; i <= round % 4; ++i) ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(ready[0]);
        // A child that left through _exit would fail here, so a passing round did end by the
        // signal.
        ASSERT_TRUE(WIFSIGNALED(status));

        // The child's changes were made in its own copy of memory; the parent can see them only by
        // loading the file.
        PlayerPrefs::Unload();
        LogCapture log;
        int g = PlayerPrefs::GetInt("generation", -1);
        EXPECT_GE(g, 1) << "round " << round;
        EXPECT_EQ(PlayerPrefs::GetString("payload"), payload + std::to_string(g)) << "round " << round;
        EXPECT_EQ(log.count(LogLevel::Warning), 0) << "round " << round << ": the file read cleanly";
        EXPECT_TRUE(asideFiles().empty());
        PlayerPrefs::Unload();
    }
}

}  // namespace
}  // namespace engine::test
