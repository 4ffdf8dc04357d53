/*
 * Loads materials from JSON, caches them by name and answers lookups of their named shader values.
 * Find serves the cache or reads the asset and runs FromJson, which is strict: an unknown key or a
 * value of the wrong type throws ContentError. FindOrFallback wraps Find for callers that must
 * keep running and gives a magenta material in place of a failed load. Find hands out the cached
 * object itself, so a change made by one holder shows for all; copy the material first to vary it
 * alone.
 */
#include "engine/render/Material.h"
#include "engine/core/JsonGuard.h"

#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <nlohmann/json.hpp>

#include <set>

namespace engine {

namespace {

std::map<std::string, std::shared_ptr<Material>>& Cache() {
    static std::map<std::string, std::shared_ptr<Material>> cache;
    return cache;
}

// Serves both directions: FromJson turns names into kinds and ShaderName turns kinds back into
// names. A new ShaderKind needs a row here, or ShaderName gives "?" for it, and the list in
// FromJson's error text is written by hand.
constexpr std::pair<const char*, ShaderKind> kShaders[] = {
    {"LitColor", ShaderKind::LitColor}, {"LitTexture", ShaderKind::LitTexture},
    {"Unlit", ShaderKind::Unlit},       {"Transparent", ShaderKind::Transparent},
    {"Additive", ShaderKind::Additive},
};

// Takes hex text or an array of three or four numbers. Alpha starts at 1, so [1, 0, 0] reads as
// opaque red. No range check is made on array channels.
Color ReadColor(const nlohmann::json& v, const std::string& file, const std::string& place) {
    if (v.is_string()) {
        std::string error;
        auto c = Color::ParseHex(v.get<std::string>(), &error);
        if (!c) throw ContentError(file, place, error);
        return *c;
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4))
        throw ContentError(file, place, "must be [r, g, b(, a)] or \"#RRGGBB(AA)\"");
    float f[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number())
            throw ContentError(file, place, "channel " + std::to_string(i) + " is not a number");
        f[i] = v[i].get<float>();
    }
    return {f[0], f[1], f[2], f[3]};
}

}  // namespace

Material::Material(std::string name, ShaderKind shader) : name_(std::move(name)), shader_(shader) {}

const char* Material::ShaderName(ShaderKind kind) {
    for (const auto& [n, k] : kShaders)
        if (k == kind) return n;
    return "?";
}

bool Material::HasProperty(std::string_view p) const {
    // These two live in their own fields, so they count as present even when no texture is set.
    if (p == "_Color" || p == "_MainTex") return true;
    const std::string s(p);
    return floats_.count(s) || colors_.count(s) || vectors_.count(s);
}

float Material::GetFloat(const std::string& p) const {
    auto it = floats_.find(p);
    return it == floats_.end() ? 0.0f : it->second;
}

Color Material::GetColor(const std::string& p) const {
    if (p == "_Color") return color_;
    auto it = colors_.find(p);
    return it == colors_.end() ? Color() : it->second;
}

void Material::SetColor(const std::string& p, const Color& value) {
    // GetColor reads "_Color" from color_ alone, so a value put in the map under that name would
    // not be seen.
    if (p == "_Color")
        color_ = value;
    else
        colors_[p] = value;
}

Vector4 Material::GetVector(const std::string& p) const {
    auto it = vectors_.find(p);
    return it == vectors_.end() ? Vector4(0.0f) : it->second;
}

void Material::CopyPropertiesFromMaterial(const Material& other) {
    // The assignment below overwrites the name along with the shader kind and values, so the name
    // is saved first. The texture pointer is shared, not cloned.
    std::string keep = name_;
    *this = other;
    name_ = std::move(keep);
}

std::shared_ptr<Material> Material::FromJson(const std::string& text, const std::string& file,
                                             const std::string& name) {
    nlohmann::json doc = ParseJsonGuarded(text, file);
    if (!doc.is_object()) throw ContentError(file, "", "must be a JSON object");
    // Starts from the constructor's defaults, so an empty object {} gives a white LitColor
    // material.
    auto m = std::make_shared<Material>(name);
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        const auto& v = it.value();
        if (key == "shader") {
            if (!v.is_string()) throw ContentError(file, key, "must be a shader name");
            bool found = false;
            for (const auto& [n, k] : kShaders)
                if (v.get<std::string>() == n) {
                    m->shader_ = k;
                    found = true;
                }
            if (!found)
                throw ContentError(file, key,
                                   "unknown shader \"" + v.get<std::string>() +
                                       "\" (LitColor, LitTexture, Unlit, Transparent, Additive)");
        } else if (key == "color") {
            m->color_ = ReadColor(v, file, key);
        } else if (key == "mainTexture") {
            if (!v.is_string()) throw ContentError(file, key, "must be a texture name");
            m->mainTexture_ = Texture::Find(v.get<std::string>());
        } else if (key == "floats" || key == "colors" || key == "vectors") {
            if (!v.is_object()) throw ContentError(file, key, "must be an object of named values");
            for (auto p = v.begin(); p != v.end(); ++p) {
                // The place names the inner key as well: a bad number in "floats" under
                // "_Glossiness" is reported at floats._Glossiness.
                const std::string place = key + "." + p.key();
                if (key == "floats") {
                    if (!p.value().is_number()) throw ContentError(file, place, "not a number");
                    m->floats_[p.key()] = p.value().get<float>();
                } else if (key == "colors") {
                    m->colors_[p.key()] = ReadColor(p.value(), file, place);
                } else {
                    if (!p.value().is_array() || p.value().size() != 4)
                        throw ContentError(file, place, "must be [x, y, z, w]");
                    Vector4 vec;
                    for (int i = 0; i < 4; ++i) {
                        if (!p.value()[static_cast<size_t>(i)].is_number())
                            throw ContentError(file, place, "not a number");
                        vec[i] = p.value()[static_cast<size_t>(i)].get<float>();
                    }
                    m->vectors_[p.key()] = vec;
                }
            }
        } else {
            throw ContentError(file, key, "unknown key");
        }
    }
    // Checked after the loop because the shader and the texture are read as separate keys, and
    // neither branch can rely on the other having run.
    if (m->shader_ == ShaderKind::LitTexture && !m->mainTexture_)
        throw ContentError(file, "mainTexture", "LitTexture needs a main texture");
    return m;
}

std::shared_ptr<Material> Material::Find(const std::string& name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const std::string asset = "materials/" + name;
    if (!Resources::Exists(asset, ".material.json"))
        throw ContentError(asset + ".material.json", "", "no such material");
    auto m = FromJson(Resources::ReadText(asset, ".material.json"), asset + ".material.json", name);
    // Reached only when FromJson did not throw, so a broken material is never cached and the next
    // Find reads it again.
    cache[name] = m;
    return m;
}

std::shared_ptr<Material> Material::Fallback() {
    // Built on first use and then shared, so changing the returned material changes it for
    // everyone drawing with the fallback.
    static const std::shared_ptr<Material> magenta = [] {
        auto m = std::make_shared<Material>("Fallback (magenta)", ShaderKind::Unlit);
        m->setColor(Color::magenta());
        return m;
    }();
    return magenta;
}

std::shared_ptr<Material> Material::FindOrFallback(const std::string& name) {
    try {
        return Find(name);
    } catch (const ContentError& e) {
        static std::set<std::string> reported;
        // insert tells whether the name is new, so a broken material asked for every frame logs
        // once, not once a frame. The set outlives ClearCache, so a name already reported stays
        // quiet after a reload. Errors other than ContentError pass through to the caller.
        if (reported.insert(name).second) Log::Error(e.what());
        return Fallback();
    }
}

// Drops only the cache's own references: holders keep their old material, while the next Find
// makes a new one from the file.
void Material::ClearCache() { Cache().clear(); }

}  // namespace engine
