/*
 * Parses a binary object stream into a Graph and returns the root object as a Value. Read runs a
 * Parser, which takes bytes from a bounds-checked Cursor: run handles the header and the top-level
 * records, while readObject and recordValue call each other for nested ones. References and
 * library ids may point forward, so they are collected during parsing and settled after
 * MessageEnd, followed by the check of declared types. Any parse error is thrown as a Failure with
 * its byte offset and leaves Read as a Malformed error.
 */
#include "engine/nrbf/Reader.h"

#include "engine/nrbf/ClassInfo.h"
#include "engine/nrbf/Graph.h"
#include "engine/nrbf/Node.h"
#include "engine/text/Utf8.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::nrbf {

namespace {

// Thrown inside the parser only; Read() turns it into an Error.
struct Failure {
    // Counted from the start of the stream; Read puts it in front of the message.
    std::size_t offset;
    std::string message;
};

// The values are the bytes on the wire. The enum is unscoped so that they compare directly with
// the raw byte just read.
enum Record : std::uint8_t {
    kHeader = 0x00,
    kClassWithId = 0x01,
    kSystemClassWithMembers = 0x02,
    kClassWithMembers = 0x03,
    kSystemClassWithMembersAndTypes = 0x04,
    kClassWithMembersAndTypes = 0x05,
    kObjectString = 0x06,
    kBinaryArray = 0x07,
    kMemberPrimitiveTyped = 0x08,
    kMemberReference = 0x09,
    kObjectNull = 0x0A,
    kMessageEnd = 0x0B,
    kLibrary = 0x0C,
    kObjectNullMultiple256 = 0x0D,
    kObjectNullMultiple = 0x0E,
    kArraySinglePrimitive = 0x0F,
    kArraySingleObject = 0x10,
    kArraySingleString = 0x11,
    kMethodCall = 0x15,
    kMethodReturn = 0x16,
};

// The "?" result has a use beyond display: rejectRecord tests for it to tell an undefined byte
// from a known record in the wrong place.
std::string_view RecordName(std::uint8_t type) {
    switch (type) {
        case kHeader: return "SerializationHeader";
        case kClassWithId: return "ClassWithId";
        case kSystemClassWithMembers: return "SystemClassWithMembers";
        case kClassWithMembers: return "ClassWithMembers";
        case kSystemClassWithMembersAndTypes: return "SystemClassWithMembersAndTypes";
        case kClassWithMembersAndTypes: return "ClassWithMembersAndTypes";
        case kObjectString: return "BinaryObjectString";
        case kBinaryArray: return "BinaryArray";
        case kMemberPrimitiveTyped: return "MemberPrimitiveTyped";
        case kMemberReference: return "MemberReference";
        case kObjectNull: return "ObjectNull";
        case kMessageEnd: return "MessageEnd";
        case kLibrary: return "BinaryLibrary";
        case kObjectNullMultiple256: return "ObjectNullMultiple256";
        case kObjectNullMultiple: return "ObjectNullMultiple";
        case kArraySinglePrimitive: return "ArraySinglePrimitive";
        case kArraySingleObject: return "ArraySingleObject";
        case kArraySingleString: return "ArraySingleString";
        case kMethodCall: return "BinaryMethodCall";
        case kMethodReturn: return "BinaryMethodReturn";
        default: return "?";
    }
}

// True for records that define an object with an id of its own. The two ranges, 0x01 to 0x07 and
// 0x0F to 0x11, depend on the numeric order of the enum.
bool IsObjectRecord(std::uint8_t type) {
    return (type >= kClassWithId && type <= kBinaryArray) ||
           (type >= kArraySinglePrimitive && type <= kArraySingleString);
}

// A forward-only view of the input. Multi-byte reads either get all their bytes or throw, and
// integers are little-endian. It holds just a span and a position, so a copy is a cheap way to
// look ahead.
class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t offset() const { return pos_; }
    // Can't wrap: each advance of pos_ is preceded by need(), so pos_ never passes the end.
    std::size_t left() const { return bytes_.size() - pos_; }

    [[noreturn]] static void FailAt(std::size_t offset, std::string message) {
        throw Failure{offset, std::move(message)};
    }

    void need(std::size_t n, std::string_view what) const {
        // Compares with what is left rather than testing pos_ + n, which could overflow for a
        // large n.
        if (n > left()) {
            FailAt(pos_, fmt::format("stream ends inside {} ({} bytes needed, {} left)", what, n, left()));
        }
    }

    std::uint8_t u8(std::string_view what) {
        need(1, what);
        return bytes_[pos_++];
    }

    std::uint64_t little(std::size_t n, std::string_view what) {
        need(n, what);
        std::uint64_t v = 0;
        // The lowest byte comes first: 2C 01 gives 0x2C | 0x01 << 8 = 300. The widening to 64 bits
        // comes before the shift, which reaches 56 for the last of eight bytes.
        for (std::size_t i = 0; i < n; ++i) v |= std::uint64_t{bytes_[pos_ + i]} << (8 * i);
        pos_ += n;
        return v;
    }

    std::int32_t i32(std::string_view what) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(little(4, what)));
    }

    // A count that must be >= 0: negative ones are named, not wrapped.
    std::size_t count(std::string_view what) {
        // Remembered before reading so that the error points at the count itself, not past it.
        const std::size_t at = pos_;
        const std::int32_t v = i32(what);
        if (v < 0) FailAt(at, fmt::format("{} {} is negative", what, v));
        return static_cast<std::size_t>(v);
    }

    // The view points into the input buffer and is valid only as long as that buffer, so a caller
    // that keeps the text has to copy it, as string() does.
    std::string_view raw(std::size_t n, std::string_view what) {
        need(n, what);
        std::string_view out(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
        pos_ += n;
        return out;
    }

    // The length prefix holds 7 bits per byte, lowest group first, with the top bit meaning that
    // another byte follows. AC 02 gives 0x2C + (0x02 << 7) = 44 + 256 = 300 bytes of text. The
    // length counts bytes, not characters.
    std::string string(std::string_view what) {
        const std::size_t at = pos_;
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            const std::uint8_t b = u8(what);
            // Four bytes supply 28 bits, so the fifth may add 3 more to stay within 31. The same
            // test refuses a continuation bit there, which is what ends the loop at five bytes.
            if (i == 4 && b > 0x07) {
                FailAt(at, fmt::format("length prefix of {} is more than 5 bytes or over 2^31-1", what));
            }
            length |= std::uint32_t{b & 0x7Fu} << (7 * i);
            if ((b & 0x80) == 0) break;
        }
        // Checked ahead of raw() so that the error names the length and points at the prefix.
        if (length > left()) {
            FailAt(at, fmt::format("{} length {} exceeds the {} bytes left", what, length, left()));
        }
        const std::size_t textAt = pos_;
        std::string text(raw(length, what));
        if (!Utf8::IsValid(text)) FailAt(textAt, fmt::format("{} is not valid UTF-8", what));
        return text;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// Where a nested record stands. It decides which records recordValue accepts: null runs only in
// arrays, and nothing but strings, nulls and references as string elements.
enum class Context { Member, StringElement, ObjectElement };

// Result of reading one record in a member or element position: either one value, or a run of
// nulls covering several array elements.
struct Slot {
    Value value;
    std::size_t nulls = 0;  // > 0: a run of that many nulls (arrays only)
};

// Holds the state of one parse and is meant for a single run(). Nodes belong to graph_ from the
// moment they are created; the maps and lists here keep bare pointers to them.
class Parser {
public:
    // maxDepth is forced into 1 to 256, so 0 still allows top-level objects and a huge setting
    // can't allow unlimited recursion. The options are kept by reference and must outlive the
    // parser.
    Parser(std::span<const std::uint8_t> bytes, const ReaderOptions& options)
        : in_(bytes),
          options_(options),
          graph_(Graph::Create()),
          maxDepth_(std::clamp(options.maxDepth, 1, 256)) {}

    // The order is fixed: header, records up to MessageEnd, then references, libraries and types,
    // and last the lookup of the root.
    Value run() {
        if (in_.left() == 0) Cursor::FailAt(0, "the stream is empty");
        const std::uint8_t first = in_.u8("record type");
        if (first != kHeader) {
            Cursor::FailAt(0, fmt::format("the stream starts with record type 0x{:02X}, not a "
                                          "SerializationHeader",
                                          first));
        }
        // The root is looked up only after all records are read, since the header comes before the
        // object it names. This field starts at offset 1, which is the offset reported if the
        // lookup fails.
        const std::int32_t rootId = in_.i32("SerializationHeader");
        in_.i32("SerializationHeader");  // header id: unused by plain object streams
        const std::size_t versionAt = in_.offset();
        const std::int32_t major = in_.i32("SerializationHeader");
        const std::int32_t minor = in_.i32("SerializationHeader");
        if (major != 1 || minor != 0) {
            Cursor::FailAt(versionAt, fmt::format("format version {}.{} is not 1.0", major, minor));
        }

        for (;;) {
            if (in_.left() == 0) Cursor::FailAt(in_.offset(), "the stream ends without MessageEnd");
            const std::size_t at = in_.offset();
            const std::uint8_t type = in_.u8("record type");
            if (type == kMessageEnd) break;
            if (type == kLibrary) {
                readLibrary(at);
            } else if (IsObjectRecord(type)) {
                // Top-level objects are depth 1. The returned node isn't needed here because
                // newNode has already entered it in objects_.
                readObject(type, at, 1);
            } else {
                rejectRecord(type, at, "at the top level of the stream");
            }
        }
        if (in_.left() != 0) {
            Cursor::FailAt(in_.offset(),
                           fmt::format("{} bytes of trailing data after MessageEnd", in_.left()));
        }

        // References have to be filled in before checkTypes. Until then a referenced slot holds
        // null, which every non-primitive member accepts, so a wrong type would go unnoticed.
        resolveReferences();
        resolveLibraries();
        checkTypes();

        auto root = objects_.find(rootId);
        if (root == objects_.end()) {
            Cursor::FailAt(1, fmt::format("the header's root id {} names no object", rootId));
        }
        // wrap gives the root a share in the graph, which keeps all nodes alive after the parser
        // is gone.
        return graph_->wrap(root->second);
    }

private:
    // A slot to be filled once all objects are known; offset is where the reference record starts,
    // for the error message.
    struct Reference {
        Node* node;
        // An index rather than a pointer to the slot, because recordArray grows the vector while
        // reading and growth can move its elements.
        std::size_t index;
        std::int32_t id;
        std::size_t offset;
    };
    struct LibraryUse {
        // Stays valid until the end of the parse because classObject stores the owning shared_ptr
        // in metadata_.
        ClassInfo* info;
        int member;  // -1: the class's own library
        std::int32_t id;
        std::size_t offset;
    };

    // Picks one of three messages: a method record that isn't supported, a byte that is no record
    // at all, or a known record that isn't allowed at this place. `where` completes only the last.
    [[noreturn]] void rejectRecord(std::uint8_t type, std::size_t at, std::string_view where) {
        if (type == kMethodCall || type == kMethodReturn) {
            Cursor::FailAt(at,
                           fmt::format("record type 0x{:02X} ({}) is not supported", type, RecordName(type)));
        }
        if (RecordName(type) == "?") {
            Cursor::FailAt(at, fmt::format("record type 0x{:02X} is not an MS-NRBF record", type));
        }
        Cursor::FailAt(
            at, fmt::format("record type 0x{:02X} ({}) cannot stand {}", type, RecordName(type), where));
    }

    void readLibrary(std::size_t at) {
        const std::int32_t id = in_.i32("BinaryLibrary");
        std::string name = in_.string("library name");
        // emplace leaves an existing entry alone and reports false, which is how a repeated id is
        // noticed. Library ids have their own map, so one may equal an object id.
        if (!libraries_.emplace(id, std::move(name)).second) {
            Cursor::FailAt(at, fmt::format("library id {} is defined twice", id));
        }
    }

    // Every object of the stream goes through here, so the object limit and the uniqueness of ids
    // are enforced in one place. With maxObjects 5, the fifth object is accepted and the sixth
    // fails.
    Node* newNode(Kind kind, std::int32_t id, std::size_t at) {
        if (graph_->objectCount() >= options_.maxObjects) {
            Cursor::FailAt(at, fmt::format("more than {} objects", options_.maxObjects));
        }
        if (objects_.count(id) != 0) {
            Cursor::FailAt(at, fmt::format("object id {} is defined twice", id));
        }
        Node* node = graph_->newNode(kind);
        objects_.emplace(id, node);
        created_.push_back({node, id, at});
        return node;
    }

    void spendElements(std::size_t n, std::size_t at) {
        // elements_ never exceeds the limit, so the subtraction can't wrap, whereas elements_ + n
        // might. With a limit of 100 and 90 spent, 10 more pass and 11 fail.
        if (n > options_.maxArrayElements - elements_) {
            Cursor::FailAt(
                at, fmt::format("arrays hold more than {} elements in all", options_.maxArrayElements));
        }
        elements_ += n;
    }

    PrimitiveType primitiveType(std::string_view what) {
        const std::size_t at = in_.offset();
        const std::uint8_t code = in_.u8(what);
        auto type = PrimitiveFromCode(code);
        if (!type) Cursor::FailAt(at, fmt::format("{} {} is not a primitive type", what, code));
        return *type;
    }

    BinaryType binaryType(std::string_view what) {
        const std::size_t at = in_.offset();
        const std::uint8_t code = in_.u8(what);
        auto type = BinaryTypeFromCode(code);
        if (!type) Cursor::FailAt(at, fmt::format("{} {} is not a binary type", what, code));
        return *type;
    }

    // Reads a bare value with no record byte in front; the type must already be known from the
    // class, the array or a typed record. Signed types are read as unsigned bits and then cast, so
    // the byte FF as SByte gives -1.
    Value primitive(PrimitiveType type) {
        const std::size_t at = in_.offset();
        const std::string_view what = PrimitiveName(type);
        switch (type) {
            case PrimitiveType::Boolean: {
                const std::uint8_t b = in_.u8(what);
                if (b > 1) Cursor::FailAt(at, fmt::format("Boolean byte {} is neither 0 nor 1", b));
                return Value::Boolean(b == 1);
            }
            case PrimitiveType::Byte: return Value::Byte(in_.u8(what));
            case PrimitiveType::SByte: return Value::SByte(static_cast<std::int8_t>(in_.u8(what)));
            case PrimitiveType::Int16: return Value::Int16(static_cast<std::int16_t>(in_.little(2, what)));
            case PrimitiveType::UInt16: return Value::UInt16(static_cast<std::uint16_t>(in_.little(2, what)));
            case PrimitiveType::Int32: return Value::Int32(in_.i32(what));
            case PrimitiveType::UInt32: return Value::UInt32(static_cast<std::uint32_t>(in_.little(4, what)));
            case PrimitiveType::Int64: return Value::Int64(static_cast<std::int64_t>(in_.little(8, what)));
            case PrimitiveType::UInt64: return Value::UInt64(in_.little(8, what));
            case PrimitiveType::Single:
                // Reinterprets the bits instead of converting the number: 0x3F800000 becomes 1.0f.
                return Value::Single(std::bit_cast<float>(static_cast<std::uint32_t>(in_.little(4, what))));
            case PrimitiveType::Double: return Value::Double(std::bit_cast<double>(in_.little(8, what)));
            case PrimitiveType::TimeSpan:
                return Value::TimeSpan(static_cast<std::int64_t>(in_.little(8, what)));
            case PrimitiveType::DateTime: return Value::DateTime(in_.little(8, what));
            // Decimal travels as length-prefixed text, so its size varies from value to value.
            case PrimitiveType::Decimal: return Value::Decimal(in_.string("Decimal"));
            case PrimitiveType::Char: {
                // A Char has no length prefix; its first byte tells how many bytes to take. C3 A9
                // is a two-byte sequence and gives U+00E9. The lead byte is only peeked at,
                // because raw() below has to return the whole sequence.
                const std::size_t length = Utf8::LengthFromLead(peekLead(what));
                if (length == 0) Cursor::FailAt(at, "Char is not valid UTF-8");
                auto decoded = Utf8::DecodeStrict(in_.raw(length, what));
                if (!decoded) Cursor::FailAt(at, "Char is not valid UTF-8");
                return Value::Char(decoded->codePoint);
            }
        }
        Cursor::FailAt(at, "unknown primitive type");
    }

    unsigned char peekLead(std::string_view what) {
        in_.need(1, what);
        // Reading from a copy leaves in_ where it was.
        Cursor copy = in_;
        return copy.u8(what);
    }

    // ClassInfo's id, name, member count and member names.
    std::pair<std::int32_t, std::shared_ptr<ClassInfo>> classHead() {
        auto info = std::make_shared<ClassInfo>();
        const std::int32_t id = in_.i32("object id");
        info->name = in_.string("class name");
        const std::size_t countAt = in_.offset();
        const std::size_t count = in_.count("member count");
        // Every member costs at least one byte for its name.
        if (count > in_.left()) {
            Cursor::FailAt(countAt,
                           fmt::format("member count {} exceeds the {} bytes left", count, in_.left()));
        }
        // Sized only after the count was held against the bytes left, so a short stream can't ask
        // for a huge allocation.
        info->members.resize(count);
        for (MemberInfo& m : info->members) m.name = in_.string("member name");
        return {id, std::move(info)};
    }

    void memberTypes(ClassInfo& info) {
        // Two passes, as on the wire: first the type codes of all members, then the extra data of
        // those members that need it. For an Int32 and a String member the bytes are code, code,
        // primitive type. Merging the loops would misread the stream.
        for (MemberInfo& m : info.members) m.type = binaryType("member type");
        for (std::size_t i = 0; i < info.members.size(); ++i) {
            MemberInfo& m = info.members[i];
            switch (m.type) {
                case BinaryType::Primitive:
                case BinaryType::PrimitiveArray: m.primitive = primitiveType("member type"); break;
                case BinaryType::SystemClass: m.className = in_.string("member class name"); break;
                case BinaryType::Class: {
                    m.className = in_.string("member class name");
                    const std::size_t at = in_.offset();
                    // The library may be defined later, so only its id is noted; resolveLibraries
                    // puts the name into this member.
                    libraryUses_.push_back({&info, static_cast<int>(i), in_.i32("member library id"), at});
                    break;
                }
                default: break;
            }
        }
    }

    void classLibrary(ClassInfo& info) {
        const std::size_t at = in_.offset();
        libraryUses_.push_back({&info, -1, in_.i32("library id"), at});
    }

    // Reads the rest of an object record whose type byte, at offset `at`, has already been
    // consumed. depth counts nesting, and the limit keeps deeply nested input from exhausting the
    // call stack.
    Node* readObject(std::uint8_t type, std::size_t at, int depth) {
        if (depth > maxDepth_) {
            Cursor::FailAt(at, fmt::format("objects nested deeper than {} levels", maxDepth_));
        }
        switch (type) {
            case kClassWithId: {
                const std::int32_t id = in_.i32("object id");
                const std::size_t metaAt = in_.offset();
                const std::int32_t metadataId = in_.i32("metadata id");
                auto meta = metadata_.find(metadataId);
                // Unlike object references, this can't wait until the end: without the member
                // types the values that follow couldn't be decoded. The class must therefore come
                // earlier in the stream.
                if (meta == metadata_.end()) {
                    Cursor::FailAt(metaAt, fmt::format("ClassWithId names metadata id {}, which no "
                                                       "earlier class record defines",
                                                       metadataId));
                }
                // Takes a shared_ptr of its own, so objects of one class share a ClassInfo and the
                // library name filled in later reaches all of them.
                auto info = meta->second;
                return classObject(id, std::move(info), at, depth);
            }
            case kSystemClassWithMembers:
            case kClassWithMembers:
            case kSystemClassWithMembersAndTypes:
            case kClassWithMembersAndTypes: {
                // The parts follow in wire order: id, name and member names, then types if the
                // record has them, then the library id for non-system classes.
                auto [id, info] = classHead();
                const bool typed =
                    type == kSystemClassWithMembersAndTypes || type == kClassWithMembersAndTypes;
                if (typed) memberTypes(*info);  // untyped members stay Object: each value is a record
                if (type == kClassWithMembers || type == kClassWithMembersAndTypes) {
                    classLibrary(*info);
                }
                return classObject(id, std::move(info), at, depth);
            }
            case kObjectString: {
                const std::int32_t id = in_.i32("object id");
                Node* node = newNode(Kind::String, id, at);
                node->text = in_.string("string");
                return node;
            }
            case kArraySinglePrimitive: {
                const std::int32_t id = in_.i32("object id");
                const std::size_t lengthAt = in_.offset();
                const std::size_t length = in_.count("array length");
                const PrimitiveType element = primitiveType("array element type");
                return primitiveArray(id, length, element, at, lengthAt);
            }
            case kArraySingleObject:
            case kArraySingleString: {
                const std::int32_t id = in_.i32("object id");
                const std::size_t lengthAt = in_.offset();
                const std::size_t length = in_.count("array length");
                const bool strings = type == kArraySingleString;
                return recordArray(id, length, strings, at, lengthAt, depth);
            }
            case kBinaryArray: return binaryArray(at, depth);
            default: rejectRecord(type, at, "here");
        }
    }

    Node* classObject(std::int32_t id, std::shared_ptr<ClassInfo> info, std::size_t at, int depth) {
        Node* node = newNode(Kind::Class, id, at);
        // Registered before the members are read, so that a nested object can reuse the class. In
        // a linked list the second node is a ClassWithId inside the first. newNode has refused
        // duplicate ids, so this emplace always inserts.
        metadata_.emplace(id, info);
        node->classInfo = info;
        // Each member value takes at least one byte, a record type or a primitive, so more members
        // than bytes left can't be satisfied.
        const std::size_t count = info->members.size();
        // A ClassWithId repeats a count it did not pay for in this record: bound it again.
        if (count > in_.left()) {
            Cursor::FailAt(in_.offset(), fmt::format("class {} needs {} member values, only {} "
                                                     "bytes left",
                                                     info->name, count, in_.left()));
        }
        node->slots.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const MemberInfo& m = info->members[i];
            // Primitive members are stored bare, all others as a full record with a type byte.
            // Mixing up the two would put the cursor out of step for the rest of the stream.
            if (m.type == BinaryType::Primitive) {
                node->slots[i] = primitive(m.primitive);
            } else {
                Slot slot = recordValue(node, i, Context::Member, depth);
                node->slots[i] = std::move(slot.value);
            }
        }
        return node;
    }

    Node* primitiveArray(std::int32_t id, std::size_t length, PrimitiveType element, std::size_t at,
                         std::size_t lengthAt) {
        // The lower bound of 1 keeps the division below valid should a type have no fixed wire
        // size.
        const std::size_t size = std::max<std::size_t>(WireSize(element), 1);
        // Dividing avoids overflow in length * size. With 4-byte elements and 39 bytes left, 39 /
        // 4 = 9, so a length of 10 is refused before anything is reserved.
        if (length > in_.left() / size) {
            Cursor::FailAt(lengthAt, fmt::format("array of {} {} needs {} bytes, only {} left", length,
                                                 PrimitiveName(element), length * size, in_.left()));
        }
        spendElements(length, lengthAt);
        Node* node = newNode(Kind::PrimitiveArray, id, at);
        node->elementType = element;
        node->slots.reserve(length);
        for (std::size_t i = 0; i < length; ++i) node->slots.push_back(primitive(element));
        return node;
    }

    // Fills string and object arrays. A null run can stand for many elements in a few bytes, so
    // the length can't be held against the bytes left; the total from spendElements is the bound
    // instead.
    Node* recordArray(std::int32_t id, std::size_t length, bool strings, std::size_t at, std::size_t lengthAt,
                      int depth) {
        spendElements(length, lengthAt);
        Node* node = newNode(strings ? Kind::StringArray : Kind::ObjectArray, id, at);
        const Context context = strings ? Context::StringElement : Context::ObjectElement;
        // No reserve: the length is only as trustworthy as the records that follow.
        while (node->slots.size() < length) {
            const std::size_t slotAt = in_.offset();
            // The current size is the index the value is about to take, so a reference recorded
            // here points at the slot pushed below.
            Slot slot = recordValue(node, node->slots.size(), context, depth);
            if (slot.nulls > 0) {
                // A run must end inside the array. With length 5 and 2 elements read, a run of 3
                // fills it and a run of 4 is an error.
                const std::size_t room = length - node->slots.size();
                if (slot.nulls > room) {
                    Cursor::FailAt(slotAt, fmt::format("a run of {} nulls overruns the array "
                                                       "({} elements left)",
                                                       slot.nulls, room));
                }
                node->slots.resize(node->slots.size() + slot.nulls);
            } else {
                node->slots.push_back(std::move(slot.value));
            }
        }
        return node;
    }

    // The general array record. Only one-dimensional arrays with lower bound 0 get through; these
    // are then read like the single-array records.
    Node* binaryArray(std::size_t at, int depth) {
        const std::int32_t id = in_.i32("object id");
        const std::size_t shapeAt = in_.offset();
        const std::uint8_t shape = in_.u8("array shape");
        if (shape > 5) Cursor::FailAt(shapeAt, fmt::format("array shape {} is not defined", shape));
        const std::size_t rankAt = in_.offset();
        const std::int32_t rank = in_.i32("array rank");
        if (rank != 1) {
            Cursor::FailAt(rankAt, fmt::format("arrays of rank {} are not supported", rank));
        }
        const std::size_t lengthAt = in_.offset();
        const std::size_t length = in_.count("array length");
        if (shape >= 3) {  // the offset shapes carry lower bounds
            const std::size_t boundAt = in_.offset();
            const std::int32_t bound = in_.i32("array lower bound");
            if (bound != 0) {
                Cursor::FailAt(boundAt, fmt::format("arrays with lower bound {} are not supported", bound));
            }
        }
        const BinaryType element = binaryType("array element type");
        switch (element) {
            case BinaryType::Primitive:
                return primitiveArray(id, length, primitiveType("array element type"), at, lengthAt);
            // The type details of these element types are read and dropped. They still have to be
            // consumed, or the first element would be read from the middle of them.
            case BinaryType::PrimitiveArray: primitiveType("array element type"); break;
            case BinaryType::SystemClass: in_.string("array element class name"); break;
            case BinaryType::Class: {
                in_.string("array element class name");
                const std::size_t libAt = in_.offset();
                const std::int32_t library = in_.i32("array element library id");
                // The name isn't kept, but the id must still exist. resolveLibraries checks it at
                // the end, as the library may be defined later.
                libraryChecks_.push_back({library, libAt});
                break;
            }
            default: break;
        }
        // Anything but String becomes an object array, including arrays of a declared class; the
        // element class itself isn't recorded.
        return recordArray(id, length, element == BinaryType::String, at, lengthAt, depth);
    }

    // Reads one member or element value. It loops because library records may stand in front of
    // the value; these are stored and skipped. owner and index say which slot a reference has to
    // fill later.
    Slot recordValue(Node* owner, std::size_t index, Context context, int depth) {
        for (;;) {
            const std::size_t at = in_.offset();
            const std::uint8_t type = in_.u8("record type");
            const bool inArray = context != Context::Member;
            switch (type) {
                case kLibrary: readLibrary(at); continue;
                // In an array a single null is reported as a run of 1 so that recordArray handles
                // all nulls the same way. A member takes the null value itself.
                case kObjectNull: return Slot{Value(), inArray ? 1u : 0u};
                case kObjectNullMultiple256:
                case kObjectNullMultiple: {
                    if (!inArray) rejectRecord(type, at, "as a member value");
                    const std::size_t count =
                        type == kObjectNullMultiple256 ? in_.u8("null count") : in_.count("null count");
                    // A run of 0 would look like an ordinary value to recordArray, which tells the
                    // two apart by nulls > 0, and would add an element the stream doesn't contain.
                    if (count == 0) Cursor::FailAt(at, "a run of 0 nulls");
                    return Slot{Value(), count};
                }
                case kMemberReference: {
                    const std::int32_t id = in_.i32("reference id");
                    // The target may not exist yet, so the slot gets a null for now and
                    // resolveReferences replaces it.
                    references_.push_back({owner, index, id, at});
                    return Slot{};
                }
                case kMemberPrimitiveTyped: {
                    if (context == Context::StringElement) {
                        rejectRecord(type, at, "in a string array");
                    }
                    return Slot{primitive(primitiveType("primitive type")), 0};
                }
                default: break;
            }
            if (!IsObjectRecord(type)) rejectRecord(type, at, "inside an object");
            if (context == Context::StringElement && type != kObjectString) {
                rejectRecord(type, at, "in a string array");
            }
            // Closes the recursion: readObject leads back here through classObject or recordArray,
            // one level deeper each time.
            Node* node = readObject(type, at, depth + 1);
            // No graph is attached to values inside slots. If they held a share in the graph that
            // owns them, it could never be freed.
            return Slot{Value::FromNode(node, nullptr), 0};
        }
    }

    // Runs when all objects are known, so forward, backward and self references work alike. Two
    // references to one id end up at the same node, which preserves sharing and cycles.
    void resolveReferences() {
        for (const Reference& r : references_) {
            auto target = objects_.find(r.id);
            if (target == objects_.end()) {
                Cursor::FailAt(r.offset, fmt::format("reference to object id {}, which the "
                                                     "stream never defines",
                                                     r.id));
            }
            r.node->slots[r.index] = Value::FromNode(target->second, nullptr);
        }
    }

    void resolveLibraries() {
        auto find = [&](std::int32_t id, std::size_t offset) -> const std::string& {
            auto library = libraries_.find(id);
            if (library == libraries_.end()) {
                Cursor::FailAt(offset, fmt::format("library id {}, which the stream never defines", id));
            }
            return library->second;
        };
        // Writes through the mutable ClassInfo that the nodes see as const. It happens before any
        // value leaves the parser, so users never see a class without its library name.
        for (const LibraryUse& use : libraryUses_) {
            const std::string& name = find(use.id, use.offset);
            if (use.member < 0) {
                use.info->libraryName = name;
            } else {
                use.info->members[static_cast<std::size_t>(use.member)].libraryName = name;
            }
        }
        for (const auto& [id, offset] : libraryChecks_) find(id, offset);
    }

    // Forward references are only known at the end, so declared types are checked here.
    void checkTypes() {
        // Goes by creation order, not by the order of the hash map, so the same bad stream always
        // reports the same object. Object arrays need no check, as they may hold any value, and
        // primitive arrays were read with their element type.
        for (const Created& c : created_) {
            const Node& node = *c.node;
            if (node.kind == Kind::Class) {
                for (std::size_t i = 0; i < node.slots.size(); ++i) {
                    Status fits = CheckMemberValue(node.classInfo->members[i], node.slots[i]);
                    if (!fits) {
                        Cursor::FailAt(c.offset, fmt::format("object id {} ({}): {}", c.id,
                                                             node.classInfo->name, fits.error().message));
                    }
                }
            } else if (node.kind == Kind::StringArray) {
                for (const Value& v : node.slots) {
                    // Direct elements were limited to strings while reading, but a reference can
                    // lead to any object, so the kind is tested again here.
                    if (!v.isNull() && !v.isString()) {
                        Cursor::FailAt(
                            c.offset, fmt::format("string array id {} holds a {}", c.id, KindName(v.kind())));
                    }
                }
            }
        }
    }

    // The offset of the object's record is kept because type errors turn up only after the cursor
    // has moved on.
    struct Created {
        Node* node;
        std::int32_t id;
        std::size_t offset;
    };

    Cursor in_;
    const ReaderOptions& options_;
    std::shared_ptr<Graph> graph_;
    int maxDepth_;
    // Elements of all arrays read so far, counted against maxArrayElements; the limit is for the
    // whole stream, not per array.
    std::size_t elements_ = 0;
    std::unordered_map<std::int32_t, Node*> objects_;
    std::unordered_map<std::int32_t, std::string> libraries_;
    // Keyed by the id of an object whose class is known, including ClassWithId objects, so a later
    // record may name any of them.
    std::unordered_map<std::int32_t, std::shared_ptr<ClassInfo>> metadata_;
    std::vector<Reference> references_;
    std::vector<LibraryUse> libraryUses_;
    std::vector<std::pair<std::int32_t, std::size_t>> libraryChecks_;
    std::vector<Created> created_;
};

}  // namespace

// The boundary between exceptions and results: a Failure becomes an error such as "offset 0: the
// stream is empty". The partly built graph goes away with the parser, so the caller gets a
// complete graph or none.
Result<Value> Read(std::span<const std::uint8_t> bytes, const ReaderOptions& options) {
    try {
        Parser parser(bytes, options);
        return parser.run();
    } catch (const Failure& failure) {
        return MakeError(ErrorCode::Malformed, fmt::format("offset {}: {}", failure.offset, failure.message));
    }
}

}  // namespace engine::nrbf
