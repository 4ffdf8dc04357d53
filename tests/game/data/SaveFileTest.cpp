// Whole-file writes, the capped read and moving a file aside.

#include "SaveTestSupport.h"

#include "game/data/SaveFile.h"

#include <gtest/gtest.h>

#include <regex>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using savetest::Bytes;
using savetest::ReadBytes;
using savetest::ScratchDir;
using tovelKit::SaveFile;

class SaveFileTest : public ::testing::Test {
protected:
    ScratchDir dir;
};

TEST_F(SaveFileTest, WriteWholeReplacesTheFileAndLeavesNoTemporaryFile) {
    const std::string file = dir.file("a.data");
    for (SaveFile::Flush flush : {SaveFile::Flush::ToDisk, SaveFile::Flush::None}) {
        ASSERT_TRUE(SaveFile::WriteWhole(file, Bytes{1, 2, 3, 4, 5}, flush).ok());
        ASSERT_TRUE(SaveFile::WriteWhole(file, Bytes{9}, flush).ok());
        EXPECT_EQ(ReadBytes(file), Bytes{9}) << "a shorter save leaves nothing of the longer one";
        EXPECT_FALSE(std::filesystem::exists(SaveFile::TempPathOf(file)));
    }
    // A temporary file left by a crash is simply overwritten.
    savetest::WriteBytes(SaveFile::TempPathOf(file), Bytes(100, 0xEE));
    ASSERT_TRUE(SaveFile::WriteWhole(file, Bytes{7, 7}).ok());
    EXPECT_EQ(ReadBytes(file), (Bytes{7, 7}));
    EXPECT_FALSE(std::filesystem::exists(SaveFile::TempPathOf(file)));
}

TEST_F(SaveFileTest, WhateverACrashLeftAsTheTemporaryFileIsNeverWrittenThrough) {
    const std::string file = dir.file("a.data");
    const std::string temp = SaveFile::TempPathOf(file).string();
    const std::string victim = dir.file("victim");
    savetest::WriteBytes(victim, Bytes{4, 4, 4});

    std::filesystem::create_symlink(victim, temp);
    ASSERT_TRUE(SaveFile::WriteWhole(file, Bytes{1, 2}).ok());
    EXPECT_EQ(ReadBytes(victim), (Bytes{4, 4, 4})) << "the link's target is untouched";
    EXPECT_EQ(ReadBytes(file), (Bytes{1, 2}));
    EXPECT_FALSE(std::filesystem::is_symlink(file));

    // A folder in the temporary file's place is kept aside, so the save goes through at once.
    std::filesystem::create_directory(temp);
    savetest::WriteBytes(temp + "/inside", Bytes{8});
    ASSERT_TRUE(SaveFile::WriteWhole(file, Bytes{3}).ok());
    EXPECT_EQ(ReadBytes(file), Bytes{3});
    EXPECT_FALSE(std::filesystem::exists(temp));
    int keptFolders = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.is_directory() && e.path().filename().string().rfind("a.data.tmp.stale-", 0) == 0) {
            ++keptFolders;
            EXPECT_EQ(ReadBytes(e.path() / "inside"), Bytes{8}) << "nothing in it is lost";
        }
    EXPECT_EQ(keptFolders, 1);
}

TEST_F(SaveFileTest, ReadRefusesAFifoWithoutWaitingForAWriter) {
    const std::string fifo = dir.file("fifo.data");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto read = SaveFile::Read(fifo, 1024);  // a blocking open would hang the test here
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().message.find("cannot read " + fifo + ": it is not a file"), std::string::npos)
        << read.error().message;
}

TEST_F(SaveFileTest, AFailedWriteKeepsTheOldContentAndNamesThePlace) {
    // The target is a folder with something in it, so the rename over it fails.
    const std::string target = dir.file("busy.data");
    std::filesystem::create_directory(target);
    savetest::WriteBytes(target + "/inside", Bytes{1});
    auto written = SaveFile::WriteWhole(target, Bytes{1, 2});
    ASSERT_FALSE(written.ok());
    EXPECT_NE(written.error().message.find("cannot rename " + target + ".tmp to " + target),
              std::string::npos)
        << written.error().message;
    EXPECT_TRUE(std::filesystem::is_directory(target));
    EXPECT_FALSE(std::filesystem::exists(SaveFile::TempPathOf(target)));

    auto noFolder = SaveFile::WriteWhole(dir.file("missing/x.data"), Bytes{1});
    ASSERT_FALSE(noFolder.ok());
    EXPECT_NE(noFolder.error().message.find("cannot create " + dir.file("missing/x.data.tmp")),
              std::string::npos)
        << noFolder.error().message;
}

TEST_F(SaveFileTest, ReadRefusesAnOversizedFileFromItsSizeAlone) {
    const std::string file = dir.file("big.data");
    savetest::WriteBytes(file, Bytes{1});
    ASSERT_EQ(::truncate(file.c_str(), 50 * 1024 * 1024), 0);  // sparse: no 50 MB written
    auto read = SaveFile::Read(file, 1024);
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().message.find("holds 52428800 bytes, more than the 1024 a save file may hold"),
              std::string::npos)
        << read.error().message;

    savetest::WriteBytes(file, Bytes(1024, 3));
    auto exact = SaveFile::Read(file, 1024);
    ASSERT_TRUE(exact.ok()) << exact.error().message;
    EXPECT_EQ(exact->size(), 1024u);

    auto folder = SaveFile::Read(dir.path(), 1024);
    ASSERT_FALSE(folder.ok());
    EXPECT_NE(folder.error().message.find("is not a file"), std::string::npos);
    auto missing = SaveFile::Read(dir.file("none"), 1024);
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().message.find("cannot open " + dir.file("none")), std::string::npos);
}

TEST_F(SaveFileTest, MoveAsideKeepsTheBytesUnderAStampedNameNeverReplacingOne) {
    const std::string file = dir.file("GameOptionSettings.data");
    savetest::WriteBytes(file, Bytes{1, 2, 3});
    auto first = SaveFile::MoveAside(file, "unreadable");
    ASSERT_TRUE(first.ok()) << first.error().message;
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(first->parent_path(), dir.path());
    const std::string name = first->filename().string();
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(GameOptionSettings\.data\.unreadable-\d{8}-\d{6})")))
        << name;
    EXPECT_EQ(ReadBytes(*first), (Bytes{1, 2, 3}));

    // Within the same second the stamp repeats; the second file gets its own name.
    savetest::WriteBytes(file, Bytes{4});
    savetest::WriteBytes(first->string() + "-2", Bytes{5});  // taken as well
    auto second = SaveFile::MoveAside(file, "unreadable");
    ASSERT_TRUE(second.ok()) << second.error().message;
    EXPECT_NE(*second, *first);
    EXPECT_EQ(ReadBytes(*first), (Bytes{1, 2, 3}));
    EXPECT_EQ(ReadBytes(first->string() + "-2"), Bytes{5});
    EXPECT_EQ(ReadBytes(*second), Bytes{4});

    auto missing = SaveFile::MoveAside(dir.file("none.data"), "unreadable");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().message.find("cannot move " + dir.file("none.data")), std::string::npos);
}

}  // namespace
