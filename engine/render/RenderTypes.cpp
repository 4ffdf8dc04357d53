/*
 * Connects the render components to the reflection registry and defines how their special field
 * types are read from and written to JSON. RegisterRenderTypes() names the enum values and binds
 * each key to a member, and the FieldTraits functions convert the values that have more than one
 * accepted form. Bad input is reported through the context's fail(). Keys and enum names are the
 * vocabulary of content files, so renaming one here changes what those files must contain.
 */
#include "engine/render/RenderTypes.h"

#include "engine/render/BeamEffect.h"
#include "engine/render/VideoPlayer.h"
#include "engine/render/Camera.h"
#include "engine/render/FeatureKeys.h"
#include "engine/render/ImageFilters.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSimulation.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderFields.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextMesh.h"

namespace engine {

namespace detail {
// Returns what follows the prefix and its colon: with the prefix "mesh", "mesh:crate" gives
// "crate", while "meshes:crate" and "mesh:" are reported as errors. The message mentions null, but
// a null value fails here too, so a caller that accepts null has to handle it before calling.
std::string AssetName(const Json& v, ReadContext& ctx, const std::string& prefix) {
    const std::string want = prefix + ":";
    // rfind() with position 0 can match only at the start of the string, which makes this a prefix
    // test that does not search the rest.
    if (!v.is_string() || v.get<std::string>().rfind(want, 0) != 0)
        ctx.fail("expected \"" + want + "<name>\" or null, got " + v.dump());
    std::string name = v.get<std::string>().substr(want.size());
    if (name.empty()) ctx.fail("empty " + prefix + " name");
    return name;
}
}  // namespace detail

// Accepts a single number or a pair: 3 becomes MinMaxFloat(3), and [1, 2.5] becomes MinMaxFloat(1,
// 2.5). The number is tested first because ReadFloats() is asked for two values.
void FieldTraits<MinMaxFloat>::read(MinMaxFloat& out, const Json& v, ReadContext& ctx) {
    if (v.is_number()) {
        out = MinMaxFloat(detail::ReadFloat(v, ctx));
        return;
    }
    auto f = detail::ReadFloats(v, 2, ctx, kind());
    out = MinMaxFloat(f[0], f[1]);
}

// Tells a pair from a single colour by the first element. [[1,0,0,1],[0,0,1,1]] has two elements
// and starts with an array, so it is a pair; [1,0,0,1] has four elements and goes to the Color
// reader whole. An array of two plain numbers also goes there, since its first element is a
// number.
void FieldTraits<MinMaxColor>::read(MinMaxColor& out, const Json& v, ReadContext& ctx) {
    // Two colours are an array of two arrays or strings; anything else is one colour.
    if (v.is_array() && v.size() == 2 && !v[0].is_number()) {
        // Both ends are read into locals, so the output is replaced once, after the two reads are
        // done.
        Color a, b;
        FieldTraits<Color>::read(a, v[0], ctx);
        FieldTraits<Color>::read(b, v[1], ctx);
        out = MinMaxColor(a, b);
        return;
    }
    Color c;
    FieldTraits<Color>::read(c, v, ctx);
    out = MinMaxColor(c);
}

// Writes the shortest form that read() takes back: one colour when both ends are equal, otherwise
// an array of the two, min first.
void FieldTraits<MinMaxColor>::write(const MinMaxColor& v, Json& out, WriteContext& ctx) {
    if (v.min == v.max) {
        FieldTraits<Color>::write(v.min, out, ctx);
        return;
    }
    Json a, b;
    FieldTraits<Color>::write(v.min, a, ctx);
    FieldTraits<Color>::write(v.max, b, ctx);
    // The pair must stay an array of exactly two elements, as that is the shape read() tests for.
    out = Json::array({a, b});
}

// Reads an object such as {"time": 0.5, "count": 30}, with its keys in any order. A key that is
// absent leaves that member as it was in the output, and an unknown key is an error, so a misspelt
// one is not passed over.
void FieldTraits<ParticleBurst>::read(ParticleBurst& out, const Json& v, ReadContext& ctx) {
    if (!v.is_object()) detail::WrongType(ctx, v, kind());
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (it.key() == "time")
            out.time = detail::ReadFloat(it.value(), ctx);
        else if (it.key() == "count")
            FieldTraits<int>::read(out.count, it.value(), ctx);
        else
            ctx.fail("unknown burst key \"" + it.key() + "\"");
    }
    // Checked after the loop so that it covers the final count, whether it came from the object or
    // was already there. Zero passes.
    if (out.count < 0) ctx.fail("burst count is negative");
}

// Each chain gives a class, its base and its fields as pairs of key and member pointer. A new
// serialised member needs a line here, and its type needs a FieldTraits, or an EnumNames entry if
// it is an enum.
void RegisterRenderTypes() {
    // These strings stand for the enum values in content, so a new enumerator needs its name added
    // here as well.
    EnumNames<CameraClearFlags>::set(
        {{"Skybox", CameraClearFlags::Skybox}, {"SolidColor", CameraClearFlags::SolidColor}});
    EnumNames<ParticleShape>::set(
        {{"Sphere", ParticleShape::Sphere}, {"Cone", ParticleShape::Cone}, {"Box", ParticleShape::Box}});
    EnumNames<SimulationSpace>::set({{"Local", SimulationSpace::Local}, {"World", SimulationSpace::World}});

    // Registered ahead of MeshRenderer and SkinnedMeshRenderer, which name it as their base; the
    // material list and the blob shadow flag are therefore bound here and not repeated for them.
    Reflect<Renderer, Behaviour>("Renderer")
        .field("materials", &Renderer::materials)
        .field("blobShadow", &Renderer::blobShadow);
    Reflect<MeshRenderer, Renderer>("MeshRenderer").field("mesh", &MeshRenderer::mesh);
    Reflect<VideoPlayer, Behaviour>("VideoPlayer").field("clip", &VideoPlayer::clip);
    // The key "text" is bound to the member text_ itself, so a loaded string does not pass through
    // setText(). The quad for it is built when Awake() calls Rebuild().
    Reflect<TextMesh, Behaviour>("TextMesh")
        .field("text", &TextMesh::text_)
        .field("font", &TextMesh::font)
        .field("fontSize", &TextMesh::fontSize)
        .field("characterSize", &TextMesh::characterSize)
        .field("color", &TextMesh::color);
    Reflect<BeamEffect, Behaviour>("BeamEffect")
        .field("length", &BeamEffect::length)
        .field("width", &BeamEffect::width)
        .field("color", &BeamEffect::color)
        .field("fadeTime", &BeamEffect::fadeTime)
        .field("fadeOnStart", &BeamEffect::fadeOnStart)
        .field("destroyWhenFaded", &BeamEffect::destroyWhenFaded);
    // The key is "mesh", as for MeshRenderer, but the member behind it is sharedMesh, a set of
    // body parts and not a single mesh.
    Reflect<SkinnedMeshRenderer, Renderer>("SkinnedMeshRenderer")
        .field("mesh", &SkinnedMeshRenderer::sharedMesh)
        .field("rootBone", &SkinnedMeshRenderer::rootBone)
        .field("updateWhenOffscreen", &SkinnedMeshRenderer::updateWhenOffscreen);
    Reflect<Camera, Behaviour>("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("skyTopColor", &Camera::skyTopColor)
        .field("skyHorizonColor", &Camera::skyHorizonColor);
    Reflect<Light, Behaviour>("Light")
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("ambientColor", &Light::ambientColor)
        .field("fog", &Light::fog)
        .field("fogColor", &Light::fogColor)
        .field("fogStart", &Light::fogStart)
        .field("fogEnd", &Light::fogEnd);
    Reflect<ComicFlashFilter, Behaviour>("ComicFlashFilter")
        .field("size", &ComicFlashFilter::size)
        .field("color", &ComicFlashFilter::color);
    Reflect<FastRadialBlurFilter, Behaviour>("FastRadialBlurFilter")
        .field("intensity", &FastRadialBlurFilter::intensity)
        .field("center", &FastRadialBlurFilter::center);
    Reflect<RainbowVisionFilter, Behaviour>("RainbowVisionFilter")
        .field("speed", &RainbowVisionFilter::speed)
        .field("colors", &RainbowVisionFilter::colors)
        .field("vision", &RainbowVisionFilter::vision);
    Reflect<Outline, Behaviour>("Outline")
        .field("color", &Outline::color)
        .field("width", &Outline::width)
        .field("dilate", &Outline::dilate)
        .field("blur", &Outline::blur)
        .field("renderers", &Outline::renderers);
    // The enum fields simulationSpace and shape use the names set at the top of this function, and
    // each entry of bursts has the object form read by the ParticleBurst traits.
    Reflect<ParticleSystem, Behaviour>("ParticleSystem")
        .field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startRotation", &ParticleSystem::startRotation)
        .field("startColor", &ParticleSystem::startColor)
        .field("gravityModifier", &ParticleSystem::gravityModifier)
        .field("simulationSpace", &ParticleSystem::simulationSpace)
        .field("simulationSpeed", &ParticleSystem::simulationSpeed)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("emissionEnabled", &ParticleSystem::emissionEnabled)
        .field("rateOverTime", &ParticleSystem::rateOverTime)
        .field("bursts", &ParticleSystem::bursts)
        .field("shape", &ParticleSystem::shape)
        .field("radius", &ParticleSystem::radius)
        .field("angle", &ParticleSystem::angle)
        .field("boxSize", &ParticleSystem::boxSize)
        .field("sizeOverLifetimeEnabled", &ParticleSystem::sizeOverLifetimeEnabled)
        .field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .field("colorOverLifetimeEnabled", &ParticleSystem::colorOverLifetimeEnabled)
        .field("colorOverLifetimeStart", &ParticleSystem::colorOverLifetimeStart)
        .field("colorOverLifetimeEnd", &ParticleSystem::colorOverLifetimeEnd)
        .field("collisionEnabled", &ParticleSystem::collisionEnabled)
        .field("bounce", &ParticleSystem::bounce)
        .field("lifetimeLoss", &ParticleSystem::lifetimeLoss)
        .field("collidesWith", &ParticleSystem::collidesWith)
        .field("sendCollisionMessages", &ParticleSystem::sendCollisionMessages)
        .field("material", &ParticleSystem::material);
    Reflect<FeatureKeys, Behaviour>("FeatureKeys")
        .field("comicFlashKey", &FeatureKeys::comicFlashKey)
        .field("radialBlurKey", &FeatureKeys::radialBlurKey)
        .field("rainbowKey", &FeatureKeys::rainbowKey)
        .field("outlineKey", &FeatureKeys::outlineKey);
    // Comes last, so ParticleSystem is already registered when its simulation is installed.
    ParticleSimulation::install();
}

}  // namespace engine
