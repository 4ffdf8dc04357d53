#pragma once
// Keys that switch the image filters on the main camera and every outline, so a demo (or an
// input script) can show each effect on and off.

#include "engine/core/Component.h"

#include <string>

namespace engine {

class FeatureKeys : public Behaviour {
public:
    std::string comicFlashKey = "1";
    std::string radialBlurKey = "2";
    std::string rainbowKey = "3";
    std::string outlineKey = "4";

    void Update() override;
};

}  // namespace engine
