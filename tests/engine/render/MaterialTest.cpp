/*
 * Exercises materials as values, as parsed files and as slots of a renderer. Properties are
 * reached both by name and through built-in accessors, and copies must not write back to their
 * source. Parsing either yields a complete material or throws, whereas a lookup during play falls
 * back to a magenta material and logs the failure.
 */
#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(MaterialTest, ACopyKeepsTheNameAndEveryPropertyAndIsIndependent) {
    Material skin("Soldier_Skin", ShaderKind::LitColor);
    skin.setColor(Color(0.8f, 0.6f, 0.5f));
    skin.SetFloat("_Glossiness", 0.25f);
    skin.SetColor("_EmissionColor", Color::red());
    skin.SetVector("_Tiling", {2, 3, 0, 0});
    Material copy(skin);
    EXPECT_EQ(copy.name(), "Soldier_Skin");
    EXPECT_NE(copy.name().find("Skin"), std::string::npos);
    EXPECT_EQ(copy.color(), skin.color());
    EXPECT_EQ(copy.GetFloat("_Glossiness"), 0.25f);
    EXPECT_EQ(copy.GetColor("_EmissionColor"), Color::red());
    EXPECT_EQ(copy.GetVector("_Tiling"), Vector4(2, 3, 0, 0));
    // Changing the copy after the comparisons shows that the two do not share colour storage.
    copy.setColor(Color::blue());
    EXPECT_EQ(skin.color(), Color(0.8f, 0.6f, 0.5f));
}

// Shader and properties are taken over from the source, but the name stays, so code that finds
// materials by name still recognises the target.
TEST(MaterialTest, CopyPropertiesKeepsTheTargetsName) {
    Material dead("Dead", ShaderKind::Unlit);
    dead.SetFloat("_Cutoff", 0.5f);
    Material target("Enemy_Green");
    target.CopyPropertiesFromMaterial(dead);
    EXPECT_EQ(target.name(), "Enemy_Green");
    EXPECT_EQ(target.shader(), ShaderKind::Unlit);
    EXPECT_EQ(target.GetFloat("_Cutoff"), 0.5f);
}

TEST(MaterialTest, NamedPropertiesAndTheBuiltInOnes) {
    Material m;
    EXPECT_TRUE(m.HasProperty("_MainTex"));
    EXPECT_TRUE(m.HasProperty("_Color"));
    EXPECT_FALSE(m.HasProperty("_Glow"));
    m.SetFloat("_Glow", 1.0f);
    EXPECT_TRUE(m.HasProperty("_Glow"));
    // The name "_Color" reaches the same value as color(), so the two must not drift apart.
    m.SetColor("_Color", Color::green());
    EXPECT_EQ(m.color(), Color::green());
}

// The name comes from the third argument, not from the file name. The last two hex digits are the
// alpha: 80 is 128, so alpha is 128 / 255, about 0.502.
TEST(MaterialTest, FileSetsShaderColourAndProperties) {
    auto m = Material::FromJson(R"({"shader": "Additive", "color": "#FF000080", "floats": {"_Speed": 2}})",
                                "t.material.json", "spark");
    EXPECT_EQ(m->name(), "spark");
    EXPECT_EQ(m->shader(), ShaderKind::Additive);
    EXPECT_TRUE(m->transparent());
    EXPECT_EQ(m->color().r, 1.0f);
    EXPECT_NEAR(m->color().a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(m->GetFloat("_Speed"), 2.0f);
}

TEST(MaterialTest, BrokenFilesAreContentErrors) {
    // In order: an unknown shader, a colour with two components, a misspelt key, a textured shader
    // with no texture named, a texture that does not exist and cut-off JSON. The misspelt key
    // shows that unknown keys are refused rather than ignored.
    const char* bad[] = {R"({"shader": "Glass"})",
                         R"({"color": [1, 2]})",
                         R"({"colour": [1, 1, 1]})",
                         R"({"shader": "LitTexture"})",
                         R"({"mainTexture": "no/such/texture"})",
                         "[1"};
    for (const char* text : bad)
        EXPECT_THROW(Material::FromJson(text, "t.material.json", "x"), ContentError) << text;
}

TEST(MaterialTest, MissingMaterialInPlayIsMagentaWithOneLoggedError) {
    LogCapture log;
    // Looking the same name up twice must add a single log line, so a material requested
    // repeatedly does not flood the log.
    auto a = Material::FindOrFallback("missing_for_fallback_test");
    auto b = Material::FindOrFallback("missing_for_fallback_test");
    EXPECT_EQ(a, Material::Fallback());
    EXPECT_EQ(b->color(), Color::magenta());
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("missing_for_fallback_test"));
}

TEST(MaterialTest, SkinTintOnCopiesReachesOnlyTheSkinSlotsAndLeavesTheSharedAssets) {
    // What a skin tint does: copy each slot's material, tint the copies named "...Skin...".
    auto skin = Material::FromJson(R"({"color": [1, 1, 1]})", "s.material.json", "Soldier_Skin");
    auto cloth = Material::FromJson(R"({"color": [0, 0.5, 0]})", "c.material.json", "Soldier_Uniform");
    MeshRenderer r;
    r.materials = {cloth, skin, cloth};
    std::vector<std::shared_ptr<Material>> copies;
    for (const auto& m : r.materials) {
        // Each slot gets its own copy, even slots 0 and 2, which share one cloth material. Tinting
        // the shared pointer instead would recolour every user of that asset.
        copies.push_back(std::make_shared<Material>(*m));
        if (copies.back()->name().find("Skin") != std::string::npos)
            copies.back()->setColor(Color(0.6f, 0.4f, 0.3f));
    }
    r.materials = copies;
    EXPECT_EQ(r.materialFor(0)->name(), "Soldier_Uniform");
    EXPECT_EQ(r.materialFor(1)->color(), Color(0.6f, 0.4f, 0.3f));
    EXPECT_EQ(r.materialFor(2)->color(), Color(0, 0.5f, 0));
    EXPECT_EQ(r.materialFor(7), r.materials.back()) << "slots past the array use the last material";
    EXPECT_EQ(skin->color(), Color(1, 1, 1)) << "the shared asset is untouched";
}

}  // namespace
}  // namespace engine
