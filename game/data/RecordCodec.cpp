/*
 * Converts single record fields to and from graph values, with three functions per field type:
 * Member describes the field for the class layout, ToValue makes its value and FromValue reads it
 * back. RecordCodec picks the specialisation from the field's type and puts class and field name
 * in front of errors, so the messages here speak only of the value. Strings and lists can be
 * unset: that is written as null and read back as unset, apart from an empty string or list.
 */
#include "game/data/RecordCodec.h"

#include "engine/nrbf/DotNetList.h"

#include <limits>

namespace tovelKit {

using engine::nrbf::DotNetList;
using engine::nrbf::ErrorCode;
using engine::nrbf::Graph;
using engine::nrbf::Kind;
using engine::nrbf::KindName;
using engine::nrbf::MakeError;
using engine::nrbf::MemberInfo;
using engine::nrbf::PrimitiveType;
using engine::nrbf::Result;
using engine::nrbf::Value;

namespace {

// Built once, on first use. Member puts this name in the class layout and FromValue compares with
// it, so both sides agree on the spelling.
const std::string& StringListClass() {
    static const std::string name = DotNetList::ClassName("System.String");
    return name;
}
const std::string& IntListClass() {
    static const std::string name = DotNetList::ClassName("System.Int32");
    return name;
}

// The elements in use of a list member, after checking it is a list of the expected class.
Result<std::vector<Value>> ListItems(const Value& v, const std::string& className) {
    // Both callers deal with null beforehand, so a value without a class name is a wrong kind here
    // and not an unset list.
    auto name = v.className();
    if (!name) {
        return MakeError(ErrorCode::WrongKind, fmt::format("holds {}, not a list", KindName(v.kind())));
    }
    // The match is exact and comes before the elements are looked at, so even an empty list of the
    // other element type is refused.
    if (*name != className) {
        return MakeError(ErrorCode::WrongKind, fmt::format("holds the class {}, not {}", *name, className));
    }
    return DotNetList::Items(v);
}

}  // namespace

MemberInfo FieldCodec<bool>::Member(std::string name) {
    return MemberInfo::Primitive(std::move(name), PrimitiveType::Boolean);
}
Result<Value> FieldCodec<bool>::ToValue(Graph&, const bool& v) { return Value::Boolean(v); }
Result<bool> FieldCodec<bool>::FromValue(const Value& v) { return v.asBool(); }

MemberInfo FieldCodec<std::int32_t>::Member(std::string name) {
    return MemberInfo::Primitive(std::move(name), PrimitiveType::Int32);
}
Result<Value> FieldCodec<std::int32_t>::ToValue(Graph&, const std::int32_t& v) { return Value::Int32(v); }
Result<std::int32_t> FieldCodec<std::int32_t>::FromValue(const Value& v) { return v.asInt32(); }

MemberInfo FieldCodec<float>::Member(std::string name) {
    return MemberInfo::Primitive(std::move(name), PrimitiveType::Single);
}
Result<Value> FieldCodec<float>::ToValue(Graph&, const float& v) { return Value::Single(v); }
Result<float> FieldCodec<float>::FromValue(const Value& v) { return v.asSingle(); }

MemberInfo FieldCodec<NullableString>::Member(std::string name) {
    return MemberInfo::String(std::move(name));
}
Result<Value> FieldCodec<NullableString>::ToValue(Graph& graph, const NullableString& v) {
    if (!v) return Value::Null();
    return graph.makeString(*v);
}
Result<NullableString> FieldCodec<NullableString>::FromValue(const Value& v) {
    if (v.isNull()) return NullableString{};
    auto text = v.asString();
    if (!text) return text.error();
    return NullableString{std::move(text).value()};
}

MemberInfo FieldCodec<StringList>::Member(std::string name) {
    return MemberInfo::SystemClass(std::move(name), StringListClass());
}
Result<Value> FieldCodec<StringList>::ToValue(Graph& graph, const StringList& v) {
    if (!v) return Value::Null();
    // The count is handed on as an Int32; a larger size would not survive the cast in the return
    // line.
    if (v->size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        return MakeError(ErrorCode::Invalid, "a list longer than 2^31-1 elements");
    }
    // Created at the list's full length, so positions carry over: "a", unset, "b" becomes three
    // slots with null in the middle.
    Value items = graph.makeStringArray(v->size());
    for (std::size_t i = 0; i < v->size(); ++i) {
        const NullableString& element = (*v)[i];
        if (!element) continue;  // the array starts all null
        if (auto s = items.setElement(i, graph.makeString(*element)); !s) return s.error();
    }
    return DotNetList::Make(graph, items, static_cast<std::int32_t>(v->size()));
}
Result<StringList> FieldCodec<StringList>::FromValue(const Value& v) {
    if (v.isNull()) return StringList{};
    auto items = ListItems(v, StringListClass());
    if (!items) return items.error();
    std::vector<NullableString> out;
    out.reserve(items->size());
    for (std::size_t i = 0; i < items->size(); ++i) {
        const Value& element = (*items)[i];
        // Kept as an unset element instead of being dropped, so later elements do not move up.
        if (element.isNull()) {
            out.emplace_back();
            continue;
        }
        auto text = element.asString();
        // Replaces the error of asString by one that gives the index; RecordCodec then adds class
        // and field.
        if (!text) {
            return MakeError(ErrorCode::WrongKind,
                             fmt::format("element {} is {}, not a string", i, KindName(element.kind())));
        }
        out.emplace_back(std::move(text).value());
    }
    // A list without elements is still a set list, unlike the StringList{} returned for null.
    return StringList{std::move(out)};
}

MemberInfo FieldCodec<IntList>::Member(std::string name) {
    return MemberInfo::SystemClass(std::move(name), IntListClass());
}
Result<Value> FieldCodec<IntList>::ToValue(Graph& graph, const IntList& v) {
    if (!v) return Value::Null();
    // Same limit as for strings, for the same cast.
    if (v->size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        return MakeError(ErrorCode::Invalid, "a list longer than 2^31-1 elements");
    }
    Value items = graph.makePrimitiveArray(PrimitiveType::Int32, v->size());
    for (std::size_t i = 0; i < v->size(); ++i) {
        // Each slot is filled, since an int element has no unset state to skip.
        if (auto s = items.setElement(i, Value::Int32((*v)[i])); !s) return s.error();
    }
    return DotNetList::Make(graph, items, static_cast<std::int32_t>(v->size()));
}
Result<IntList> FieldCodec<IntList>::FromValue(const Value& v) {
    if (v.isNull()) return IntList{};
    auto items = ListItems(v, IntListClass());
    if (!items) return items.error();
    std::vector<std::int32_t> out;
    out.reserve(items->size());
    for (std::size_t i = 0; i < items->size(); ++i) {
        auto n = (*items)[i].asInt32();
        // One element that is refused fails the whole list, so a returned list has the same length
        // and order as the stored one.
        if (!n) {
            return MakeError(ErrorCode::WrongKind,
                             fmt::format("element {} is {}, not an Int32", i, KindName((*items)[i].kind())));
        }
        out.push_back(*n);
    }
    return IntList{std::move(out)};
}

}  // namespace tovelKit
