#pragma once
// The scene-loading object. Until the loading transition exists it loads the scene at once.

#include "engine/core/Component.h"

#include <string>

class SceneSyncer : public engine::Behaviour {
public:
    std::string lastRequested;  // the scene last asked for
    void LoadScene(const std::string& scene);
};
