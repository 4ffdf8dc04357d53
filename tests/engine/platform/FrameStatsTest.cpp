/*
 * Checks the timing figures FrameStats gives for a known run, as numbers and as the printed line.
 * Times go in as seconds and come out as milliseconds. Part 0 is the sum of both times, part 1 the
 * first and part 2 the second.
 */
#include "engine/platform/FrameStats.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

TEST(FrameStatsTest, SummariesOfTheWholeFrameAndOfEachPart) {
    FrameStats stats;
    // 100 frames: logic 1..100 ms, rendering always 2 ms.
    for (int i = 1; i <= 100; ++i) stats.add(i / 1000.0, 0.002);
    ASSERT_EQ(stats.frames(), 100u);
    struct Case {
        int part;
        double mean, median, p95, p99;
    };
    // With 1..100 ms the median lies between 50 and 51, so 50.5, while p95 and p99 are the 95th
    // and 99th values.
    const Case cases[] = {
        {0, 52.5, 52.5, 97, 101},
        {1, 50.5, 50.5, 95, 99},
        {2, 2, 2, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        FrameStats::Summary s = stats.summary(c.part);
        EXPECT_NEAR(s.mean, c.mean, 1e-3);
        EXPECT_NEAR(s.median, c.median, 1e-3);
        EXPECT_NEAR(s.p95, c.p95, 1e-3);
        EXPECT_NEAR(s.p99, c.p99, 1e-3);
    }
    const std::string line = stats.line();
    EXPECT_EQ(line.rfind("frames 100 | frame ms mean 52.50 median 52.50 p95 97.00 p99 101.00 | logic ms", 0),
              0u)
        << line;
    EXPECT_NE(line.find("| peak RSS "), std::string::npos) << line;
    EXPECT_GT(FrameStats::PeakResidentBytes(), 0u);
}

TEST(FrameStatsTest, NoFramesReadAsZeroAndClearStartsOver) {
    FrameStats stats;
    EXPECT_EQ(stats.summary(0).p99, 0.0);
    EXPECT_EQ(stats.line().rfind("frames 0 | frame ms mean 0.00", 0), 0u);
    stats.add(0.004, 0.001);
    stats.add(-1.0, 0.0);  // a clock that stepped back counts as nothing, not as negative time
    // The negative frame still counts: (4 + 0) / 2 = 2.
    EXPECT_NEAR(stats.summary(1).mean, 2.0, 1e-3);
    stats.clear();
    EXPECT_EQ(stats.frames(), 0u);
}

}  // namespace
}  // namespace engine::test
