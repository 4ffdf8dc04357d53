#pragma once
// The scene's one directional light, shining along its transform's +z. It also carries the
// scene's ambient colour and fog so a scene file sets them in one place; enabling it applies them.

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

class Light : public Behaviour {
public:
    Color color = Color::white();
    float intensity = 1.0f;
    Color ambientColor{0.4f, 0.42f, 0.48f, 1.0f};
    bool fog = false;
    Color fogColor{0.8f, 0.87f, 0.95f, 1.0f};
    float fogStart = 40.0f;  // metres from the camera
    float fogEnd = 200.0f;

    void OnEnable() override;
    // The first enabled light of the loaded scenes; null when none.
    static Light* active();
};

}  // namespace engine
