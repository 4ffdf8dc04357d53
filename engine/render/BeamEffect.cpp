/*
 * Start gives the renderers their own materials, which must happen before the first tint. After
 * that LateUpdate lowers the alpha while fading and has Apply lay out the children and colour the
 * materials again each frame.
 */
#include "engine/render/BeamEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <memory>

namespace engine {

void BeamEffect::Start() {
    // Own copies of the materials, so fading one beam leaves the template's alone.
    for (Renderer* r : gameObject()->GetComponentsInChildren<Renderer>(true))
        for (std::shared_ptr<Material>& m : r->materials)
            if (m) m = std::make_shared<Material>(*m);
    if (fadeOnStart) FadeOut();
    Apply();
}

void BeamEffect::FadeOut() {
    if (!fading_) fading_ = true;
}

void BeamEffect::LateUpdate() {
    // With fadeTime 0.5 and frames of 0.25 s, alpha goes 1, 0.5, 0. A fadeTime of zero or less
    // ends the beam at once and avoids the division.
    if (fading_ && alpha_ > 0.0f)
        alpha_ = fadeTime > 0 ? std::max(0.0f, alpha_ - Time::deltaTime() / fadeTime) : 0.0f;
    Apply();
    if (fading_ && alpha_ <= 0.0f && destroyWhenFaded) Destroy(gameObject());
}

void BeamEffect::Apply() {
    Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        Transform* c = t->GetChild(i);
        // With length 30 a child sits at z 15, so a mesh one unit long and centred on its origin
        // spans 0 to 30.
        c->setLocalPosition({0, 0, length * 0.5f});
        c->setLocalScale({width, width, length});
    }
    Color c = color;
    c.a *= alpha_;
    for (Renderer* r : gameObject()->GetComponentsInChildren<Renderer>(true))
        for (const std::shared_ptr<Material>& m : r->materials)
            if (m) m->setColor(c);
}

}  // namespace engine
