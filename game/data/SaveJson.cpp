/*
 * Turns a binary save file into an ordered JSON document and back. Both ways hinge on a class
 * name, taken from the stream's root or from the JSON's "class" key: it is compared with the save
 * record types in turn, and the match fixes the C++ type whose Fields() drive the conversion.
 * Small converters handle one value each and say what is wrong without knowing the field; the
 * record functions put the field's name in front. No state is kept between calls, and the first
 * error ends a conversion.
 */
#include "game/data/SaveJson.h"

#include "engine/core/JsonGuard.h"

#include "game/data/SaveRecords.h"
#include "game/data/TovelFunc.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <optional>

namespace tovelKit {

using engine::nrbf::Error;
using engine::nrbf::ErrorCode;
using engine::nrbf::MakeError;
using engine::nrbf::Result;
using engine::nrbf::Status;
using Json = nlohmann::ordered_json;

namespace {

// Field values to JSON ---------------------------------------------------------------------------

Result<Json> ToJson(bool v) { return Json(v); }
Result<Json> ToJson(std::int32_t v) { return Json(v); }
// NaN and infinities are errors, because the JSON library would print them as null and the value
// would be lost silently. Widening 0.1f directly to double would print 0.10000000149011612, hence
// the detour through text.
Result<Json> ToJson(float v) {
    if (!std::isfinite(v)) {
        return MakeError(ErrorCode::Invalid, fmt::format("is {}, which JSON cannot hold", v));
    }
    // The shortest text that reads back as this float, so 0.1f prints as 0.1.
    return Json(std::stod(fmt::format("{}", v)));
}
// A missing string becomes null and an empty one "", so FromJson can tell them apart on the way
// back.
Result<Json> ToJson(const NullableString& v) { return v ? Json(*v) : Json(nullptr); }
Result<Json> ToJson(const StringList& v) {
    if (!v) return Json(nullptr);
    Json array = Json::array();
    // A null entry keeps its place in the array, so later entries keep their indexes.
    for (const NullableString& s : *v) array.push_back(s ? Json(*s) : Json(nullptr));
    return array;
}
Result<Json> ToJson(const IntList& v) {
    if (!v) return Json(nullptr);
    return Json(*v);
}

// JSON to field values ---------------------------------------------------------------------------

Error Wrong(const Json& j, std::string_view wanted) {
    // The text starts with "is" because callers prepend the name, giving for example "fields.x is
    // string, not an integer".
    return MakeError(ErrorCode::WrongKind, fmt::format("is {}, not {}", j.type_name(), wanted));
}

// Accepts only JSON integers within -2147483648..2147483647. A number held as floating point, such
// as 3.0, is refused rather than rounded.
Result<std::int32_t> IntFrom(const Json& j) {
    if (!j.is_number_integer()) return Wrong(j, "an integer");
    // Unsigned values are checked as uint64 first. Read as int64, 18446744073709551615 would turn
    // into -1 and pass the range check below.
    if (j.is_number_unsigned()) {
        if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            return MakeError(ErrorCode::OutOfRange, "does not fit 32 bits");
        }
        return static_cast<std::int32_t>(j.get<std::uint64_t>());
    }
    const auto n = j.get<std::int64_t>();
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()) {
        return MakeError(ErrorCode::OutOfRange, "does not fit 32 bits");
    }
    return static_cast<std::int32_t>(n);
}

// Specialised by result type, since overloads cannot differ in their return type alone. A record
// member of a new type needs its own specialisation here and a ToJson overload above.
template <class M>
Result<M> FromJson(const Json& j);

template <>
Result<bool> FromJson<bool>(const Json& j) {
    if (!j.is_boolean()) return Wrong(j, "a boolean");
    return j.get<bool>();
}
template <>
Result<std::int32_t> FromJson<std::int32_t>(const Json& j) {
    return IntFrom(j);
}
template <>
Result<float> FromJson<float>(const Json& j) {
    // Integers are accepted too, so 4 is as good as 4.0 for a float field.
    if (!j.is_number()) return Wrong(j, "a number");
    const double d = j.get<double>();
    // Checked while still a double: 1e39 is finite there but has no float counterpart, and
    // converting it would be undefined behaviour. Values with more digits than a float holds are
    // simply rounded.
    if (std::fabs(d) > std::numeric_limits<float>::max()) {
        return MakeError(ErrorCode::OutOfRange, "is beyond the range of a 32-bit float");
    }
    return static_cast<float>(d);
}
template <>
Result<NullableString> FromJson<NullableString>(const Json& j) {
    if (j.is_null()) return NullableString{};
    if (!j.is_string()) return Wrong(j, "a string or null");
    return NullableString{j.get<std::string>()};
}
template <>
Result<StringList> FromJson<StringList>(const Json& j) {
    if (j.is_null()) return StringList{};
    if (!j.is_array()) return Wrong(j, "an array or null");
    std::vector<NullableString> out;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const Json& e = j[i];
        if (e.is_null()) {
            out.emplace_back();
        } else if (e.is_string()) {
            out.emplace_back(e.get<std::string>());
        } else {
            return MakeError(ErrorCode::WrongKind,
                             fmt::format("[{}] is {}, not a string or null", i, e.type_name()));
        }
    }
    return StringList{std::move(out)};
}
template <>
Result<IntList> FromJson<IntList>(const Json& j) {
    if (j.is_null()) return IntList{};
    if (!j.is_array()) return Wrong(j, "an array or null");
    std::vector<std::int32_t> out;
    for (std::size_t i = 0; i < j.size(); ++i) {
        auto n = IntFrom(j[i]);
        // Keeps the code from IntFrom and adds the position, so a bad third entry reads "[2] does
        // not fit 32 bits".
        if (!n) return MakeError(n.error().code, fmt::format("[{}] {}", i, n.error().message));
        out.push_back(*n);
    }
    return IntList{std::move(out)};
}

// Whole records --------------------------------------------------------------------------------

template <class T>
Result<Json> RecordToJson(const T& record) {
    Json fields = Json::object();
    std::optional<Error> failed;
    std::apply(
        [&](const auto&... field) {
            auto one = [&](const auto& f) {
                // The fold below cannot be left early, so once a field has failed the remaining
                // ones are skipped here. That way the first error is the one reported.
                if (failed) return;
                auto j = ToJson(record.*f.member);
                if (!j) {
                    failed = MakeError(j.error().code, fmt::format("{} {}", f.name, j.error().message));
                    return;
                }
                fields[f.name] = std::move(j).value();
            };
            (one(field), ...);
        },
        T::Fields());
    if (failed) return *failed;
    Json out = Json::object();
    out["class"] = std::string(T::kClassName);
    out["fields"] = std::move(fields);
    return out;
}

// Strict in both directions: each field of T must be present, and no other key may be. A missing
// field is therefore an error and never falls back to the record's default; an optional value has
// to be written as null.
template <class T>
Result<T> RecordFromJson(const Json& fields) {
    T record;
    std::optional<Error> failed;
    std::size_t known = 0;
    std::apply(
        [&](const auto&... field) {
            auto one = [&](const auto& f) {
                if (failed) return;
                using M = std::remove_cvref_t<decltype(record.*f.member)>;
                auto it = fields.find(f.name);
                if (it == fields.end()) {
                    failed = MakeError(ErrorCode::NoSuchMember, fmt::format("fields.{} is missing", f.name));
                    return;
                }
                ++known;
                auto value = FromJson<M>(*it);
                if (!value) {
                    failed = MakeError(value.error().code,
                                       fmt::format("fields.{} {}", f.name, value.error().message));
                    return;
                }
                record.*f.member = std::move(value).value();
            };
            (one(field), ...);
        },
        T::Fields());
    if (failed) return *failed;
    // At this point each listed field was found, so a larger key count means the document has
    // extras. With 5 fields and 6 keys, the loop looks for the first key that matches no field and
    // names it, which catches misspelt additions.
    if (known != fields.size()) {
        for (const auto& item : fields.items()) {
            const std::string& name = item.key();
            bool isField = false;
            std::apply([&](const auto&... f) { isField = ((name == f.name) || ...); }, T::Fields());
            if (!isField) {
                return MakeError(
                    ErrorCode::NoSuchMember,
                    fmt::format("fields.{} is not a member of {}",
                                name.size() > 64 ? engine::QuoteExcerpt(name, 64) : name, T::kClassName));
            }
        }
    }
    return record;
}

std::string RecordNames() {
    std::string names;
    ForEachSaveRecordType([&](auto record) {
        if (!names.empty()) names += ", ";
        names += decltype(record)::kClassName;
        // False keeps the walk going, so the list covers the types to the end; the lookups below
        // return true to stop at their match.
        return false;
    });
    return names;
}

}  // namespace

// Errors from reading and decoding carry the file path in front. The size cap applies before any
// decoding starts.
Result<Json> SaveJson::DumpFile(const std::string& filePath) {
    auto bytes = SaveFile::Read(filePath, TovelFunc::kMaxSaveFileBytes);
    if (!bytes) return bytes.error();
    auto root = engine::nrbf::Read(*bytes);
    if (!root) return MakeError(root.error().code, filePath + ": " + root.error().message);
    auto className = root->className();
    if (!className) {
        return MakeError(ErrorCode::WrongKind, fmt::format("{}: the root is {}, not a save record", filePath,
                                                           engine::nrbf::KindName(root->kind())));
    }
    // Two levels of outcome: empty means no record type has this class name, while a held error
    // means the type was found but its conversion failed.
    std::optional<Result<Json>> dumped;
    ForEachSaveRecordType([&](auto record) {
        using T = decltype(record);
        if (*className != T::kClassName) return false;
        auto read = RecordCodec<T>::FromValue(*root);
        if (!read) {
            dumped = MakeError(read.error().code, filePath + ": " + read.error().message);
        } else {
            dumped = RecordToJson(*read);
        }
        return true;
    });
    if (!dumped) {
        return MakeError(ErrorCode::WrongKind, fmt::format("{}: the root class {} is none of {}", filePath,
                                                           *className, RecordNames()));
    }
    return std::move(*dumped);
}

// The shape of the document is checked before anything else, and the target file is not touched
// until a complete record has been built from it.
Status SaveJson::WriteFile(const Json& json, const std::string& filePath) {
    if (!json.is_object()) return Wrong(json, "an object");
    // Unknown top-level keys are refused instead of ignored, so a misplaced field written beside
    // "fields" is reported and not silently dropped.
    for (const auto& [key, value] : json.items()) {
        if (key != "class" && key != "fields") {
            return MakeError(ErrorCode::NoSuchMember, fmt::format("{} is not a key of a save (class, fields)",
                                                                  engine::QuoteExcerpt(key)));
        }
    }
    auto c = json.find("class");
    if (c == json.end() || !c->is_string()) return MakeError(ErrorCode::Malformed, "class must be a string");
    auto f = json.find("fields");
    if (f == json.end() || !f->is_object()) {
        return MakeError(ErrorCode::Malformed, "fields must be an object");
    }
    const std::string className = c->get<std::string>();
    // Stays empty when no type matches, which keeps an unknown class apart from a failed
    // conversion or write.
    std::optional<Status> written;
    ForEachSaveRecordType([&](auto record) {
        using T = decltype(record);
        if (className != T::kClassName) return false;
        auto read = RecordFromJson<T>(*f);
        if (!read) {
            written = Status(read.error());
        } else {
            // Reached only with every field converted, so a bad document leaves an existing save
            // as it was.
            written = TovelFunc::BinarySerialize(*read, filePath);
        }
        return true;
    });
    if (!written) {
        return MakeError(ErrorCode::WrongKind, fmt::format("class {} is none of {}",
                                                           engine::QuoteExcerpt(className), RecordNames()));
    }
    return *written;
}

}  // namespace tovelKit
