#pragma once
// The field types a save record may hold and the one-line description of a field. A record lists
// its fields once, in stream order, in a static Fields(); the binary codec and the JSON form of
// the save tool both walk that list, so a field added there is added everywhere.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tovelKit {

// Strings and lists may be missing (null) in a stream, and a list may hold null strings; the
// records keep that distinction instead of turning null into "" or an empty list.
using NullableString = std::optional<std::string>;
using StringList = std::optional<std::vector<NullableString>>;
using IntList = std::optional<std::vector<std::int32_t>>;

template <class Record, class Member>
struct SaveField {
    const char* name;
    Member Record::*member;
};

template <class Record, class Member>
SaveField(const char*, Member Record::*) -> SaveField<Record, Member>;

}  // namespace tovelKit
