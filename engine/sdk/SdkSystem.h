#pragma once
// The SDK stand-ins' part of the frame: at its start the SDK clock takes the frame's real time
// (releasing the SDK tasks now due) and the SDK's main-thread executor runs what was posted.

#include "engine/core/World.h"

namespace engine::sdk {

class SdkSystem final : public FrameSystem {
public:
    void onInput() override;
    void onReset() override;
};

}  // namespace engine::sdk
