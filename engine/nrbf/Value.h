#pragma once
// One value of the object model: null, a primitive, or a handle to a shared object (string, class
// object, array). Copies of a handle share the object, as references in the stream do; use
// sameObject() to ask for identity. Accessors return a Result whose error names the wrong kind.

#include "engine/nrbf/Result.h"
#include "engine/nrbf/Types.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::nrbf {

class Graph;
struct ClassInfo;
struct MemberInfo;
struct Node;

class Value {
public:
    Value() = default;  // null

    static Value Null() { return Value(); }
    static Value Boolean(bool v);
    static Value Byte(std::uint8_t v);
    static Value Char(char32_t v);
    static Value Decimal(std::string text);  // kept as its text, e.g. "-12.50"
    static Value Double(double v);
    static Value Int16(std::int16_t v);
    static Value Int32(std::int32_t v);
    static Value Int64(std::int64_t v);
    static Value SByte(std::int8_t v);
    static Value Single(float v);
    static Value TimeSpan(std::int64_t ticks);
    static Value DateTime(std::uint64_t raw);  // ticks in the low 62 bits, the kind in the top 2
    static Value UInt16(std::uint16_t v);
    static Value UInt32(std::uint32_t v);
    static Value UInt64(std::uint64_t v);
    static Value Zero(PrimitiveType type);

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isPrimitive() const { return PrimitiveOf(kind_).has_value(); }
    bool isString() const { return kind_ == Kind::String; }
    bool isClass() const { return kind_ == Kind::Class; }
    bool isArray() const;
    bool isObject() const { return node_ != nullptr; }  // string, class object or array

    Result<bool> asBool() const;
    Result<std::uint8_t> asByte() const;
    Result<char32_t> asChar() const;
    Result<std::string> asDecimal() const;
    Result<double> asDouble() const;
    Result<std::int16_t> asInt16() const;
    Result<std::int32_t> asInt32() const;
    Result<std::int64_t> asInt64() const;
    Result<std::int8_t> asSByte() const;
    Result<float> asSingle() const;
    Result<std::int64_t> asTimeSpan() const;
    Result<std::uint64_t> asDateTime() const;
    Result<std::uint16_t> asUInt16() const;
    Result<std::uint32_t> asUInt32() const;
    Result<std::uint64_t> asUInt64() const;
    Result<std::string> asString() const;

    // Class objects.
    const ClassInfo* classInfo() const;  // null unless a class object
    Result<std::string> className() const;
    Result<Value> member(std::string_view name) const;
    Result<Value> member(std::size_t index) const;
    // The value must fit the member's declared type and, if an object, belong to this graph.
    Status setMember(std::string_view name, const Value& value);
    Status setMember(std::size_t index, const Value& value);

    // Arrays.
    Result<std::size_t> length() const;
    std::optional<PrimitiveType> elementType() const;  // primitive arrays only
    Result<Value> element(std::size_t index) const;
    Status setElement(std::size_t index, const Value& value);

    bool sameObject(const Value& other) const { return node_ && node_ == other.node_; }
    const std::shared_ptr<Graph>& graph() const { return graph_; }

    // For the codec.
    Node* node() const { return node_; }
    static Value FromNode(Node* node, std::shared_ptr<Graph> graph);
    Value detached() const;  // the same value without keeping its graph alive (stored in nodes)

private:
    template <class T>
    Result<T> get(Kind kind) const;
    Error wrongKind(std::string_view wanted) const;
    Status store(std::vector<Value>& slots, std::size_t index, const Value& value) const;

    using Data =
        std::variant<std::monostate, bool, std::int64_t, std::uint64_t, double, char32_t, std::string>;
    Kind kind_ = Kind::Null;
    Data data_;
    Node* node_ = nullptr;
    std::shared_ptr<Graph> graph_;
};

}  // namespace engine::nrbf
