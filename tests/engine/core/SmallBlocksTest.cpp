#include "engine/core/SmallBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace engine::test {
namespace {

// Blocks of every size class, past a slab's end, never overlap and keep what is written in them
// until freed; freed ones come back for their own class.
TEST(SmallBlocksTest, BlocksAreDistinctAlignedAndReused) {
    const std::vector<std::size_t> sizes = {1, 8, 16, 24, 63, 64, 65, 176, 216, 1024, 1025, 5000};
    std::vector<std::pair<unsigned char*, std::size_t>> blocks;
    for (int round = 0; round < 300; ++round)
        for (std::size_t size : sizes) {
            auto* p = static_cast<unsigned char*>(small_blocks::Allocate(size));
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % __STDCPP_DEFAULT_NEW_ALIGNMENT__, 0u) << size;
            std::memset(p, static_cast<int>(blocks.size() & 0xff), size);
            blocks.emplace_back(p, size);
        }
    std::vector<std::pair<unsigned char*, std::size_t>> sorted = blocks;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 1; i < sorted.size(); ++i)
        ASSERT_GE(sorted[i].first, sorted[i - 1].first + sorted[i - 1].second) << "blocks overlap";
    for (size_t i = 0; i < blocks.size(); ++i) {
        auto [p, size] = blocks[i];
        ASSERT_TRUE(std::all_of(p, p + size, [&](unsigned char c) { return c == (i & 0xff); })) << size;
    }
    for (auto [p, size] : blocks) small_blocks::Free(p, size);
    small_blocks::Free(nullptr, 8);  // like delete of null
    // Freed storage is handed out again, not leaked (in a build that pools at all).
    void* again = small_blocks::Allocate(216);
    bool reused = std::any_of(blocks.begin(), blocks.end(), [&](const auto& b) { return b.first == again; });
    small_blocks::Free(again, 216);
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_TRUE(reused);
#else
    (void)reused;
#endif
}

}  // namespace
}  // namespace engine::test
