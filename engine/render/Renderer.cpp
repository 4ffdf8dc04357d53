/*
 * Looks up and replaces materials by slot, using the fallback material for an empty list or a null
 * entry.
 */
#include "engine/render/Renderer.h"

namespace engine {

void Renderer::setMaterial(std::shared_ptr<Material> m) {
    if (materials.empty())
        materials.push_back(std::move(m));
    else
        materials[0] = std::move(m);
}

std::shared_ptr<Material> Renderer::materialFor(size_t slot) const {
    if (materials.empty()) return Material::Fallback();
    // With two materials, slot 5 uses index 1. The empty check above keeps size() - 1 from
    // wrapping.
    const auto& m = materials[std::min(slot, materials.size() - 1)];
    return m ? m : Material::Fallback();
}

}  // namespace engine
