/*
 * Converts between a plain array value and the class object that stands for a List<T> in a stream.
 * Make picks the class name and the type of _items from the array's kind, declares the three
 * members and fills them by position. Items goes the other way: it looks the members up by name,
 * checks _size against the backing array and copies out the part in use.
 */
#include "engine/nrbf/DotNetList.h"

#include "engine/nrbf/ClassInfo.h"
#include "engine/nrbf/Graph.h"

#include <fmt/format.h>

#include <memory>

namespace engine::nrbf {

std::string DotNetList::ClassName(std::string_view elementType) {
    return fmt::format(
        "System.Collections.Generic.List`1[[{}, mscorlib, Version=4.0.0.0, "
        "Culture=neutral, PublicKeyToken=b77a5c561934e089]]",
        elementType);
}

Result<Value> DotNetList::Make(Graph& graph, const Value& items, std::int32_t size, std::int32_t version) {
    if (!items.isArray()) {
        return MakeError(ErrorCode::WrongKind,
                         fmt::format("a list needs an array, not {}", KindName(items.kind())));
    }
    // value() can't fail here because isArray() was checked first.
    const std::size_t length = items.length().value();
    // The negative test has to come before the cast, which would turn -1 into a huge unsigned
    // number. A size below the length is fine: the remaining elements are spare capacity.
    if (size < 0 || static_cast<std::size_t>(size) > length) {
        return MakeError(ErrorCode::OutOfRange,
                         fmt::format("list size {} does not fit a backing array of {}", size, length));
    }
    auto info = std::make_shared<ClassInfo>();
    if (items.kind() == Kind::StringArray) {
        info->name = ClassName("System.String");
        info->members.push_back(MemberInfo::StringArray("_items"));
    } else if (auto element = items.elementType()) {
        info->name = ClassName(fmt::format("System.{}", PrimitiveName(*element)));
        info->members.push_back(MemberInfo::PrimitiveArray("_items", *element));
    } else {
        info->name = ClassName("System.Object");
        info->members.push_back(MemberInfo::ObjectArray("_items"));
    }
    info->members.push_back(MemberInfo::Primitive("_size", PrimitiveType::Int32));
    info->members.push_back(MemberInfo::Primitive("_version", PrimitiveType::Int32));

    Value list = graph.makeClass(std::move(info));
    // The indices follow the push order above: 0 is _items, 1 is _size, 2 is _version. Reordering
    // the declarations means changing these too.
    if (Status s = list.setMember(std::size_t{0}, items); !s) return s.error();
    if (Status s = list.setMember(std::size_t{1}, Value::Int32(size)); !s) return s.error();
    if (Status s = list.setMember(std::size_t{2}, Value::Int32(version)); !s) return s.error();
    return list;
}

Result<std::vector<Value>> DotNetList::Items(const Value& list) {
    auto items = list.member("_items");
    if (!items) return items.error();
    auto size = list.member("_size").andThen(&Value::asInt32);
    if (!size) return MakeError(size.error().code, "list _size: " + size.error().message);
    if (*size < 0) {
        return MakeError(ErrorCode::OutOfRange, fmt::format("list _size {} is negative", *size));
    }
    std::size_t length = 0;
    // A null _items counts as an array of length 0, so it is accepted only together with _size 0.
    if (!items->isNull()) {
        auto n = items->length();
        if (!n) return MakeError(n.error().code, "list _items: " + n.error().message);
        length = *n;
    }
    if (static_cast<std::size_t>(*size) > length) {
        return MakeError(ErrorCode::OutOfRange,
                         fmt::format("list _size {} exceeds its backing array of {}", *size, length));
    }
    std::vector<Value> out;
    out.reserve(static_cast<std::size_t>(*size));
    for (std::size_t i = 0; i < static_cast<std::size_t>(*size); ++i) {
        // The index stays below _size, which was checked against the length, so element() is in
        // range. With 4 slots and _size 3, the last slot is left out.
        out.push_back(items->element(i).value());
    }
    return out;
}

}  // namespace engine::nrbf
