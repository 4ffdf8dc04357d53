#pragma once
// A character skin: the avatar's mesh and materials are replaced, and every copied material
// whose name contains "Skin" takes skinColor.

#include "engine/math/Color.h"
#include "game/data/ItemData.h"

#include <string>
#include <vector>

class SkinData : public ItemData {
public:
    const engine::Color& SkinColor() const { return skinColor; }
    void SetSkinColor(const engine::Color& c) { skinColor = c; }
    const std::string& SkinMesh() const { return skinMesh; }
    void SetSkinMesh(std::string m) { skinMesh = std::move(m); }
    const std::vector<std::string>& Materials() const { return materials; }
    void SetMaterials(std::vector<std::string> m) { materials = std::move(m); }

    std::string_view Kind() const override { return "SkinData"; }
    bool ReadField(const std::string& field, const nlohmann::json& value, FieldReader& r) override;

private:
    engine::Color skinColor = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    std::string skinMesh;                // mesh asset name
    std::vector<std::string> materials;  // material asset names
};
