/*
 * Checks the text form of a Guid and that new ones are random without touching the seeded game
 * generator.
 */
#include "engine/math/Guid.h"

#include <gtest/gtest.h>

#include <regex>

#include "engine/math/Random.h"

namespace engine {
namespace {

TEST(Guid, TextIsLowerCaseHexInGroupsInByteOrder) {
    const Guid guid(
        {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10});
    EXPECT_EQ(guid.toString(), "01234567-89ab-cdef-fedc-ba9876543210");
    EXPECT_EQ(Guid().toString(), "00000000-0000-0000-0000-000000000000");
    EXPECT_TRUE(Guid().isEmpty());
    EXPECT_FALSE(guid.isEmpty());
}

TEST(Guid, NewGuidIsRandomVersion4) {
    // The fixed 4 is the version digit; [89ab] follows from the variant's top two bits being 10.
    const std::regex shape("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    for (int i = 0; i < 50; ++i) {
        const std::string text = Guid::NewGuid().toString();
        EXPECT_TRUE(std::regex_match(text, shape)) << text;
    }
    EXPECT_NE(Guid::NewGuid(), Guid::NewGuid());
}

TEST(Guid, NewGuidLeavesTheGameGeneratorAlone) {
    Random::InitState(5);
    const RandomGenerator::State before = Random::state();
    // Must not draw from Random, or later values of a seeded sequence would shift.
    Guid::NewGuid();
    EXPECT_EQ(Random::state(), before);
}

}  // namespace
}  // namespace engine
