#pragma once
// A save record <-> the object graph of its MS-NRBF stream, in the layout the platform's binary
// serializer gives a boxed record with its default settings: a class record "tovelKit.<Name>"
// of library 2 with full member types, strings as string records, lists as List`1 objects.
//
// Reading is by member name and strict about kinds: a missing member, a member of another kind,
// a list that is no list or holds something other than its element type is an error naming the
// member. Members the record does not know are ignored.

#include "engine/nrbf/ClassInfo.h"
#include "engine/nrbf/Graph.h"
#include "engine/nrbf/Result.h"
#include "engine/nrbf/Value.h"
#include "game/data/SaveField.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <string_view>
#include <tuple>

namespace tovelKit {

// Readers ignore it; the version part is what an unversioned code library reports.
inline constexpr std::string_view kSaveLibraryName =
    "tovelKit, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// One specialisation per field type of SaveField.h.
template <class M>
struct FieldCodec;

#define TOVELKIT_FIELD_CODEC(Type)                                                                           \
    template <>                                                                                              \
    struct FieldCodec<Type> {                                                                                \
        static engine::nrbf::MemberInfo Member(std::string name);                                            \
        static engine::nrbf::Result<engine::nrbf::Value> ToValue(engine::nrbf::Graph& graph, const Type& v); \
        static engine::nrbf::Result<Type> FromValue(const engine::nrbf::Value& v);                           \
    }
TOVELKIT_FIELD_CODEC(bool);
TOVELKIT_FIELD_CODEC(std::int32_t);
TOVELKIT_FIELD_CODEC(float);
TOVELKIT_FIELD_CODEC(NullableString);
TOVELKIT_FIELD_CODEC(StringList);
TOVELKIT_FIELD_CODEC(IntList);
#undef TOVELKIT_FIELD_CODEC

template <class T>
class RecordCodec {
public:
    static const std::shared_ptr<const engine::nrbf::ClassInfo>& Info() {
        static const std::shared_ptr<const engine::nrbf::ClassInfo> info = [] {
            auto made = std::make_shared<engine::nrbf::ClassInfo>();
            made->name = std::string(T::kClassName);
            made->libraryName = std::string(kSaveLibraryName);
            std::apply([&](const auto&... field) { (made->members.push_back(MemberOf(field)), ...); },
                       T::Fields());
            return made;
        }();
        return info;
    }

    // A fresh graph whose root is the record.
    static engine::nrbf::Result<engine::nrbf::Value> ToValue(const T& record) {
        auto graph = engine::nrbf::Graph::Create();
        engine::nrbf::Value root = graph->makeClass(Info());
        engine::nrbf::Status status;
        std::size_t index = 0;
        std::apply(
            [&](const auto&... field) {
                ((status = status ? Store(*graph, root, index++, field, record) : status), ...);
            },
            T::Fields());
        if (!status) return status.error();
        return root;
    }

    static engine::nrbf::Result<T> FromValue(const engine::nrbf::Value& root) {
        using engine::nrbf::ErrorCode;
        using engine::nrbf::MakeError;
        auto name = root.className();
        if (!name) {
            return MakeError(ErrorCode::WrongKind,
                             fmt::format("the root is {}, not the class {}",
                                         engine::nrbf::KindName(root.kind()), T::kClassName));
        }
        if (*name != T::kClassName) {
            return MakeError(ErrorCode::WrongKind,
                             fmt::format("the root is the class {}, not {}", *name, T::kClassName));
        }
        T record;
        engine::nrbf::Status status;
        std::apply(
            [&](const auto&... field) { ((status = status ? Load(root, field, record) : status), ...); },
            T::Fields());
        if (!status) return status.error();
        return record;
    }

private:
    template <class M>
    static engine::nrbf::MemberInfo MemberOf(const SaveField<T, M>& field) {
        return FieldCodec<M>::Member(field.name);
    }

    template <class M>
    static engine::nrbf::Status Store(engine::nrbf::Graph& graph, engine::nrbf::Value& root,
                                      std::size_t index, const SaveField<T, M>& field, const T& record) {
        auto value = FieldCodec<M>::ToValue(graph, record.*field.member);
        if (!value) return Prefixed(field.name, value.error());
        if (auto s = root.setMember(index, *value); !s) return Prefixed(field.name, s.error());
        return {};
    }

    template <class M>
    static engine::nrbf::Status Load(const engine::nrbf::Value& root, const SaveField<T, M>& field,
                                     T& record) {
        auto member = root.member(field.name);
        if (!member) {
            return engine::nrbf::MakeError(member.error().code,
                                           fmt::format("{} has no member {}", T::kClassName, field.name));
        }
        auto value = FieldCodec<M>::FromValue(*member);
        if (!value) return Prefixed(field.name, value.error());
        record.*field.member = std::move(value).value();
        return {};
    }

    static engine::nrbf::Error Prefixed(const char* field, const engine::nrbf::Error& e) {
        return engine::nrbf::MakeError(e.code, fmt::format("{}.{}: {}", T::kClassName, field, e.message));
    }
};

}  // namespace tovelKit
