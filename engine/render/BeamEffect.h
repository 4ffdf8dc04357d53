#pragma once
// A straight beam of light from the object's position along its forward axis: the renderers of
// its children are stretched to `length` and tinted with `color`. FadeOut() fades it to nothing
// over `fadeTime`; asking again while it fades changes nothing, so a caller may repeat the request
// every frame. Runs headless (it only moves transforms and tints materials).

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

class BeamEffect : public Behaviour {
public:
    float length = 30.0f;  // units along +z
    float width = 0.05f;
    Color color{1.0f, 0.2f, 0.2f, 0.8f};
    float fadeTime = 0.3f;          // s
    bool fadeOnStart = false;       // a flash: fades from its first frame (tracers)
    bool destroyWhenFaded = false;  // the object goes once the beam is gone

    void Start() override;
    void LateUpdate() override;

    void FadeOut();
    bool fading() const { return fading_; }
    float alpha() const { return alpha_; }  // 1 lit, 0 gone

private:
    void Apply();
    bool fading_ = false;
    float alpha_ = 1.0f;
};

}  // namespace engine
