/*
 * Gives the shared lighting, fog and shadow-height values their defaults, and reset() restores
 * them. The literals stand in both places, so a changed default has to be edited twice.
 */
#include "engine/render/RenderSettings.h"

namespace engine {

Color RenderSettings::ambientLight{0.4f, 0.42f, 0.48f, 1.0f};
bool RenderSettings::fog = false;
Color RenderSettings::fogColor{0.8f, 0.87f, 0.95f, 1.0f};
float RenderSettings::fogStartDistance = 40.0f;
float RenderSettings::fogEndDistance = 200.0f;
float RenderSettings::shadowGroundHeight = 0.0f;

void RenderSettings::reset() {
    ambientLight = {0.4f, 0.42f, 0.48f, 1.0f};
    fog = false;
    fogColor = {0.8f, 0.87f, 0.95f, 1.0f};
    fogStartDistance = 40.0f;
    fogEndDistance = 200.0f;
    shadowGroundHeight = 0.0f;
}

}  // namespace engine
