#pragma once
// What a class record declares: its name, its library and, per member, a name and a wire type.
// Objects of one class share one ClassInfo; it is immutable once an object uses it.

#include "engine/nrbf/Result.h"
#include "engine/nrbf/Types.h"

#include <string>
#include <vector>

namespace engine::nrbf {

class Value;

struct MemberInfo {
    std::string name;
    BinaryType type = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32;  // Primitive and PrimitiveArray only
    std::string className;                           // SystemClass and Class only
    std::string libraryName;                         // Class only

    static MemberInfo Primitive(std::string name, PrimitiveType type);
    static MemberInfo String(std::string name);
    static MemberInfo Object(std::string name);
    static MemberInfo SystemClass(std::string name, std::string className);
    static MemberInfo Class(std::string name, std::string className, std::string libraryName);
    static MemberInfo ObjectArray(std::string name);
    static MemberInfo StringArray(std::string name);
    static MemberInfo PrimitiveArray(std::string name, PrimitiveType type);

    bool operator==(const MemberInfo& other) const;
};

struct ClassInfo {
    std::string name;
    std::string libraryName;  // empty: a system class (one of the runtime's own libraries)
    std::vector<MemberInfo> members;

    bool isSystem() const { return libraryName.empty(); }
    // Index of the first member of that name, or -1.
    int indexOf(std::string_view memberName) const;
    bool operator==(const ClassInfo& other) const = default;
};

// Whether a member declared as `member` may hold `value`; the error names both.
Status CheckMemberValue(const MemberInfo& member, const Value& value);

}  // namespace engine::nrbf
