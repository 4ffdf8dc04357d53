/*
 * Implements the handle through which callers read and change an object graph. A primitive lives
 * inside the Value itself, while strings, class objects and arrays are a raw node pointer plus a
 * shared_ptr to the graph. Reads check the kind, then the index, and hand out children with the
 * graph attached; writes also check that the new value fits and go through store, which drops the
 * graph pointer again. Copies of a handle share one node, so a change made through one is seen
 * through the others.
 */
#include "engine/nrbf/Value.h"

#include "engine/nrbf/ClassInfo.h"
#include "engine/nrbf/Graph.h"
#include "engine/nrbf/Node.h"

#include <fmt/format.h>

namespace engine::nrbf {

// One factory per primitive kind; the stored alternative is wide enough for every kind it holds.
#define NRBF_PRIMITIVE(NAME, TYPE, STORED)  \
    Value Value::NAME(TYPE v) {             \
        Value out;                          \
        out.kind_ = Kind::NAME;             \
        out.data_ = static_cast<STORED>(v); \
        return out;                         \
    }
// The last argument selects the alternative of data_, and kind_ remembers the original type.
// Byte(200) is stored as a 64-bit 200 and asByte narrows it back without loss; a Single survives
// the trip through double in the same way.
NRBF_PRIMITIVE(Boolean, bool, bool)
NRBF_PRIMITIVE(Byte, std::uint8_t, std::int64_t)
NRBF_PRIMITIVE(Char, char32_t, char32_t)
NRBF_PRIMITIVE(Double, double, double)
NRBF_PRIMITIVE(Int16, std::int16_t, std::int64_t)
NRBF_PRIMITIVE(Int32, std::int32_t, std::int64_t)
NRBF_PRIMITIVE(Int64, std::int64_t, std::int64_t)
NRBF_PRIMITIVE(SByte, std::int8_t, std::int64_t)
NRBF_PRIMITIVE(Single, float, double)
NRBF_PRIMITIVE(TimeSpan, std::int64_t, std::int64_t)
NRBF_PRIMITIVE(DateTime, std::uint64_t, std::uint64_t)
NRBF_PRIMITIVE(UInt16, std::uint16_t, std::uint64_t)
NRBF_PRIMITIVE(UInt32, std::uint32_t, std::uint64_t)
NRBF_PRIMITIVE(UInt64, std::uint64_t, std::uint64_t)
#undef NRBF_PRIMITIVE

Value Value::Decimal(std::string text) {
    // The text is kept exactly as passed, so asDecimal returns the same characters, trailing zeros
    // included.
    Value out;
    out.kind_ = Kind::Decimal;
    out.data_ = std::move(text);
    return out;
}

Value Value::Zero(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean: return Boolean(false);
        case PrimitiveType::Byte: return Byte(0);
        case PrimitiveType::Char: return Char(0);
        case PrimitiveType::Decimal: return Decimal("0");
        case PrimitiveType::Double: return Double(0.0);
        case PrimitiveType::Int16: return Int16(0);
        case PrimitiveType::Int32: return Int32(0);
        case PrimitiveType::Int64: return Int64(0);
        case PrimitiveType::SByte: return SByte(0);
        case PrimitiveType::Single: return Single(0.0f);
        case PrimitiveType::TimeSpan: return TimeSpan(0);
        case PrimitiveType::DateTime: return DateTime(0);
        case PrimitiveType::UInt16: return UInt16(0);
        case PrimitiveType::UInt32: return UInt32(0);
        case PrimitiveType::UInt64: return UInt64(0);
    }
    return Value();
}

bool Value::isArray() const {
    return kind_ == Kind::StringArray || kind_ == Kind::PrimitiveArray || kind_ == Kind::ObjectArray;
}

// The wanted part is free text, so array methods can pass "an array". Calling asInt32 on a Single
// gives "expected Int32, found Single".
Error Value::wrongKind(std::string_view wanted) const {
    return MakeError(ErrorCode::WrongKind, fmt::format("expected {}, found {}", wanted, KindName(kind_)));
}

template <class T>
Result<T> Value::get(Kind kind) const {
    // The kind must match exactly and nothing is converted: asInt64 on an Int32 value is an error,
    // although both are stored as 64-bit integers.
    if (kind_ != kind) return wrongKind(KindName(kind));
    return std::visit(
        [](const auto& v) -> T {
            using V = std::decay_t<decltype(v)>;
            // std::visit compiles this lambda for every alternative, and a string has no cast to a
            // number, so the choice must be made at compile time. The T{} branch exists for that;
            // values from the numeric factories take the cast.
            if constexpr (std::is_arithmetic_v<V>) {
                return static_cast<T>(v);
            } else {
                return T{};
            }
        },
        data_);
}

Result<bool> Value::asBool() const { return get<bool>(Kind::Boolean); }
Result<std::uint8_t> Value::asByte() const { return get<std::uint8_t>(Kind::Byte); }
Result<char32_t> Value::asChar() const { return get<char32_t>(Kind::Char); }
Result<double> Value::asDouble() const { return get<double>(Kind::Double); }
Result<std::int16_t> Value::asInt16() const { return get<std::int16_t>(Kind::Int16); }
Result<std::int32_t> Value::asInt32() const { return get<std::int32_t>(Kind::Int32); }
Result<std::int64_t> Value::asInt64() const { return get<std::int64_t>(Kind::Int64); }
Result<std::int8_t> Value::asSByte() const { return get<std::int8_t>(Kind::SByte); }
Result<float> Value::asSingle() const { return get<float>(Kind::Single); }
Result<std::int64_t> Value::asTimeSpan() const { return get<std::int64_t>(Kind::TimeSpan); }
Result<std::uint64_t> Value::asDateTime() const { return get<std::uint64_t>(Kind::DateTime); }
Result<std::uint16_t> Value::asUInt16() const { return get<std::uint16_t>(Kind::UInt16); }
Result<std::uint32_t> Value::asUInt32() const { return get<std::uint32_t>(Kind::UInt32); }
Result<std::uint64_t> Value::asUInt64() const { return get<std::uint64_t>(Kind::UInt64); }

Result<std::string> Value::asDecimal() const {
    if (kind_ != Kind::Decimal) return wrongKind("Decimal");
    return std::get<std::string>(data_);
}

Result<std::string> Value::asString() const {
    if (kind_ != Kind::String) return wrongKind("String");
    return node_->text;
}

// The pointer is borrowed from the node, so keep a handle to the graph for as long as it is used.
const ClassInfo* Value::classInfo() const { return kind_ == Kind::Class ? node_->classInfo.get() : nullptr; }

Result<std::string> Value::className() const {
    if (kind_ != Kind::Class) return wrongKind("Class");
    return node_->classInfo->name;
}

Result<Value> Value::member(std::size_t index) const {
    if (kind_ != Kind::Class) return wrongKind("Class");
    if (index >= node_->slots.size()) {
        return MakeError(ErrorCode::OutOfRange,
                         fmt::format("member index {} is past the {} members of {}", index,
                                     node_->slots.size(), node_->classInfo->name));
    }
    Value out = node_->slots[index];
    // Values in slots carry no graph pointer, so the copy gets this handle's one. Without it the
    // child's node pointer could dangle once the parent handle is gone. Null and primitives have
    // no node and need nothing.
    if (out.node_) out.graph_ = graph_;
    return out;
}

Result<Value> Value::member(std::string_view name) const {
    if (kind_ != Kind::Class) return wrongKind("Class");
    const int index = node_->classInfo->indexOf(name);
    // The negative result must be caught before the cast, since -1 as a size_t would turn into a
    // huge index.
    if (index < 0) {
        return MakeError(ErrorCode::NoSuchMember,
                         fmt::format("class {} has no member \"{}\"", node_->classInfo->name, name));
    }
    return member(static_cast<std::size_t>(index));
}

Status Value::store(std::vector<Value>& slots, std::size_t index, const Value& value) const {
    // Slots hold bare node pointers, so a node of another graph could be freed while still
    // referenced here. Values without a node fit any graph, and a node may be stored inside
    // itself, so graphs can contain cycles.
    if (value.node_ && value.node_->owner != node_->owner) {
        return MakeError(ErrorCode::Invalid, "the value belongs to another object graph");
    }
    // The graph pointer is dropped because a graph whose own slots held shared_ptrs to it would
    // keep itself alive.
    slots[index] = value.detached();
    return {};
}

Status Value::setMember(std::size_t index, const Value& value) {
    if (kind_ != Kind::Class) return wrongKind("Class");
    const ClassInfo& info = *node_->classInfo;
    // The bound comes from the member list but store writes to slots, so the two must have the
    // same length.
    if (index >= info.members.size()) {
        return MakeError(ErrorCode::OutOfRange, fmt::format("member index {} is past the {} members of {}",
                                                            index, info.members.size(), info.name));
    }
    // The check runs before store, so a refused value leaves the old one in place.
    if (Status fits = CheckMemberValue(info.members[index], value); !fits) return fits;
    return store(node_->slots, index, value);
}

Status Value::setMember(std::string_view name, const Value& value) {
    if (kind_ != Kind::Class) return wrongKind("Class");
    const int index = node_->classInfo->indexOf(name);
    if (index < 0) {
        return MakeError(ErrorCode::NoSuchMember,
                         fmt::format("class {} has no member \"{}\"", node_->classInfo->name, name));
    }
    return setMember(static_cast<std::size_t>(index), value);
}

Result<std::size_t> Value::length() const {
    if (!isArray()) return wrongKind("an array");
    return node_->slots.size();
}

// String and object arrays give nullopt as well, not only values that are no array.
std::optional<PrimitiveType> Value::elementType() const {
    if (kind_ != Kind::PrimitiveArray) return std::nullopt;
    return node_->elementType;
}

Result<Value> Value::element(std::size_t index) const {
    if (!isArray()) return wrongKind("an array");
    if (index >= node_->slots.size()) {
        return MakeError(ErrorCode::OutOfRange, fmt::format("index {} is past the end of an array of {}",
                                                            index, node_->slots.size()));
    }
    Value out = node_->slots[index];
    if (out.node_) out.graph_ = graph_;
    return out;
}

Status Value::setElement(std::size_t index, const Value& value) {
    if (!isArray()) return wrongKind("an array");
    if (index >= node_->slots.size()) {
        return MakeError(ErrorCode::OutOfRange, fmt::format("index {} is past the end of an array of {}",
                                                            index, node_->slots.size()));
    }
    // An ObjectArray matches neither branch below, so it takes a value of any kind, subject only
    // to the owner check in store.
    bool fits = true;
    std::string wanted;
    if (kind_ == Kind::StringArray) {
        fits = value.isNull() || value.isString();
        wanted = "String or Null";
    } else if (kind_ == Kind::PrimitiveArray) {
        // Kinds must be equal, with no widening: an Int32 array refuses an Int16, and also Null.
        fits = value.kind() == KindOf(node_->elementType);
        wanted = PrimitiveName(node_->elementType);
    }
    if (!fits) {
        return MakeError(ErrorCode::WrongKind, fmt::format("an element of {} must be {}, not {}",
                                                           KindName(kind_), wanted, KindName(value.kind())));
    }
    return store(node_->slots, index, value);
}

// The node must belong to the graph passed with it, because that shared_ptr is all that keeps the
// raw pointer valid.
Value Value::FromNode(Node* node, std::shared_ptr<Graph> graph) {
    Value out;
    out.kind_ = node->kind;
    out.node_ = node;
    out.graph_ = std::move(graph);
    return out;
}

// The result still points at its node but no longer keeps it alive, so it may be used only while
// something else holds the graph.
Value Value::detached() const {
    Value out = *this;
    out.graph_.reset();
    return out;
}

}  // namespace engine::nrbf
