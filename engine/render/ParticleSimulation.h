#pragma once
// Steps every live particle system once a frame after LateUpdate, with the frame's game time.
// Installed by RegisterRenderTypes, so headless runs simulate too.

#include "engine/core/World.h"

namespace engine {

class ParticleSimulation final : public FrameSystem {
public:
    static ParticleSimulation& instance();
    static void install();
    void onAfterLateUpdate() override;
};

}  // namespace engine
