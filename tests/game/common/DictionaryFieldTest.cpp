// A string-keyed SerializableDictionary as a scene-file field: read from a JSON object, written
// back, copied, and a bad value refused naming the field's kind, with the dictionary untouched.

#include "game/common/DictionaryField.h"

#include "engine/core/ContentError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Dictionary = SerializableDictionary<std::string, std::string>;
using Traits = engine::FieldTraits<Dictionary>;

std::vector<std::pair<std::string, std::string>> Pairs(const Dictionary& d) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [k, v] : d) out.emplace_back(k, v);
    return out;
}

// The JSON names Korean first, but the pairs are expected sorted by key.
TEST(DictionaryField, ReadsWritesAndCopiesItsPairsInKeyOrder) {
    EXPECT_EQ(Traits::kind(), "dictionary of string");
    Dictionary d;
    engine::ReadContext read("test.scene.json");
    Traits::read(d, engine::Json::parse(R"({"Korean": "ko", "English": "en"})"), read);
    const std::vector<std::pair<std::string, std::string>> sorted = {{"English", "en"}, {"Korean", "ko"}};
    EXPECT_EQ(Pairs(d), sorted);

    d.Add("Arabic", "ar");  // added at run time, after the others
    engine::Json out;
    engine::WriteContext write;
    Traits::write(d, out, write);
    EXPECT_EQ(out, engine::Json::parse(R"({"Arabic": "ar", "English": "en", "Korean": "ko"})"));

    Dictionary copy;
    // An entry that d lacks, so a copy that merged instead of replacing would show it.
    copy.Add("stale", "x");
    engine::CopyContext copying;
    Traits::copy(d, copy, copying);
    // Arabic was added to d last and still comes first here, so the copy is in key order too, and
    // \"stale\" is gone.
    EXPECT_EQ(Pairs(copy), (std::vector<std::pair<std::string, std::string>>{
                               {"Arabic", "ar"}, {"English", "en"}, {"Korean", "ko"}}));
}

TEST(DictionaryField, ABadValueIsRefusedAndLeavesTheDictionaryAsItWas) {
    // An array, an object with a number as value, and a bare string: the first and last have the
    // wrong shape, the middle one only a wrong value.
    for (const char* bad : {R"(["en"])", R"({"English": 3})", R"("en")"}) {
        SCOPED_TRACE(bad);
        Dictionary d;
        // The second bad value uses this same key, so a read that cleared or overwrote entries
        // before checking them would change the pairs compared below.
        d.Add("English", "en");
        engine::ReadContext read("test.scene.json");
        EXPECT_THROW(Traits::read(d, engine::Json::parse(bad), read), engine::ContentError);
        EXPECT_EQ(Pairs(d), (std::vector<std::pair<std::string, std::string>>{{"English", "en"}}));
    }
}

}  // namespace
