/*
 * Describes component fields once and derives reading, writing and copying from that description.
 * The Reflect builder stores a MemberField or PropertyField in the type's TypeInfo; each forwards
 * to FieldTraits<T>, which knows how one value type is handled, and the traits of lists and
 * dictionaries call those of their elements. The three contexts carry what one run shares: the
 * place and pending references for a read, the original-to-copy map for a copy, nothing for a
 * write. A read is complete only after resolveAll, because references to objects of the file are
 * filled in there.
 */
#pragma once
// Field registration: one call next to each component class describes its serialisable fields,
// and that one description drives scene loading, Instantiate, the state dump and validation.
//
//     Reflect<Actor, Behaviour>("Actor")
//         .field("health", &Actor::health)          // float, units in the comment by the field
//         .field("target", &Actor::target)          // Ref<Transform>: {"ref": id} in files
//         .message("OnLocalize", &Actor::OnLocalize);
//
// Supported field types: bool, int, float, double, std::string, enumerations registered with
// EnumNames<E>, Vector2/3/4, Quaternion (Euler angles in files), Color, AnimationCurve,
// std::vector<T> and std::map<std::string, T> of any of them, Ref<GameObject>, Ref<Transform>,
// Ref<AnyComponent>, and any type with a FieldTraits specialisation (assets of later modules).
//
// Index: FieldTraits (per type) · ReadContext / WriteContext / CopyContext · Reflect builder.

#include "engine/core/Component.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonGuard.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

using Json = nlohmann::json;

// --- contexts -------------------------------------------------------------------------------

// Reading a file: where we are (for messages) and the references to resolve after every object
// of the file exists.
class ReadContext {
public:
    explicit ReadContext(std::string file) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }
    std::string place() const;  // "Stages/Stage1/Zombie 1 / Enemy.health"
    void setObjectPath(std::string path) { objectPath_ = std::move(path); }
    // Both parts are replaced together; an empty string removes that part from the messages.
    void setField(std::string componentType, std::string field) {
        componentType_ = std::move(componentType);
        field_ = std::move(field);
    }
    // Being noreturn lets a reader check a value and go on below without an else branch, knowing
    // that the check held.
    [[noreturn]] void fail(const std::string& problem) const { throw ContentError(file_, place(), problem); }

    // References by file id, resolved by the loader once every object exists.
    void defer(std::function<void(ReadContext&)> resolve) {
        // The place is taken now as text, because by the time the reference is resolved the
        // context has moved on to other objects.
        deferred_.push_back({std::move(resolve), place()});
    }
    void resolveAll();
    void addId(int id, GameObject* g);
    GameObject* objectById(int id) const;

private:
    // One postponed reference: the work to do, and the place to name if it fails.
    struct Deferred {
        std::function<void(ReadContext&)> resolve;
        std::string place;
    };
    std::string file_, objectPath_, componentType_, field_;
    std::vector<Deferred> deferred_;
    // Non-owning pointers, so the objects must stay alive until resolveAll is done.
    std::unordered_map<int, GameObject*> ids_;
    std::string placeOverride_;
};

// Writing for the state dump: references become object paths.
class WriteContext {};

// Copying for Instantiate: references into the copied tree are remapped to the copies.
class CopyContext {
public:
    void map(const Object* from, Object* to) { map_[from] = to; }
    // An object without an entry comes back unchanged, which is how references that leave the
    // copied tree keep their target.
    Object* remap(Object* from) const {
        auto it = map_.find(from);
        return it == map_.end() ? from : it->second;
    }

private:
    std::unordered_map<const Object*, Object*> map_;
};

// --- per-type traits ------------------------------------------------------------------------

// Names of an enumeration's values, registered once: EnumNames<Ease>::set({{"Linear", Ease::Linear}, ...}).
template <class E>
struct EnumNames {
    // A static inside a function is created on first use, so registration works from static
    // initialisers of other source files in whatever order they run.
    static std::vector<std::pair<std::string, E>>& values() {
        static std::vector<std::pair<std::string, E>> v;
        return v;
    }
    static void set(std::vector<std::pair<std::string, E>> v) { values() = std::move(v); }
    // Returns the first name registered for the value, or null when there is none. The pointer
    // goes into the shared list and is invalid after the next set.
    static const std::string* nameOf(E e) {
        for (const auto& [n, v] : values())
            if (v == e) return &n;
        return nullptr;
    }
};

// Declared without a body, so a field of an unsupported type fails to compile instead of being
// skipped at run time.
template <class T, class = void>
struct FieldTraits;  // specialise for a new field type: kind(), read(), write(), copy()

namespace detail {
[[noreturn]] void WrongType(ReadContext& ctx, const Json& v, std::string_view expected);
// A file id: an integer that fits in 32 bits, or a message naming the value.
int ReadId(const Json& v, ReadContext& ctx, std::string_view what);
float ReadFloat(const Json& v, ReadContext& ctx);
// Accepts exactly n numbers, so callers can index the result up to n - 1 without a further check.
std::vector<float> ReadFloats(const Json& v, size_t n, ReadContext& ctx, std::string_view kind);
Object* ResolveRef(const Json& v, ReadContext& ctx, const TypeInfo* want, bool wantGameObject,
                   bool wantTransform);
GameObject* LoadPrefabTemplate(const std::string& name, ReadContext& ctx);  // "prefab:<name>"
Json RefToJson(const Object* o);
}  // namespace detail

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_same_v<T, std::string>>> {
    static std::string kind() {
        // bool is tested before the integral case because it counts as an integral type too and
        // would be reported as "int".
        if constexpr (std::is_same_v<T, bool>)
            return "bool";
        else if constexpr (std::is_same_v<T, std::string>)
            return "string";
        else if constexpr (std::is_integral_v<T>)
            return "int";
        else
            return "float";
    }
    static void read(T& out, const Json& v, ReadContext& ctx) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!v.is_boolean()) detail::WrongType(ctx, v, "bool");
            out = v.get<bool>();
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!v.is_string()) detail::WrongType(ctx, v, "string");
            out = v.get<std::string>();
        } else if constexpr (std::is_integral_v<T>) {
            // JSON numbers written with a fraction are refused, even 3.0; nothing is rounded.
            if (!v.is_number_integer()) detail::WrongType(ctx, v, "int");
            auto x = v.get<long long>();
            // Checked in the wide type before the cast, which would otherwise wrap: 300 for an
            // 8-bit unsigned field would become 44.
            if (x < static_cast<long long>(std::numeric_limits<T>::min()) ||
                x > static_cast<long long>(std::numeric_limits<T>::max()))
                ctx.fail("value " + std::to_string(x) + " is out of range");
            out = static_cast<T>(x);
        } else {
            // Goes through the shared float check, so the range limit there holds for double
            // fields as well.
            out = static_cast<T>(detail::ReadFloat(v, ctx));
        }
    }
    static void write(const T& v, Json& out, WriteContext&) { out = v; }
    static void copy(const T& from, T& to, CopyContext&) { to = from; }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string kind() { return "enum " + ShortTypeName(typeid(E)); }
    static void read(E& out, const Json& v, ReadContext& ctx) {
        if (!v.is_string()) detail::WrongType(ctx, v, "enumeration name");
        // Names are compared exactly, including case, and the list is searched from the front.
        for (const auto& [n, e] : EnumNames<E>::values())
            if (n == v.get<std::string>()) {
                out = e;
                return;
            }
        // The accepted names are gathered on failure alone, for the message.
        std::string names;
        for (const auto& [n, e] : EnumNames<E>::values()) names += (names.empty() ? "" : ", ") + n;
        ctx.fail("unknown value \"" + v.get<std::string>() + "\" (expected one of: " + names + ")");
    }
    static void write(const E& v, Json& out, WriteContext&) {
        const std::string* n = EnumNames<E>::nameOf(v);
        // A value without a registered name is written as its number, so the dump still shows it.
        // read takes names only.
        out = n ? Json(*n) : Json(static_cast<long long>(v));
    }
    static void copy(const E& from, E& to, CopyContext&) { to = from; }
};

// Shared by the three vector types below; N sets both the expected array length and the number in
// the kind name.
template <int N>
struct VecTraits {
    using V = glm::vec<N, float, glm::defaultp>;
    static std::string kind() { return "Vector" + std::to_string(N); }
    static void read(V& out, const Json& v, ReadContext& ctx) {
        auto f = detail::ReadFloats(v, N, ctx, kind());
        for (int i = 0; i < N; ++i) out[i] = f[static_cast<size_t>(i)];
    }
    static void write(const V& v, Json& out, WriteContext&) {
        out = Json::array();
        for (int i = 0; i < N; ++i) out.push_back(v[i]);
    }
    static void copy(const V& from, V& to, CopyContext&) { to = from; }
};
template <>
struct FieldTraits<Vector2> : VecTraits<2> {};
template <>
struct FieldTraits<Vector3> : VecTraits<3> {};
template <>
struct FieldTraits<Vector4> : VecTraits<4> {};

// Files hold Euler angles in degrees while the field holds a quaternion. Different angles can
// describe the same rotation, so a written value may differ from the one that was read. copy skips
// the conversion and takes the quaternion as it is.
template <>
struct FieldTraits<Quaternion> {
    static std::string kind() { return "rotation (Euler degrees)"; }
    static void read(Quaternion& out, const Json& v, ReadContext& ctx) {
        auto f = detail::ReadFloats(v, 3, ctx, kind());
        out = Quat::Euler(f[0], f[1], f[2]);
    }
    static void write(const Quaternion& q, Json& out, WriteContext&) {
        Vector3 e = Quat::EulerAngles(q);
        out = Json::array({e.x, e.y, e.z});
    }
    static void copy(const Quaternion& from, Quaternion& to, CopyContext&) { to = from; }
};

template <>
struct FieldTraits<Color> {
    static std::string kind() { return "Color"; }
    static void read(Color& out, const Json& v, ReadContext& ctx);
    // Writes four numbers, alpha included, which read accepts as an array of size 4.
    static void write(const Color& c, Json& out, WriteContext&) { out = Json::array({c.r, c.g, c.b, c.a}); }
    static void copy(const Color& from, Color& to, CopyContext&) { to = from; }
};

template <>
struct FieldTraits<AnimationCurve> {
    static std::string kind() { return "AnimationCurve"; }
    static void read(AnimationCurve& out, const Json& v, ReadContext& ctx);
    static void write(const AnimationCurve& c, Json& out, WriteContext&);
    static void copy(const AnimationCurve& from, AnimationCurve& to, CopyContext&) { to = from; }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static std::string kind() { return "list of " + FieldTraits<T>::kind(); }
    static void read(std::vector<T>& out, const Json& v, ReadContext& ctx) {
        if (!v.is_array()) detail::WrongType(ctx, v, kind());
        out.clear();
        // The full size is set before an element is read, because a reference element keeps its
        // own address for later. Growing the list step by step would move the elements and leave
        // those addresses dangling; for the same reason the list must not be resized before
        // resolveAll.
        out.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i) FieldTraits<T>::read(out[i], v[i], ctx);
    }
    static void write(const std::vector<T>& v, Json& out, WriteContext& ctx) {
        out = Json::array();
        for (const auto& e : v) {
            Json j;
            FieldTraits<T>::write(e, j, ctx);
            out.push_back(std::move(j));
        }
    }
    // Goes element by element instead of assigning the whole list, so that references inside it
    // are remapped to the copies.
    static void copy(const std::vector<T>& from, std::vector<T>& to, CopyContext& ctx) {
        to.clear();
        to.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i) FieldTraits<T>::copy(from[i], to[i], ctx);
    }
};

template <class T>
struct FieldTraits<std::map<std::string, T>> {
    static std::string kind() { return "dictionary of " + FieldTraits<T>::kind(); }
    static void read(std::map<std::string, T>& out, const Json& v, ReadContext& ctx) {
        if (!v.is_object()) detail::WrongType(ctx, v, kind());
        out.clear();
        // out[key] creates the entry and the element is read in place. Map entries keep their
        // address when others are added, so a reference stored here can be resolved later.
        for (auto it = v.begin(); it != v.end(); ++it) FieldTraits<T>::read(out[it.key()], it.value(), ctx);
    }
    static void write(const std::map<std::string, T>& v, Json& out, WriteContext& ctx) {
        out = Json::object();
        for (const auto& [k, e] : v) FieldTraits<T>::write(e, out[k], ctx);
    }
    static void copy(const std::map<std::string, T>& from, std::map<std::string, T>& to, CopyContext& ctx) {
        to.clear();
        // As with lists, the values go through their own traits so that references get remapped;
        // keys are copied as they are.
        for (const auto& [k, e] : from) FieldTraits<T>::copy(e, to[k], ctx);
    }
};

// References. A file writes {"ref": id} (the object, its transform, or the component of the
// field's type on it), {"ref": id, "component": "Type"}, null, or for a template "prefab:name".
template <class T>
struct FieldTraits<Ref<T>> {
    // These two flags pick what a bare {"ref": id} means: the object itself, its transform, or,
    // when both are false, the component of type T on it.
    static constexpr bool kObject = std::is_same_v<T, GameObject>;
    static constexpr bool kTransform = std::is_same_v<T, Transform>;
    static std::string kind() { return "Ref<" + ShortTypeName(typeid(T)) + ">"; }
    static void read(Ref<T>& out, const Json& v, ReadContext& ctx) {
        // Cleared first, so the field is null for a JSON null and also between this read and
        // resolveAll.
        out = nullptr;
        if (v.is_null()) return;
        if constexpr (kObject) {
            if (v.is_string()) {
                // Templates are not part of the file being read, so they are loaded now and not
                // deferred.
                out = detail::LoadPrefabTemplate(v.get<std::string>(), ctx);
                return;
            }
        }
        if (!v.is_object() || !v.contains("ref"))
            detail::WrongType(ctx, v, kind() + " ({\"ref\": id} or null)");
        // The address of the field is kept until resolveAll, so the component or container that
        // holds it must neither move nor go away before then.
        Ref<T>* slot = &out;
        // The lambda owns its copy of the JSON, since v is a reference that need not outlive this
        // call.
        Json copyOfV = v;
        ctx.defer([slot, copyOfV](ReadContext& c) {
            const TypeInfo* want = nullptr;
            if constexpr (!kObject && !kTransform) want = &TypeOf<T>();
            Object* o = detail::ResolveRef(copyOfV, c, want, kObject, kTransform);
            *slot = dynamic_cast<T*>(o);
            // Reached when the file names a component that exists on the object but is not a T. A
            // missing object or component has already failed in ResolveRef.
            if (!*slot) c.fail("reference " + BriefJson(copyOfV) + " is not a " + ShortTypeName(typeid(T)));
        });
    }
    static void write(const Ref<T>& v, Json& out, WriteContext&) { out = detail::RefToJson(v.get()); }
    static void copy(const Ref<T>& from, Ref<T>& to, CopyContext& ctx) {
        T* f = from.get();
        // remap works on plain Object pointers, so the result is cast back to T. A target inside
        // the copied tree gives its copy, one outside gives itself, and null stays null.
        to = f ? dynamic_cast<T*>(ctx.remap(f)) : nullptr;
    }
};

// --- field descriptions ---------------------------------------------------------------------

template <class C, class T>
class MemberField final : public FieldInfo {
public:
    // Stores a pointer to member, not an address, so one description serves all instances of C.
    MemberField(std::string name, T C::*member) : FieldInfo(std::move(name)), member_(member) {}
    std::string_view kind() const override {
        // kind returns a view, so the text needs storage that outlives the call; the static is
        // built once per pair of C and T.
        static const std::string k = FieldTraits<T>::kind();
        return k;
    }
    void read(Component& c, const Json& v, ReadContext& ctx) const override {
        // The cast is unchecked: c must be a C or derive from it. Callers get there by taking the
        // description from the component's own typeInfo().
        FieldTraits<T>::read(static_cast<C&>(c).*member_, v, ctx);
    }
    void write(const Component& c, Json& out, WriteContext& ctx) const override {
        FieldTraits<T>::write(static_cast<const C&>(c).*member_, out, ctx);
    }
    void copy(const Component& from, Component& to, CopyContext& ctx) const override {
        // Both sides must be a C. CloneDetached ensures this by creating the copy from the
        // original's typeInfo().
        FieldTraits<T>::copy(static_cast<const C&>(from).*member_, static_cast<C&>(to).*member_, ctx);
    }

private:
    T C::*member_;
};

// A field reached through a getter and a setter (values kept private or derived).
template <class C, class T>
class PropertyField final : public FieldInfo {
    template <class X>
    struct IsRef : std::false_type {};
    template <class X>
    struct IsRef<Ref<X>> : std::true_type {};
    // read and copy work on a local value. A deferred reference would keep the address of that
    // local and write to it after it is gone.
    static_assert(!IsRef<T>::value, "a reference field must be a member, not a property");

public:
    using Get = std::function<T(const C&)>;
    using Set = std::function<void(C&, const T&)>;
    PropertyField(std::string name, Get g, Set s)
        : FieldInfo(std::move(name)), get_(std::move(g)), set_(std::move(s)) {}
    std::string_view kind() const override {
        static const std::string k = FieldTraits<T>::kind();
        return k;
    }
    void read(Component& c, const Json& v, ReadContext& ctx) const override {
        // Starts from the current value and hands the result to the setter, so a failed read
        // throws before the setter is called and leaves the component as it was.
        T value = get_(static_cast<const C&>(c));
        FieldTraits<T>::read(value, v, ctx);
        set_(static_cast<C&>(c), value);
    }
    void write(const Component& c, Json& out, WriteContext& ctx) const override {
        FieldTraits<T>::write(get_(static_cast<const C&>(c)), out, ctx);
    }
    void copy(const Component& from, Component& to, CopyContext& ctx) const override {
        // T needs a default constructor here. The value passes through the setter, so whatever the
        // setter updates is also updated on the copy.
        T value{};
        FieldTraits<T>::copy(get_(static_cast<const C&>(from)), value, ctx);
        set_(static_cast<C&>(to), value);
    }

private:
    Get get_;
    Set set_;
};

// --- the builder ----------------------------------------------------------------------------

template <class C, class Base = Component>
class Reflect {
public:
    // Opens the type's shared description for editing. TypeOf hands it out as const, hence the
    // cast; the calls that follow change it directly, so there is no closing build step.
    explicit Reflect(std::string name, std::string fullName = {})
        : type_(const_cast<TypeInfo&>(TypeOf<C>())) {
        static_assert(std::is_base_of_v<Base, C>);
        TypeRegistry::instance().rename(type_, std::move(name), std::move(fullName));
        // The base link lets searches such as the one in RunAfterLoad go on to the parent type. It
        // is left alone when Base is C itself, which would make the chain loop forever.
        if constexpr (!std::is_same_v<Base, C>) type_.base = &TypeOf<Base>();
        type_.fields.clear();  // registering twice (tests) replaces, never duplicates
        type_.messages.clear();
    }

    template <class T>
    Reflect& field(std::string name, T C::*member) {
        // Fields are kept in the order of registration, and returning the builder allows the calls
        // to be chained.
        type_.fields.push_back(std::make_unique<MemberField<C, T>>(std::move(name), member));
        return *this;
    }

    // Not for references: they resolve into the field itself after the whole file is read.
    template <class T>
    Reflect& property(std::string name, std::function<T(const C&)> get,
                      std::function<void(C&, const T&)> set) {
        // Keeps both functions for as long as the description exists, so they must not capture
        // anything shorter-lived.
        type_.fields.push_back(
            std::make_unique<PropertyField<C, T>>(std::move(name), std::move(get), std::move(set)));
        return *this;
    }

    // A named message without an argument.
    Reflect& message(const std::string& name, void (C::*fn)()) {
        // Handlers are added to a list, so several can share a name. typeid(void) marks one that
        // takes no argument, and its second parameter is ignored.
        type_.messages[name].push_back(
            {typeid(void), [fn](Component& c, const void*) { (static_cast<C&>(c).*fn)(); }});
        return *this;
    }
    // A named message with one argument of type A (sent with SendMessage(name, A)).
    template <class A>
    Reflect& message(const std::string& name, void (C::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        // Arg drops const and reference, so handlers taking std::string and const std::string& are
        // registered under the same type. The pointer is cast without a check, so it must point to
        // an Arg; the stored typeid is there to compare against first.
        type_.messages[name].push_back({typeid(Arg), [fn](Component& c, const void* a) {
                                            (static_cast<C&>(c).*fn)(*static_cast<const Arg*>(a));
                                        }});
        return *this;
    }

    // Runs after a file or a copy has set the fields (SerializableDictionary-style rebuilds).
    Reflect& afterLoad(void (C::*fn)()) {
        // There is one hook per type and a second call replaces the first. RunAfterLoad stops at
        // the most derived hook, so that one has to call the base's rebuild itself if it is
        // needed.
        type_.afterLoad = [fn](Component& c) { (static_cast<C&>(c).*fn)(); };
        return *this;
    }

    TypeInfo& info() { return type_; }

private:
    // Refers to the description returned by TypeOf<C>(), not to a copy, so the registration
    // outlasts the builder.
    TypeInfo& type_;
};

}  // namespace engine
