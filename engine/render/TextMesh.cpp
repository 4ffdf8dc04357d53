/*
 * Rasterises a string and shows it on a quad through a MeshRenderer on the same object. Awake()
 * and setText() both end in Rebuild(), which reads the font, sizes and colour; a change to those
 * fields shows only at the next rebuild.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

namespace engine {

TextMesh::Rasteriser& TextMesh::rasteriser() {
    static Rasteriser r;
    return r;
}

void TextMesh::setText(std::string_view s) {
    // The same string is skipped once a mesh exists. Without one it is tried again, which helps
    // when the rasteriser was installed after Awake().
    if (s == text_ && (mesh_ || text_.empty())) return;
    text_.assign(s);
    Rebuild();
}

void TextMesh::Rebuild() {
    MeshRenderer* renderer = gameObject()->GetComponent<MeshRenderer>();
    if (!renderer) renderer = gameObject()->AddComponent<MeshRenderer>();
    std::shared_ptr<Texture> texture;
    if (!text_.empty() && rasteriser()) texture = rasteriser()(text_, font, fontSize);
    if (!texture || texture->width() <= 0 || texture->height() <= 0) {
        width_ = height_ = 0.0f;
        renderer->setEnabled(false);
        return;
    }
    // A texture 200 pixels wide at 0.01 units per pixel gives a quad 2 units wide.
    width_ = static_cast<float>(texture->width()) * characterSize;
    height_ = static_cast<float>(texture->height()) * characterSize;
    if (!mesh_) {
        mesh_ = std::make_shared<Mesh>("text");
        mesh_->normals.assign(4, Vector3{0, 0, -1});
        mesh_->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        mesh_->colors.assign(4, Color32(255, 255, 255, 255));
        // Clockwise on screen seen from -z: the front in this left-handed world.
        mesh_->indices = {0, 2, 1, 0, 3, 2};
    }
    const float x = width_ * 0.5f, y = height_ * 0.5f;
    mesh_->positions = {{-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0}};
    // The mesh is reused between rebuilds, so the new corner positions have to be announced.
    mesh_->markChanged();
    if (!material_) material_ = std::make_shared<Material>("Text", ShaderKind::Transparent);
    material_->setColor(color);
    material_->setMainTexture(std::move(texture));
    renderer->mesh = mesh_;
    renderer->materials = {material_};
    renderer->blobShadow = false;
    // Undoes the switch-off left by an earlier rebuild that had nothing to draw.
    renderer->setEnabled(true);
}

}  // namespace engine
