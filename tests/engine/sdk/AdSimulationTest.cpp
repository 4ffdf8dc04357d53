/*
 * Checks the text form of the ad simulation settings, a comma-separated list of key=value pairs.
 * Parse lays the given keys over a base and, when it refuses a text, returns nothing and leaves
 * the reason in its error argument. The last test sends the same text through the --ads flag,
 * where a bad value has to fail the whole command line.
 */
#include "engine/platform/AppOptions.h"
#include "engine/sdk/AdSimulation.h"
#include "engine/sdk/InstallSdk.h"

#include <gtest/gtest.h>

using engine::sdk::AdSimulation;

TEST(AdSimulation, ReadsEveryKeyAndKeepsTheRestFromItsBase) {
    std::string error;
    AdSimulation base;
    base.latency = 2.0;
    auto s = AdSimulation::Parse("fill=0.5,fail=0.1,silent=0.25,countdown=3,autoclose=0", error, base);
    ASSERT_TRUE(s) << error;
    EXPECT_DOUBLE_EQ(s->fill, 0.5);
    EXPECT_DOUBLE_EQ(s->fail, 0.1);
    EXPECT_DOUBLE_EQ(s->silent, 0.25);
    EXPECT_DOUBLE_EQ(s->countdown, 3.0);
    // autoclose is optional, so its presence is asserted before it is read. A given 0 is a value
    // of its own, not the same as leaving the key out.
    ASSERT_TRUE(s->autoclose);
    EXPECT_DOUBLE_EQ(*s->autoclose, 0.0);
    EXPECT_DOUBLE_EQ(s->latency, 2.0) << "a key not given keeps the base's value";
}

TEST(AdSimulation, BadTextIsRefusedNamingWhatWasWrong) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // A trailing comma leaves an empty last pair, which is refused with the same message as a bare
    // "fill".
    const Case cases[] = {
        {"", "empty"},
        {"fill", "not key=value"},
        {"fill=half", "fill"},
        {"fill=1.5", "share from 0 to 1"},
        {"fail=-0.1", "share from 0 to 1"},
        {"latency=-1", "0 to 600 seconds"},
        {"countdown=nan", "not a number"},
        {"volume=1", "\"volume\" is not one of"},
        {"fill=1,fill=0", "given twice"},
        {"fill=1,", "not key=value"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AdSimulation::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << " gave: " << error;
    }
}

TEST(AdSimulation, TheAdsFlagIsCheckedWithTheRestOfTheCommandLine) {
    const std::vector<engine::AppFlag> flags{engine::sdk::AdsFlag()};
    auto good = engine::ParseArgs(std::vector<std::string>{"--ads", "fill=0.5,latency=0.3,fail=0.1"}, flags);
    ASSERT_TRUE(good.ok()) << good.error;
    EXPECT_EQ(good.options.value("--ads"), "fill=0.5,latency=0.3,fail=0.1");
    // Only the first '=' ends the flag's name. The value is then "fill=2", which lies above the
    // share limit of 1.
    auto bad = engine::ParseArgs(std::vector<std::string>{"--ads=fill=2"}, flags);
    EXPECT_FALSE(bad.ok());
    EXPECT_NE(bad.error.find("--ads: fill"), std::string::npos) << bad.error;
}
