/*
 * Resolves which renderers an outline covers; a list holding only dead references yields none, not
 * the whole subtree.
 */
#include "engine/render/Outline.h"

#include "engine/core/GameObject.h"

namespace engine {

std::vector<Renderer*> Outline::targets() const {
    std::vector<Renderer*> out;
    if (renderers.empty()) return gameObject()->GetComponentsInChildren<Renderer>();
    for (const auto& r : renderers)
        if (r) out.push_back(r.get());
    return out;
}

}  // namespace engine
