/*
 * Serializes a graph of values into bytes breadth first, with a queue in place of recursion, so
 * deeply nested objects do not deepen the call stack. Write runs one Emitter, which numbers the
 * root, queues it and emits queued nodes until none is left; the slots of each node are written in
 * place or numbered and queued in turn. Objects and libraries draw their ids from one counter, and
 * tables of what is already numbered turn repeats into references. Input that cannot be written is
 * thrown as Invalid and leaves Write as an error Result.
 */
#include "engine/nrbf/Writer.h"

#include "engine/nrbf/ClassInfo.h"
#include "engine/nrbf/Node.h"
#include "engine/text/Utf8.h"

#include <fmt/format.h>

#include <bit>
#include <deque>
#include <limits>
#include <string>
#include <unordered_map>

namespace engine::nrbf {

namespace {

struct Invalid {
    std::string message;
};

// Good for a single run: the ids, tables and output must start empty, and run() moves the buffer
// out at the end.
class Emitter {
public:
    explicit Emitter(const WriterOptions& options) : options_(options) {}

    std::vector<std::uint8_t> run(const Value& root) {
        if (!root.isObject()) {
            throw Invalid{fmt::format("the root must be a string, class object or array, not {}",
                                      KindName(root.kind()))};
        }
        // Has to be the first id handed out, because the header below states root id 1 as a
        // literal.
        assignId(root.node());
        u8(0x00);
        i32(1);   // root id
        i32(-1);  // header id
        i32(1);
        i32(0);
        queue_.push_back(root.node());
        // object() may push more nodes while this loop runs. It still ends on cyclic graphs, since
        // a node is queued only when it first gets its id.
        while (!queue_.empty()) {
            const Node* node = queue_.front();
            queue_.pop_front();
            object(*node);
        }
        u8(0x0B);
        return std::move(out_);
    }

private:
    void u8(std::uint8_t v) { out_.push_back(v); }
    // Lowest byte first whatever the host's byte order: 0x0102 in 2 bytes gives 02 01.
    void little(std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void i32(std::int32_t v) { little(static_cast<std::uint32_t>(v), 4); }

    void string(std::string_view text, std::string_view what) {
        if (!Utf8::IsValid(text)) throw Invalid{fmt::format("{} is not valid UTF-8", what)};
        if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            throw Invalid{fmt::format("{} is longer than 2^31-1 bytes", what)};
        }
        // The prefix counts bytes, not characters, 7 bits at a time from the low end, with the top
        // bit set while more follow: 300 gives AC 02. The do-while lets an empty text still write
        // its single 00.
        auto length = static_cast<std::uint32_t>(text.size());
        do {
            std::uint8_t b = length & 0x7F;
            length >>= 7;
            if (length != 0) b |= 0x80;
            u8(b);
        } while (length != 0);
        out_.insert(out_.end(), text.begin(), text.end());
    }

    std::int32_t assignId(const Node* node) {
        // Stopping one short of the maximum keeps the increment below from overflowing.
        if (nextId_ == std::numeric_limits<std::int32_t>::max()) {
            throw Invalid{"more than 2^31-2 objects and libraries"};
        }
        const std::int32_t id = nextId_++;
        // Libraries pass null: they use up a number but are looked up by name in libraries_.
        if (node) ids_.emplace(node, id);
        return id;
    }

    // On first use this appends a whole library record to the output, so it must not be called
    // halfway through another record.
    std::int32_t library(const std::string& name) {
        auto known = libraries_.find(name);
        if (known != libraries_.end()) return known->second;
        const std::int32_t id = assignId(nullptr);
        libraries_.emplace(name, id);
        u8(0x0C);
        i32(id);
        string(name, "a library name");
        return id;
    }

    void object(const Node& node) {
        const std::int32_t id = ids_.at(&node);
        switch (node.kind) {
            // Reached only for a string root, since record() writes other strings in place and
            // never queues them.
            case Kind::String:
                u8(0x06);
                i32(id);
                string(node.text, fmt::format("string id {}", id));
                return;
            case Kind::Class: classObject(node, id); return;
            case Kind::PrimitiveArray:
                u8(0x0F);
                i32(id);
                i32(length(node));
                // The element type is stated once here, so the elements follow raw, without tags
                // of their own.
                u8(static_cast<std::uint8_t>(node.elementType));
                for (const Value& v : node.slots) primitive(v, node.elementType);
                return;
            case Kind::StringArray:
            case Kind::ObjectArray:
                u8(node.kind == Kind::StringArray ? 0x11 : 0x10);
                i32(id);
                i32(length(node));
                elements(node);
                return;
            default: throw Invalid{"a node of no object kind"};
        }
    }

    static std::int32_t length(const Node& node) {
        if (node.slots.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            throw Invalid{"an array longer than 2^31-1 elements"};
        }
        return static_cast<std::int32_t>(node.slots.size());
    }

    void classObject(const Node& node, std::int32_t id) {
        const ClassInfo& info = *node.classInfo;
        const std::int32_t* metadata = nullptr;
        for (const auto& [written, writtenId] : classes_) {
            // The pointer test is the quick path; comparing by value lets separate but equal
            // ClassInfo objects share one full record.
            if (written == &info || *written == info) {
                metadata = &writtenId;
                break;
            }
        }
        if (metadata) {
            // If object 1 wrote the full record, object 5 of an equal class writes 01, 5, 1 and
            // goes straight on to its member values.
            u8(0x01);
            i32(id);
            i32(*metadata);
        } else {
            classRecord(info, id);
            classes_.emplace_back(&info, id);
        }
        // Slot i belongs to member i, so a node needs a slot for each member of its class.
        // Declared primitives go out raw because the class record already gives their type.
        for (std::size_t i = 0; i < info.members.size(); ++i) {
            const MemberInfo& m = info.members[i];
            const Value& v = node.slots[i];
            if (m.type == BinaryType::Primitive) {
                primitive(v, m.primitive);
            } else {
                record(v);
            }
        }
    }

    void classRecord(const ClassInfo& info, std::int32_t id) {
        // Libraries come before the record that names them.
        std::int32_t libraryId = 0;
        if (!info.isSystem()) libraryId = library(info.libraryName);
        for (const MemberInfo& m : info.members) {
            if (m.type == BinaryType::Class) library(m.libraryName);
        }
        u8(info.isSystem() ? 0x04 : 0x05);
        i32(id);
        string(info.name, "a class name");
        i32(static_cast<std::int32_t>(info.members.size()));
        // All names come first, then all types, then the extra type details, each in member order.
        // These lists are tied together by position alone, so the loops must walk the members
        // alike.
        for (const MemberInfo& m : info.members) string(m.name, "a member name");
        for (const MemberInfo& m : info.members) u8(static_cast<std::uint8_t>(m.type));
        for (const MemberInfo& m : info.members) {
            switch (m.type) {
                case BinaryType::Primitive:
                case BinaryType::PrimitiveArray: u8(static_cast<std::uint8_t>(m.primitive)); break;
                case BinaryType::SystemClass: string(m.className, "a member class name"); break;
                case BinaryType::Class:
                    string(m.className, "a member class name");
                    // The loop before the record gave each of these libraries an id, so at() finds
                    // it and nothing is emitted mid-record.
                    i32(libraries_.at(m.libraryName));
                    break;
                default: break;
            }
        }
        if (!info.isSystem()) i32(libraryId);
    }

    void elements(const Node& node) {
        std::size_t i = 0;
        while (i < node.slots.size()) {
            if (!node.slots[i].isNull()) {
                record(node.slots[i]);
                ++i;
                continue;
            }
            // Takes the longest run from here: null, null, null, "a" becomes one run of 3 followed
            // by the string.
            std::size_t run = 1;
            while (i + run < node.slots.size() && node.slots[i + run].isNull()) ++run;
            nulls(run);
            i += run;
        }
    }

    void nulls(std::size_t run) {
        // A lone null stays in the one-byte form, as a counted record would take two. One byte can
        // count up to 255, so a run of 300 takes the wider form, 0E 2C 01 00 00.
        if (!options_.compressNullRuns || run == 1) {
            for (std::size_t k = 0; k < run; ++k) u8(0x0A);
        } else if (run <= 255) {
            u8(0x0D);
            u8(static_cast<std::uint8_t>(run));
        } else {
            u8(0x0E);
            i32(static_cast<std::int32_t>(run));  // bounded by length() of the array
        }
    }

    // A member or element value that is not a raw primitive.
    void record(const Value& v) {
        if (v.isNull()) {
            u8(0x0A);
            return;
        }
        // A primitive in a slot not declared as one carries its own type tag. This test precedes
        // the node lookup because primitives have no node.
        if (auto type = PrimitiveOf(v.kind())) {
            u8(0x08);
            u8(static_cast<std::uint8_t>(*type));
            primitive(v, *type);
            return;
        }
        const Node* node = v.node();
        auto known = ids_.find(node);
        if (known != ids_.end()) {
            u8(0x09);
            i32(known->second);
            return;
        }
        // The id is registered before the node's contents are written, so a cycle leading back to
        // it finds the id in the lookup above.
        const std::int32_t id = assignId(node);
        if (node->kind == Kind::String) {
            u8(0x06);
            i32(id);
            string(node->text, fmt::format("string id {}", id));
            return;
        }
        queue_.push_back(node);
        u8(0x09);
        i32(id);
    }

    void primitive(const Value& v, PrimitiveType type) {
        // No conversion takes place: an Int32 in an Int64 slot is an error. Past this check the
        // accessor matches the kind, which is what the value() calls below rely on.
        if (v.kind() != KindOf(type)) {
            throw Invalid{fmt::format("a {} slot holds {}", PrimitiveName(type), KindName(v.kind()))};
        }
        switch (type) {
            case PrimitiveType::Boolean: u8(v.asBool().value() ? 1 : 0); return;
            case PrimitiveType::Byte: u8(v.asByte().value()); return;
            case PrimitiveType::SByte: u8(static_cast<std::uint8_t>(v.asSByte().value())); return;
            case PrimitiveType::Int16: little(static_cast<std::uint16_t>(v.asInt16().value()), 2); return;
            case PrimitiveType::UInt16: little(v.asUInt16().value(), 2); return;
            case PrimitiveType::Int32: i32(v.asInt32().value()); return;
            case PrimitiveType::UInt32: little(v.asUInt32().value(), 4); return;
            case PrimitiveType::Int64: little(static_cast<std::uint64_t>(v.asInt64().value()), 8); return;
            case PrimitiveType::UInt64: little(v.asUInt64().value(), 8); return;
            // The bit pattern is copied, not the number converted, so -0.0 keeps its sign.
            case PrimitiveType::Single: little(std::bit_cast<std::uint32_t>(v.asSingle().value()), 4); return;
            case PrimitiveType::Double: little(std::bit_cast<std::uint64_t>(v.asDouble().value()), 8); return;
            case PrimitiveType::TimeSpan:
                little(static_cast<std::uint64_t>(v.asTimeSpan().value()), 8);
                return;
            case PrimitiveType::DateTime: little(v.asDateTime().value(), 8); return;
            case PrimitiveType::Decimal: string(v.asDecimal().value(), "a Decimal"); return;
            case PrimitiveType::Char: {
                const char32_t c = v.asChar().value();
                if (!Utf8::IsScalarValue(c)) {
                    throw Invalid{fmt::format("Char U+{:04X} is not a Unicode scalar value",
                                              static_cast<std::uint32_t>(c))};
                }
                // A Char has no length prefix, just its one to four UTF-8 bytes.
                std::string bytes;
                Utf8::Append(c, bytes);
                out_.insert(out_.end(), bytes.begin(), bytes.end());
                return;
            }
        }
    }

    // Held by reference, so the options must outlive the emitter.
    const WriterOptions& options_;
    std::vector<std::uint8_t> out_;
    std::int32_t nextId_ = 1;
    // Keyed by address: two nodes with equal text are two objects with two ids.
    std::unordered_map<const Node*, std::int32_t> ids_;
    std::deque<const Node*> queue_;
    std::unordered_map<std::string, std::int32_t> libraries_;
    // Pairs each class with the id of the first object written with it. The pointers must stay
    // valid until the run ends.
    std::vector<std::pair<const ClassInfo*, std::int32_t>> classes_;
};

}  // namespace

// Bytes gathered before a failure are dropped with the emitter. Exceptions other than Invalid,
// such as a failed allocation, pass through to the caller.
Result<std::vector<std::uint8_t>> Write(const Value& root, const WriterOptions& options) {
    try {
        Emitter emitter(options);
        return emitter.run(root);
    } catch (const Invalid& invalid) {
        return MakeError(ErrorCode::Invalid, invalid.message);
    }
}

}  // namespace engine::nrbf
