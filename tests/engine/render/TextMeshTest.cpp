/*
 * Checks that a text component has its string drawn into an image and shows that image on a quad
 * of matching size. The tests install a fake rasteriser with a fixed size per character, so the
 * expected quad follows from the string length alone. The rasteriser is shared by all TextMesh
 * objects, so the fixture removes it after each test.
 */
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class TextMeshTest : public test::WorldTest {
protected:
    // The installed lambda captures this fixture, so it has to go before the fixture does; a later
    // call would write through a dangling pointer.
    void TearDown() override {
        TextMesh::rasteriser() = nullptr;
        WorldTest::TearDown();
    }
    // Ten pixels wide per character, twenty high; records what it was asked to draw.
    void InstallRasteriser() {
        TextMesh::rasteriser() = [this](const std::string& text, const std::string&, int pixelSize) {
            asked = text;
            askedSize = pixelSize;
            const int w = static_cast<int>(text.size()) * 10;
            return std::make_shared<Texture>("t", w, 20,
                                             std::vector<uint8_t>(static_cast<size_t>(w) * 20 * 4, 255));
        };
    }
    std::string asked;
    int askedSize = 0;
};

TEST_F(TextMeshTest, DrawsItsTextOnAQuadSizedByTheImage) {
    InstallRasteriser();
    GameObject* g = GameObject::Create("Label");
    auto* text = g->AddComponent<TextMesh>();
    text->characterSize = 0.05f;
    text->fontSize = 48;
    text->setText("120");
    auto* renderer = g->GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer) << "the text brings its own renderer";
    EXPECT_TRUE(renderer->enabled());
    EXPECT_EQ(asked, "120");
    EXPECT_EQ(askedSize, 48);
    // Three characters make an image 30 pixels wide and 20 high; at 0.05 per pixel that is 1.5 by
    // 1.0.
    EXPECT_FLOAT_EQ(text->width(), 1.5f);
    EXPECT_FLOAT_EQ(text->height(), 1.0f);
    ASSERT_TRUE(renderer->mesh);
    EXPECT_EQ(renderer->mesh->validate(), "");
    EXPECT_FLOAT_EQ(renderer->mesh->bounds().size().x, 1.5f);
    ASSERT_TRUE(renderer->material());
    EXPECT_TRUE(renderer->material()->transparent());
    EXPECT_TRUE(renderer->material()->mainTexture());

    text->setText("5");  // a shorter value narrows the same quad
    EXPECT_FLOAT_EQ(text->width(), 0.5f);
    EXPECT_FLOAT_EQ(renderer->mesh->bounds().size().x, 0.5f);
    // An empty string gives no image to show, so the renderer is switched off and the width drops
    // to zero.
    text->setText("");
    EXPECT_FALSE(renderer->enabled());
    EXPECT_EQ(text->width(), 0.0f);
}

TEST_F(TextMeshTest, WithoutFontsItKeepsTheStringAndDrawsNothing) {
    GameObject* g = GameObject::Create("Label");
    auto* text = g->AddComponent<TextMesh>();
    // No rasteriser is installed here, as the fixture leaves that to each test.
    text->setText("50");
    EXPECT_EQ(text->text(), "50");
    EXPECT_FALSE(g->GetComponent<MeshRenderer>()->enabled());
}

}  // namespace
}  // namespace engine
