#pragma once
// Material: a shader kind, a colour, a main texture and named properties. Copies keep the name
// and every property (the skin tint finds its material by a name containing "Skin").
// Data file assets/materials/<name>.material.json:
//   {"shader": "LitColor" | "LitTexture" | "Unlit" | "Transparent" | "Additive",
//    "color": [r, g, b, a] or "#RRGGBB", "mainTexture": "<texture name>",
//    "floats": {"_Glossiness": 0.5}, "colors": {"_EmissionColor": [..]}, "vectors": {"_Tiling": [x, y, z, w]}}

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class ShaderKind { LitColor, LitTexture, Unlit, Transparent, Additive };

class Material {
public:
    explicit Material(std::string name = "Material", ShaderKind shader = ShaderKind::LitColor);
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    ShaderKind shader() const { return shader_; }
    void setShader(ShaderKind shader) { shader_ = shader; }
    bool transparent() const { return shader_ == ShaderKind::Transparent || shader_ == ShaderKind::Additive; }

    Color color() const { return color_; }
    void setColor(const Color& c) { color_ = c; }
    const std::shared_ptr<Texture>& mainTexture() const { return mainTexture_; }
    void setMainTexture(std::shared_ptr<Texture> t) { mainTexture_ = std::move(t); }

    // "_Color" and "_MainTex" name the colour and main texture; other names are the maps below.
    bool HasProperty(std::string_view property) const;
    float GetFloat(const std::string& property) const;  // 0 when absent
    void SetFloat(const std::string& property, float value) { floats_[property] = value; }
    Color GetColor(const std::string& property) const;  // transparent black when absent
    void SetColor(const std::string& property, const Color& value);
    Vector4 GetVector(const std::string& property) const;
    void SetVector(const std::string& property, const Vector4& value) { vectors_[property] = value; }
    // Every property of `other`, keeping this material's name.
    void CopyPropertiesFromMaterial(const Material& other);

    // assets/materials/<name>.material.json, loaded once; throws ContentError.
    static std::shared_ptr<Material> Find(const std::string& name);
    static std::shared_ptr<Material> FromJson(const std::string& text, const std::string& fileLabel,
                                              const std::string& name);
    // What a broken material or shader draws with while playing: unlit magenta.
    static std::shared_ptr<Material> Fallback();
    // Like Find, but logs one error per name and gives the fallback instead of throwing.
    static std::shared_ptr<Material> FindOrFallback(const std::string& name);
    static void ClearCache();

    static const char* ShaderName(ShaderKind kind);

private:
    std::string name_;
    ShaderKind shader_;
    Color color_ = Color::white();
    std::shared_ptr<Texture> mainTexture_;
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    std::map<std::string, Vector4> vectors_;
};

}  // namespace engine
