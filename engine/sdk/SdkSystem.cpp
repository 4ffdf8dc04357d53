#include "engine/sdk/SdkSystem.h"

#include "engine/core/Time.h"
#include "engine/sdk/SdkThread.h"

namespace engine::sdk {

void SdkSystem::onInput() {
    SdkThread::AdvanceClock(Time::realtimeD());
    SdkThread::RunMainThreadActions();
}

// The SDK clock follows the world's, which starts again from 0.
void SdkSystem::onReset() { SdkThread::Shutdown(); }

}  // namespace engine::sdk
