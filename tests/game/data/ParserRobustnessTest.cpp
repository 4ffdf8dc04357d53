// Mutated inputs for every parser of outside or authored input: the seeds in corpus/, each
// mutated a few thousand ways with a fixed seed. Nothing may crash, hang or throw; run under
// the sanitizers this is where a bad index or an unbounded allocation shows.

#include "engine/core/Log.h"
#include "engine/nrbf/Reader.h"
#include "game/data/LocalisationSystem.h"
#include "game/data/RecordCodec.h"
#include "game/data/RemoteConfig.h"
#include "game/data/SaveRecords.h"
#include "game/data/TableManager.h"
#include "game/data/TovelFunc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Seeds(const char* folder) {
    std::vector<std::string> out;
    const fs::path dir = fs::path(SNIPER_TEST_DATA_DIR) / ".." / "game" / "data" / "corpus" / folder;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::ifstream in(e.path(), std::ios::binary);
        out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return out;
}

// Bytes that matter to the grammars, so mutations reach their branches.
constexpr char kInteresting[] = {',', '"', '\n', '\r', '\\', '<', '>',    '{',
                                 '}', '[', ']',  ':',  '=',  0,   '\x7f', '\xff'};

std::string Mutate(const std::string& seed, std::mt19937& rng) {
    std::string s = seed;
    const int edits = 1 + static_cast<int>(rng() % 8);
    for (int i = 0; i < edits; ++i) {
        const size_t at = s.empty() ? 0 : rng() % (s.size() + 1);
        switch (rng() % 5) {
            case 0:
                if (at < s.size()) s[at] = kInteresting[rng() % sizeof(kInteresting)];
                break;
            case 1: s.insert(at, 1, kInteresting[rng() % sizeof(kInteresting)]); break;
            case 2:
                if (at < s.size()) s.erase(at, 1 + rng() % 4);
                break;
            case 3: s.resize(at); break;
            default:
                if (at < s.size()) s[at] = static_cast<char>(rng());
                break;
        }
    }
    return s;
}

void MutateAndParse(const char* folder, const std::function<void(const std::string&)>& parse,
                    int perSeed = 1500) {
    engine::LogCapture quiet;  // the parsers log every problem they meet
    std::mt19937 rng(20261224);
    const std::vector<std::string> seeds = Seeds(folder);
    ASSERT_FALSE(seeds.empty()) << folder;
    for (const std::string& seed : seeds) {
        EXPECT_NO_THROW(parse(seed));
        for (int i = 0; i < perSeed; ++i) {
            const std::string input = Mutate(seed, rng);
            EXPECT_NO_THROW(parse(input)) << folder << " input of " << input.size() << " bytes";
            quiet.clear();
        }
    }
}

TEST(ParserRobustnessTest, Tables) {
    // Fewer: the table reader splits with regular expressions, slow in a debug build.
    MutateAndParse(
        "tables",
        [](const std::string& text) { TableManager::BuildTable(TovelFunc::CSVRead(text), "mutated"); }, 200);
}

TEST(ParserRobustnessTest, Localisation) {
    MutateAndParse("localisation", [](const std::string& text) {
        LocalisationSystem::ReadRecords(text);
        LocalisationSystem::ReadDictionary(text);
    });
}

TEST(ParserRobustnessTest, Configuration) {
    MutateAndParse("config", [](const std::string& text) { RemoteConfig::ParseConfig(text); });
}

template <class T>
void AsRecord(const engine::nrbf::Value& root) {
    (void)tovelKit::RecordCodec<T>::FromValue(root);
}

TEST(ParserRobustnessTest, SaveFiles) {
    MutateAndParse("save", [](const std::string& text) {
        const std::vector<std::uint8_t> bytes(text.begin(), text.end());
        auto root = engine::nrbf::Read(bytes);
        if (!root) return;
        AsRecord<tovelKit::GameOptionDatas>(*root);
        AsRecord<tovelKit::StageSaveDatas>(*root);
        AsRecord<tovelKit::InventorySaveData>(*root);
        AsRecord<tovelKit::UnlockItemSaveDatas>(*root);
        AsRecord<tovelKit::SystemDailyDatas>(*root);
    });
}

}  // namespace
