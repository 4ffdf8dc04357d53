#pragma once
// The type codes of the stream format and the kinds of value in the object model.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine::nrbf {

enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class Kind : std::uint8_t {
    Null,
    Boolean,
    Byte,
    Char,
    Decimal,
    Double,
    Int16,
    Int32,
    Int64,
    SByte,
    Single,
    TimeSpan,
    DateTime,
    UInt16,
    UInt32,
    UInt64,
    String,
    Class,
    StringArray,
    PrimitiveArray,
    ObjectArray,
};

// Codes 4 (unused), 17 (Null) and 18 (String) never carry a primitive value, so they are rejected.
std::optional<PrimitiveType> PrimitiveFromCode(std::uint8_t code);
std::optional<BinaryType> BinaryTypeFromCode(std::uint8_t code);

Kind KindOf(PrimitiveType type);
std::optional<PrimitiveType> PrimitiveOf(Kind kind);
// Bytes of one value on the wire; 0 for the variable-length ones (Char, Decimal).
std::size_t WireSize(PrimitiveType type);

std::string_view KindName(Kind kind);
std::string_view PrimitiveName(PrimitiveType type);
std::string_view BinaryTypeName(BinaryType type);

}  // namespace engine::nrbf
