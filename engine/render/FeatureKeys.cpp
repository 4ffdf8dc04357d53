/*
 * Flips image filters on the main camera, and the outlines, when their keys go down; an empty key
 * name turns that switch off.
 */
#include "engine/render/FeatureKeys.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFilters.h"
#include "engine/render/Outline.h"

namespace engine {

namespace {
// Does nothing when there is no main camera or it lacks the filter.
template <class Filter>
void ToggleOnMainCamera() {
    Camera* cam = Camera::main();
    if (!cam) return;
    if (auto* f = cam->gameObject()->GetComponent<Filter>()) f->setEnabled(!f->enabled());
}
}  // namespace

void FeatureKeys::Update() {
    if (!comicFlashKey.empty() && Input::GetKeyDown(comicFlashKey)) ToggleOnMainCamera<ComicFlashFilter>();
    if (!radialBlurKey.empty() && Input::GetKeyDown(radialBlurKey))
        ToggleOnMainCamera<FastRadialBlurFilter>();
    if (!rainbowKey.empty() && Input::GetKeyDown(rainbowKey)) ToggleOnMainCamera<RainbowVisionFilter>();
    // Outlines flip one by one, so a mix of on and off comes out inverted, not uniform.
    if (!outlineKey.empty() && Input::GetKeyDown(outlineKey))
        for (Outline* o : FindObjectsOfType<Outline>(true)) o->setEnabled(!o->enabled());
}

}  // namespace engine
