/*
 * Builds member declarations, compares them and decides whether a value may stand in a declared
 * member. The factory functions start from Make, which sets name and type, and then fill just the
 * extra fields that type uses; comparison and checking look at those same fields. CheckMemberValue
 * is the gate the stream parser runs over each class object once its references are resolved.
 */
#include "engine/nrbf/ClassInfo.h"

#include "engine/nrbf/Value.h"

#include <fmt/format.h>

namespace engine::nrbf {

namespace {
// Fields the type doesn't use keep their defaults, so a String member still carries primitive =
// Int32; operator== must therefore not look at them.
MemberInfo Make(std::string name, BinaryType type) {
    MemberInfo m;
    m.name = std::move(name);
    m.type = type;
    return m;
}
}  // namespace

MemberInfo MemberInfo::Primitive(std::string name, PrimitiveType type) {
    MemberInfo m = Make(std::move(name), BinaryType::Primitive);
    m.primitive = type;
    return m;
}
MemberInfo MemberInfo::String(std::string name) { return Make(std::move(name), BinaryType::String); }
MemberInfo MemberInfo::Object(std::string name) { return Make(std::move(name), BinaryType::Object); }
MemberInfo MemberInfo::SystemClass(std::string name, std::string className) {
    MemberInfo m = Make(std::move(name), BinaryType::SystemClass);
    m.className = std::move(className);
    return m;
}
MemberInfo MemberInfo::Class(std::string name, std::string className, std::string libraryName) {
    MemberInfo m = Make(std::move(name), BinaryType::Class);
    m.className = std::move(className);
    m.libraryName = std::move(libraryName);
    return m;
}
MemberInfo MemberInfo::ObjectArray(std::string name) {
    return Make(std::move(name), BinaryType::ObjectArray);
}
MemberInfo MemberInfo::StringArray(std::string name) {
    return Make(std::move(name), BinaryType::StringArray);
}
MemberInfo MemberInfo::PrimitiveArray(std::string name, PrimitiveType type) {
    MemberInfo m = Make(std::move(name), BinaryType::PrimitiveArray);
    m.primitive = type;
    return m;
}

// Compares the extra fields by type, so leftovers in unused fields can't make two equal
// declarations differ. Two Object members named "x" are equal whatever their className holds.
bool MemberInfo::operator==(const MemberInfo& other) const {
    if (name != other.name || type != other.type) return false;
    switch (type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: return primitive == other.primitive;
        case BinaryType::SystemClass: return className == other.className;
        case BinaryType::Class: return className == other.className && libraryName == other.libraryName;
        default: return true;
    }
}

// Linear scan from the front, so with duplicate names the lowest index wins.
int ClassInfo::indexOf(std::string_view memberName) const {
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].name == memberName) return static_cast<int>(i);
    }
    return -1;
}

// Null fits every declared type except Primitive, which has no null form on the wire. On a
// mismatch, `declared` and `held` are widened with the element type where the kind alone would
// hide the difference, as with Int32[] against Byte[].
Status CheckMemberValue(const MemberInfo& member, const Value& value) {
    const Kind kind = value.kind();
    bool fits = false;
    std::string declared(BinaryTypeName(member.type));
    switch (member.type) {
        case BinaryType::Primitive:
            // The kinds must be identical: no numeric widening, so an Int16 value doesn't fit an
            // Int32 member.
            fits = kind == KindOf(member.primitive);
            declared = fmt::format("Primitive {}", PrimitiveName(member.primitive));
            break;
        case BinaryType::String: fits = kind == Kind::Null || kind == Kind::String; break;
        case BinaryType::Object: fits = true; break;
        // A class-typed field may hold any object; what matters on the wire is that it is a record.
        case BinaryType::SystemClass:
        case BinaryType::Class: fits = kind == Kind::Null || value.isObject(); break;
        // object[] fields may hold a string[] (array covariance), never an int[].
        case BinaryType::ObjectArray:
            fits = kind == Kind::Null || kind == Kind::ObjectArray || kind == Kind::StringArray;
            break;
        case BinaryType::StringArray: fits = kind == Kind::Null || kind == Kind::StringArray; break;
        case BinaryType::PrimitiveArray:
            fits = kind == Kind::Null ||
                   (kind == Kind::PrimitiveArray && value.elementType() == member.primitive);
            declared = fmt::format("PrimitiveArray of {}", PrimitiveName(member.primitive));
            break;
    }
    if (fits) return {};
    std::string held(KindName(kind));
    if (kind == Kind::PrimitiveArray && value.elementType()) {
        held = fmt::format("PrimitiveArray of {}", PrimitiveName(*value.elementType()));
    }
    return MakeError(ErrorCode::WrongKind,
                     fmt::format("member \"{}\" is declared {} but holds {}", member.name, declared, held));
}

}  // namespace engine::nrbf
