/*
 * Tells the scene reader and writer how asset pointers and particle values turn into JSON and
 * back, and how they are copied. One template serves the asset types: a small tag struct supplies
 * the type and its prefix, and a FieldTraits specialisation ties each shared_ptr to its tag. The
 * particle values have traits of their own, since they are stored by content and not by name.
 */
#pragma once
// How render assets and particle values appear in scene files:
//   mesh "mesh:capsule", material "material:enemy_green", part set "parts:soldier",
//   texture "texture:ui/fire"; null for none.
//   MinMaxFloat 3 or [1, 4] (random between); MinMaxColor a colour or [colourA, colourB];
//   ParticleBurst {"time": 0, "count": 30}.

#include "engine/render/BodyParts.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Reflect.h"

namespace engine {

namespace detail {
// Strips the "kind:" prefix or fails naming what was expected.
std::string AssetName(const Json& v, ReadContext& ctx, const std::string& prefix);
}  // namespace detail

// A must offer Type and kPrefix, and Type a static Find and a name(). What write puts out, such as
// "mesh:capsule", is looked up by name in read, so an asset has to carry the name Find knows it
// by.
template <class A>
struct AssetFieldTraits {
    static std::string kind() { return A::kPrefix + std::string(" asset"); }
    static void read(std::shared_ptr<typename A::Type>& out, const Json& v, ReadContext& ctx) {
        if (v.is_null()) {
            out = nullptr;
            return;
        }
        const std::string name = detail::AssetName(v, ctx, A::kPrefix);
        try {
            // When Find throws, the assignment never happens, so out keeps its previous value and
            // the message goes to ctx.
            out = A::Type::Find(name);
        } catch (const ContentError& e) {
            ctx.fail(e.what());
        }
    }
    static void write(const std::shared_ptr<typename A::Type>& v, Json& out, WriteContext&) {
        out = v ? Json(std::string(A::kPrefix) + ":" + v->name()) : Json(nullptr);
    }
    static void copy(const std::shared_ptr<typename A::Type>& from, std::shared_ptr<typename A::Type>& to,
                     CopyContext&) {
        to = from;  // assets are shared, never copied by Instantiate
    }
};

// An empty tag, passed as A. A further asset type needs a tag like this and a matching FieldTraits
// specialisation below.
struct MeshAsset {
    using Type = Mesh;
    static constexpr const char* kPrefix = "mesh";
};
struct MaterialAsset {
    using Type = Material;
    static constexpr const char* kPrefix = "material";
};
struct PartsAsset {
    using Type = BodyParts;
    static constexpr const char* kPrefix = "parts";
};
struct TextureAsset {
    using Type = Texture;
    static constexpr const char* kPrefix = "texture";
};

template <>
struct FieldTraits<std::shared_ptr<Mesh>> : AssetFieldTraits<MeshAsset> {};
template <>
struct FieldTraits<std::shared_ptr<Material>> : AssetFieldTraits<MaterialAsset> {};
template <>
struct FieldTraits<std::shared_ptr<BodyParts>> : AssetFieldTraits<PartsAsset> {};
template <>
struct FieldTraits<std::shared_ptr<Texture>> : AssetFieldTraits<TextureAsset> {};

template <>
struct FieldTraits<MinMaxFloat> {
    static std::string kind() { return "number or [min, max]"; }
    static void read(MinMaxFloat& out, const Json& v, ReadContext& ctx);
    static void write(const MinMaxFloat& v, Json& out, WriteContext&) {
        // Equal ends collapse to one number: 3 and 3 give 3, while 1 and 4 give [1, 4].
        out = v.min == v.max ? Json(v.min) : Json::array({v.min, v.max});
    }
    static void copy(const MinMaxFloat& from, MinMaxFloat& to, CopyContext&) { to = from; }
};

template <>
struct FieldTraits<MinMaxColor> {
    static std::string kind() { return "colour or [colourA, colourB]"; }
    static void read(MinMaxColor& out, const Json& v, ReadContext& ctx);
    static void write(const MinMaxColor& v, Json& out, WriteContext& ctx);
    static void copy(const MinMaxColor& from, MinMaxColor& to, CopyContext&) { to = from; }
};

template <>
struct FieldTraits<ParticleBurst> {
    static std::string kind() { return "burst {\"time\": t, \"count\": n}"; }
    static void read(ParticleBurst& out, const Json& v, ReadContext& ctx);
    static void write(const ParticleBurst& v, Json& out, WriteContext&) {
        // Both keys are written, even when they hold the defaults.
        out = Json{{"time", v.time}, {"count", v.count}};
    }
    static void copy(const ParticleBurst& from, ParticleBurst& to, CopyContext&) { to = from; }
};

}  // namespace engine
