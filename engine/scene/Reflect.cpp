/*
 * Holds the non-template half of reflection: error places, reference resolution, and the checked
 * conversion of JSON into numbers, colours and curves. The readers check the shape of a value
 * before they use it and report a bad one through ReadContext::fail, which throws with the file
 * and place. References to objects of the same file are queued while fields are read; resolveAll
 * runs the queue and ResolveRef looks up the ids, so the loader has to register its ids with addId
 * first.
 */
#include "engine/scene/Reflect.h"

#include "engine/core/JsonGuard.h"
#include "engine/scene/Prefabs.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace engine {

// Empty parts drop out together with their separators: path "A/B" with field "tag" and no
// component gives "A/B / tag", while a component "Enemy" turns it into "A/B / Enemy.tag".
std::string ReadContext::place() const {
    std::string p = objectPath_;
    if (!componentType_.empty()) p += (p.empty() ? "" : " / ") + componentType_;
    if (!field_.empty()) p += (componentType_.empty() ? (p.empty() ? "" : " / ") : ".") + field_;
    return p;
}

// emplace keeps the first object when the id is taken and reports false, which makes a duplicate
// id an error instead of a silent overwrite.
void ReadContext::addId(int id, GameObject* g) {
    if (!ids_.emplace(id, g).second) fail("id " + std::to_string(id) + " is used twice");
}

GameObject* ReadContext::objectById(int id) const {
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second;
}

void ReadContext::resolveAll() {
    // Resolving may not add more; messages name the place the reference was written.
    std::vector<Deferred> work;
    // The swap leaves deferred_ empty and keeps the loop's own list fixed: a defer call made
    // during a resolve goes into the member, not into the vector being walked.
    work.swap(deferred_);
    for (auto& d : work) {
        std::string saved = objectPath_;
        std::string savedType = componentType_, savedField = field_;
        // d.place is already the full text with component and field, so those two are cleared to
        // keep place() from adding them again.
        objectPath_ = d.place;
        componentType_.clear();
        field_.clear();
        d.resolve(*this);
        objectPath_ = saved;
        componentType_ = savedType;
        field_ = savedField;
    }
}

namespace detail {

void WrongType(ReadContext& ctx, const Json& v, std::string_view expected) {
    std::string got = v.is_null() ? "null" : std::string(v.type_name());
    ctx.fail("expected " + std::string(expected) + ", got " + got + " " + BriefJson(v));
}

int ReadId(const Json& v, ReadContext& ctx, std::string_view what) {
    if (!v.is_number_integer()) WrongType(ctx, v, what);
    // The parser stores non-negative integers as unsigned, so they are compared as such. Read as
    // signed, 18446744073709551615 would turn into -1 and pass the range check.
    if (v.is_number_unsigned() ? v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX)
                               : (v.get<std::int64_t>() < INT32_MIN || v.get<std::int64_t>() > INT32_MAX))
        ctx.fail(std::string(what) + " " + v.dump() + " does not fit in 32 bits");
    return static_cast<int>(v.get<std::int64_t>());
}

float ReadFloat(const Json& v, ReadContext& ctx) {
    if (!v.is_number()) WrongType(ctx, v, "number");
    double d = v.get<double>();
    // The limit lies just under the largest float, about 3.4028e38, so the cast below cannot
    // overflow: 1e39 is a finite double but is refused here.
    if (!std::isfinite(d) || std::fabs(d) > 3.4e38) ctx.fail("number " + BriefJson(v) + " is not a finite float");
    return static_cast<float>(d);
}

std::vector<float> ReadFloats(const Json& v, size_t n, ReadContext& ctx, std::string_view kind) {
    if (!v.is_array() || v.size() != n)
        WrongType(ctx, v, std::string(kind) + " as an array of " + std::to_string(n) + " numbers");
    std::vector<float> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = ReadFloat(v[i], ctx);
    return out;
}

// An explicit "component" entry decides first, then the object or transform the field asks for,
// and last the component of type want. The result may still be of another type when the file names
// the component, so the caller casts and checks it.
Object* ResolveRef(const Json& v, ReadContext& ctx, const TypeInfo* want, bool wantGameObject, bool wantTransform) {
    const Json& id = v.at("ref");
    GameObject* g = ctx.objectById(ReadId(id, ctx, "object id"));
    if (!g) ctx.fail("dangling reference: no object with id " + id.dump() + " in this file");
    if (auto c = v.find("component"); c != v.end()) {
        if (!c->is_string()) WrongType(ctx, *c, "component type name");
        const TypeInfo* t = TypeRegistry::instance().find(c->get<std::string>());
        if (!t) ctx.fail("unknown component type " + QuoteExcerpt(c->get<std::string>()));
        Component* comp = g->GetComponent(*t);
        if (!comp) ctx.fail("object " + id.dump() + " has no " + t->name);
        return comp;
    }
    if (wantGameObject) return g;
    if (wantTransform) return g->transform();
    Component* comp = want ? g->GetComponent(*want) : nullptr;
    if (!comp) ctx.fail("object " + id.dump() + " (" + g->name() + ") has no " + (want ? want->name : "component"));
    return comp;
}

GameObject* LoadPrefabTemplate(const std::string& text, ReadContext& ctx) {
    constexpr std::string_view kPrefix = "prefab:";
    // rfind with start 0 tests the beginning of the text alone, so it works as a "starts with"
    // check.
    if (text.rfind(kPrefix, 0) != 0) ctx.fail("expected \"prefab:<name>\", got \"" + text + "\"");
    try {
        // Returns the shared template itself, not a copy. It comes from another file, so it needs
        // no id and can be had at once.
        return Prefabs::Get(text.substr(kPrefix.size()));
    } catch (const ContentError& e) {
        // The template's own message, and the place that named it.
        ctx.fail("template \"" + text + "\": " + e.what());
    }
}

Json RefToJson(const Object* o) {
    if (!o) return nullptr;
    // A template is named in the "prefab:<name>" form that LoadPrefabTemplate reads. A scene
    // object is named by its path, which serves the dump and is not the integer id that ResolveRef
    // expects.
    if (auto* g = dynamic_cast<const GameObject*>(o))
        return Json{{"ref", g->isTemplate() ? "prefab:" + Prefabs::NameOf(g) : g->path()}};
    if (auto* c = dynamic_cast<const Component*>(o))
        return Json{{"ref", c->gameObject()->path()}, {"component", c->typeInfo().name}};
    return nullptr;
}

}  // namespace detail

void FieldTraits<Color>::read(Color& out, const Json& v, ReadContext& ctx) {
    if (v.is_string()) {
        std::string error;
        auto c = Color::ParseHex(v.get<std::string>(), &error);
        if (!c) ctx.fail("bad colour \"" + v.get<std::string>() + "\": " + error);
        out = *c;
        return;
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) detail::WrongType(ctx, v, "Color as [r, g, b(, a)] or \"#RRGGBB(AA)\"");
    auto f = detail::ReadFloats(v, v.size(), ctx, "Color");
    // Three numbers mean an opaque colour: [1, 0, 0] becomes (1, 0, 0, 1).
    out = Color(f[0], f[1], f[2], f.size() == 4 ? f[3] : 1.0f);
}

void FieldTraits<AnimationCurve>::read(AnimationCurve& out, const Json& v, ReadContext& ctx) {
    // {"keys": [[time, value, inTangent, outTangent], ...]} (tangents optional)
    if (!v.is_object() || !v.contains("keys") || !v["keys"].is_array())
        detail::WrongType(ctx, v, "AnimationCurve as {\"keys\": [[t, v, in, out], ...]}");
    std::vector<Keyframe> keys;
    for (const auto& k : v["keys"]) {
        // Tangents come as a pair or not at all, so a key of three numbers is refused.
        if (!k.is_array() || (k.size() != 2 && k.size() != 4)) detail::WrongType(ctx, k, "key [t, v] or [t, v, in, out]");
        auto f = detail::ReadFloats(k, k.size(), ctx, "key");
        // A short key gets flat tangents: [0.5, 2] becomes time 0.5, value 2, in 0, out 0.
        keys.push_back({f[0], f[1], k.size() == 4 ? f[2] : 0.0f, k.size() == 4 ? f[3] : 0.0f});
    }
    std::string error;
    // The curve is built apart from the field, so out keeps its old value when the keys are
    // refused.
    auto curve = AnimationCurve::FromKeys(std::move(keys), &error);
    if (!curve) ctx.fail("bad curve: " + error);
    out = std::move(*curve);
}

void FieldTraits<AnimationCurve>::write(const AnimationCurve& c, Json& out, WriteContext&) {
    Json keys = Json::array();
    // Writes the four-number form even for keys that were read without tangents; read accepts
    // both.
    for (const auto& k : c.keys()) keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
    out = Json{{"keys", keys}};
}

}  // namespace engine
