/*
 * Translates between the one-byte type codes of a stream, the enums that mirror them and the Kind
 * tags of the object model, and names each of these for messages. A raw byte comes in through
 * PrimitiveFromCode or BinaryTypeFromCode, and the switches further down rely on enum values that
 * passed such a check. KindOf and PrimitiveOf undo each other over the primitive kinds, so a new
 * primitive needs a case in both, and in WireSize and PrimitiveName too. No state is kept between
 * calls.
 */
#include "engine/nrbf/Types.h"

namespace engine::nrbf {

// The range test has to come before the cast: what passes is exactly the set of enumerators, so
// the result matches a case in each switch over PrimitiveType. Code 13 gives DateTime, while 0
// gives nullopt.
std::optional<PrimitiveType> PrimitiveFromCode(std::uint8_t code) {
    if (code < 1 || code > 16 || code == 4) return std::nullopt;
    return static_cast<PrimitiveType>(code);
}

// The enumerators fill 0 to 7 without a gap and the code is unsigned, so one upper bound is
// enough: 7 gives PrimitiveArray, 8 gives nullopt.
std::optional<BinaryType> BinaryTypeFromCode(std::uint8_t code) {
    if (code > 7) return std::nullopt;
    return static_cast<BinaryType>(code);
}

// The two enums number their values differently, so a plain cast would go wrong: Decimal is 5 as a
// PrimitiveType but 4 as a Kind, where 5 means Double.
Kind KindOf(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean: return Kind::Boolean;
        case PrimitiveType::Byte: return Kind::Byte;
        case PrimitiveType::Char: return Kind::Char;
        case PrimitiveType::Decimal: return Kind::Decimal;
        case PrimitiveType::Double: return Kind::Double;
        case PrimitiveType::Int16: return Kind::Int16;
        case PrimitiveType::Int32: return Kind::Int32;
        case PrimitiveType::Int64: return Kind::Int64;
        case PrimitiveType::SByte: return Kind::SByte;
        case PrimitiveType::Single: return Kind::Single;
        case PrimitiveType::TimeSpan: return Kind::TimeSpan;
        case PrimitiveType::DateTime: return Kind::DateTime;
        case PrimitiveType::UInt16: return Kind::UInt16;
        case PrimitiveType::UInt32: return Kind::UInt32;
        case PrimitiveType::UInt64: return Kind::UInt64;
    }
    // Reached only by a value that is no enumerator; Null is a kind that no primitive maps to.
    return Kind::Null;
}

std::optional<PrimitiveType> PrimitiveOf(Kind kind) {
    switch (kind) {
        case Kind::Boolean: return PrimitiveType::Boolean;
        case Kind::Byte: return PrimitiveType::Byte;
        case Kind::Char: return PrimitiveType::Char;
        case Kind::Decimal: return PrimitiveType::Decimal;
        case Kind::Double: return PrimitiveType::Double;
        case Kind::Int16: return PrimitiveType::Int16;
        case Kind::Int32: return PrimitiveType::Int32;
        case Kind::Int64: return PrimitiveType::Int64;
        case Kind::SByte: return PrimitiveType::SByte;
        case Kind::Single: return PrimitiveType::Single;
        case Kind::TimeSpan: return PrimitiveType::TimeSpan;
        case Kind::DateTime: return PrimitiveType::DateTime;
        case Kind::UInt16: return PrimitiveType::UInt16;
        case Kind::UInt32: return PrimitiveType::UInt32;
        case Kind::UInt64: return PrimitiveType::UInt64;
        // Null, String, Class and the three array kinds end here, and KindName tells primitives
        // from the rest by this nullopt.
        default: return std::nullopt;
    }
}

std::size_t WireSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte: return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: return 4;
        case PrimitiveType::Double:
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime: return 8;
        // Zero means "no fixed size", so a caller that divides the bytes left by this result must
        // branch on it first.
        case PrimitiveType::Char:
        case PrimitiveType::Decimal: return 0;
    }
    return 0;
}

std::string_view KindName(Kind kind) {
    switch (kind) {
        case Kind::Null: return "Null";
        case Kind::String: return "String";
        case Kind::Class: return "Class";
        case Kind::StringArray: return "StringArray";
        case Kind::PrimitiveArray: return "PrimitiveArray";
        case Kind::ObjectArray: return "ObjectArray";
        default: break;
    }
    // The kinds not named above are the primitives, which share their names with PrimitiveType.
    // The views point at string literals and so stay valid for the whole run.
    auto primitive = PrimitiveOf(kind);
    return primitive ? PrimitiveName(*primitive) : "?";
}

std::string_view PrimitiveName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean: return "Boolean";
        case PrimitiveType::Byte: return "Byte";
        case PrimitiveType::Char: return "Char";
        case PrimitiveType::Decimal: return "Decimal";
        case PrimitiveType::Double: return "Double";
        case PrimitiveType::Int16: return "Int16";
        case PrimitiveType::Int32: return "Int32";
        case PrimitiveType::Int64: return "Int64";
        case PrimitiveType::SByte: return "SByte";
        case PrimitiveType::Single: return "Single";
        case PrimitiveType::TimeSpan: return "TimeSpan";
        case PrimitiveType::DateTime: return "DateTime";
        case PrimitiveType::UInt16: return "UInt16";
        case PrimitiveType::UInt32: return "UInt32";
        case PrimitiveType::UInt64: return "UInt64";
    }
    return "?";
}

std::string_view BinaryTypeName(BinaryType type) {
    switch (type) {
        case BinaryType::Primitive: return "Primitive";
        case BinaryType::String: return "String";
        case BinaryType::Object: return "Object";
        case BinaryType::SystemClass: return "SystemClass";
        case BinaryType::Class: return "Class";
        case BinaryType::ObjectArray: return "ObjectArray";
        case BinaryType::StringArray: return "StringArray";
        case BinaryType::PrimitiveArray: return "PrimitiveArray";
    }
    return "?";
}

}  // namespace engine::nrbf
