/*
 * Copies a light's ambient and fog values into the global RenderSettings on enable, and finds the
 * first enabled light.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderSettings.h"

namespace engine {

void Light::OnEnable() {
    // The light enabled last wins.
    RenderSettings::ambientLight = ambientColor;
    RenderSettings::fog = fog;
    RenderSettings::fogColor = fogColor;
    RenderSettings::fogStartDistance = fogStart;
    RenderSettings::fogEndDistance = fogEnd;
}

Light* Light::active() {
    for (Light* l : FindObjectsOfType<Light>())
        if (l->enabled()) return l;
    return nullptr;
}

}  // namespace engine
