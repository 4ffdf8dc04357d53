#pragma once
// A text standing in the world: its string drawn on a quad centred on the object and facing -z
// (like Primitives::Quad), through a MeshRenderer on the same object (added when missing).
// The quad is `characterSize` world units per pixel of the rasterised text, so the line height
// is about fontSize x characterSize. Fonts belong to the UI, so the app installs the rasteriser;
// without one (or with an empty text) the renderer is switched off and only the string is kept.

#include "engine/core/Component.h"
#include "engine/math/Color.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Material;
class Mesh;
class MeshRenderer;
class Texture;

class TextMesh final : public Behaviour {
public:
    // White on transparent, rows top to bottom; null when the text cannot be drawn.
    using Rasteriser = std::function<std::shared_ptr<Texture>(const std::string& text,
                                                              const std::string& font, int pixelSize)>;
    static Rasteriser& rasteriser();

    std::string text_;
    std::string font;             // family; empty: chosen per script
    int fontSize = 64;            // pixels rasterised
    float characterSize = 0.01f;  // world units per pixel
    Color color = Color::white();

    const std::string& text() const { return text_; }
    void setText(std::string_view s);

    void Awake() override { Rebuild(); }

    // World size of the quad drawn now (0 x 0 when nothing is drawn).
    float width() const { return width_; }
    float height() const { return height_; }

private:
    void Rebuild();

    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<Material> material_;
    float width_ = 0.0f, height_ = 0.0f;
};

}  // namespace engine
