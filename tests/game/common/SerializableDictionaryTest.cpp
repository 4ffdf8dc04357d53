/*
 * Checks a dictionary that iterates in insertion order and is stored as two parallel lists, `keys`
 * and `values`. OnBeforeSerialize fills the lists from the entries, and OnAfterDeserialize
 * rebuilds the entries from the lists, so a load means setting both lists and then calling it. The
 * tests cover that round trip, the lists a load must refuse, and lookups after entries are removed
 * or replaced.
 */
#include "game/common/SerializableDictionary.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using Dict = SerializableDictionary<std::string, int>;
using Pairs = std::vector<std::pair<std::string, int>>;

Pairs contents(const Dict& d) { return Pairs(d.begin(), d.end()); }

TEST(SerializableDictionaryTest, StoringAndLoadingKeepsTheInsertionOrder) {
    Dict authored;
    authored.Add("zebra", 1);
    authored.Add("apple", 2);
    authored.Add("mango", 3);
    authored.OnBeforeSerialize();
    EXPECT_EQ(authored.keys, (std::vector<std::string>{"zebra", "apple", "mango"}));
    EXPECT_EQ(authored.values, (std::vector<int>{1, 2, 3}));

    Dict loaded;
    // Present only in the entries, not in the lists, so it must vanish when the load rebuilds
    // them.
    loaded.Add("stale", 9);
    loaded.keys = authored.keys;
    loaded.values = authored.values;
    loaded.OnAfterDeserialize();
    EXPECT_EQ(contents(loaded), (Pairs{{"zebra", 1}, {"apple", 2}, {"mango", 3}}));
    EXPECT_FALSE(loaded.ContainsKey("stale"));
    EXPECT_EQ(loaded.at("apple"), 2);
}

TEST(SerializableDictionaryTest, StoringTwiceDoesNotAppendToTheLists) {
    Dict d;
    d.Add("a", 1);
    d.OnBeforeSerialize();
    // The lists are public and keep their contents between calls, so each store has to start them
    // afresh.
    d.OnBeforeSerialize();
    EXPECT_EQ(d.keys.size(), 1u);
    EXPECT_EQ(d.values.size(), 1u);
}

struct UnequalCase {
    size_t keys;
    size_t values;
};

class UnequalListsTest : public ::testing::TestWithParam<UnequalCase> {};

TEST_P(UnequalListsTest, LoadingFailsNamingBothCountsAndLeavesItEmpty) {
    const UnequalCase c = GetParam();
    Dict d;
    d.Add("old", 1);
    for (size_t i = 0; i < c.keys; ++i) d.keys.push_back("k" + std::to_string(i));
    // The lists are set directly, since no sequence of Add calls could make their lengths differ.
    d.values.assign(c.values, 7);
    try {
        d.OnAfterDeserialize();
        FAIL() << "unequal lists were accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "there are " + std::to_string(c.keys) + " keys and " + std::to_string(c.values) +
                      " values after deserialization. Make sure that both key and value types "
                      "are serializable.");
    }
    // Even \"old\", which was there before the load, is gone after the failure.
    EXPECT_EQ(d.Count(), 0u);
}

// More keys than values, no keys at all, and more values than keys.
INSTANTIATE_TEST_SUITE_P(Counts, UnequalListsTest,
                         ::testing::Values(UnequalCase{3, 2}, UnequalCase{0, 1}, UnequalCase{2, 5}));

TEST(SerializableDictionaryTest, ARepeatedStoredKeyFailsLikeAnAddAndKeepsNoPart) {
    Dict d;
    d.keys = {"a", "b", "a"};
    d.values = {1, 2, 3};
    try {
        d.OnAfterDeserialize();
        FAIL() << "a repeated key was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "An item with the same key has already been added. Key: a");
    }
    // The pairs a = 1 and b = 2 were valid before the repeat, but a failed load keeps none of
    // them.
    EXPECT_EQ(d.Count(), 0u);

    Dict direct;
    direct.Add("a", 1);
    EXPECT_THROW(direct.Add("a", 2), std::invalid_argument);
    // The refused Add leaves the first value in place.
    EXPECT_EQ(direct.at("a"), 1);
}

TEST(SerializableDictionaryTest, RemoveAndSetKeepTheOrderAndTheLookupsOfTheRest) {
    Dict d;
    // The count is taken before each entry goes in, so the values are 0, 1, 2 and 3.
    for (const char* k : {"a", "b", "c", "d"}) d.Add(k, static_cast<int>(d.Count()));
    EXPECT_TRUE(d.Remove("b"));
    EXPECT_FALSE(d.Remove("b"));
    d.Set("c", 20);  // replaces in place
    d.Set("e", 4);   // appends
    EXPECT_EQ(contents(d), (Pairs{{"a", 0}, {"c", 20}, {"d", 3}, {"e", 4}}));
    // Removing b moves c and d one place forward, so looking up every key catches an index still
    // pointing at the old places.
    for (const auto& [k, v] : contents(d)) {
        ASSERT_NE(d.TryGetValue(k), nullptr) << k;
        EXPECT_EQ(*d.TryGetValue(k), v) << k;
    }
    EXPECT_EQ(d.TryGetValue("b"), nullptr);
}

TEST(SerializableDictionaryTest, ReadingAMissingKeyNamesIt) {
    // An integer key, so the message has to turn the key into text.
    SerializableDictionary<int, std::string> d;
    d.Add(1, "one");
    try {
        (void)d.at(42);
        FAIL() << "a missing key was read";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("42"), std::string::npos) << e.what();
    }
}

}  // namespace
