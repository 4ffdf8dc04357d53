/*
 * Compares two model values by kind first and then by the accessor that fits that kind, giving a
 * plain bool for use in test expectations. Strings, arrays and class objects fall through to
 * false, even when both sides are the same object.
 */
#pragma once
// Equality of two primitive values of the model, through the public accessors only.

#include "engine/nrbf/Value.h"

namespace nrbf_test {

inline bool PrimitiveEquals(const engine::nrbf::Value& a, const engine::nrbf::Value& b) {
    using engine::nrbf::Kind;
    // Past this line both sides have one kind, so the accessor picked for a also fits b. Int32 1
    // and Int64 1 are therefore unequal.
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case Kind::Null: return true;
        case Kind::Boolean: return a.asBool().value() == b.asBool().value();
        case Kind::Byte: return a.asByte().value() == b.asByte().value();
        case Kind::Char: return a.asChar().value() == b.asChar().value();
        case Kind::Decimal: return a.asDecimal().value() == b.asDecimal().value();
        // This is the floating-point ==, so a NaN does not equal itself and 0.0 equals -0.0; the
        // same holds for Single.
        case Kind::Double: return a.asDouble().value() == b.asDouble().value();
        case Kind::Int16: return a.asInt16().value() == b.asInt16().value();
        case Kind::Int32: return a.asInt32().value() == b.asInt32().value();
        case Kind::Int64: return a.asInt64().value() == b.asInt64().value();
        case Kind::SByte: return a.asSByte().value() == b.asSByte().value();
        case Kind::Single: return a.asSingle().value() == b.asSingle().value();
        case Kind::TimeSpan: return a.asTimeSpan().value() == b.asTimeSpan().value();
        case Kind::DateTime: return a.asDateTime().value() == b.asDateTime().value();
        case Kind::UInt16: return a.asUInt16().value() == b.asUInt16().value();
        case Kind::UInt32: return a.asUInt32().value() == b.asUInt32().value();
        case Kind::UInt64: return a.asUInt64().value() == b.asUInt64().value();
        default: return false;  // objects: compare identity or content explicitly
    }
}

}  // namespace nrbf_test
