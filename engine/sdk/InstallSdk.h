#pragma once
// Hooks the SDK stand-ins into the app's runs: the SDK clock and main-thread executor run at the
// start of every frame; the ad behaviour comes from assets/config/settings.json
// ("adSimulation", e.g. "fill=1,latency=0.5") with `--ads` on top, and the run's seed; the UI
// presenter shows the ads (closing them by itself after the countdown in headless runs unless
// autoclose says otherwise); the analytics file opens in the data folder. At the end of the run
// the SDK thread finishes what is due, the file is closed and every pending SDK task dropped.
// Call once at start-up, before Application::main.

#include "engine/platform/AppOptions.h"
#include "engine/sdk/SdkSystem.h"

namespace engine::sdk {

void InstallSdk();

// `--ads K=V,...`, checked with the rest of the command line.
AppFlag AdsFlag();

// The seconds an unattended headless ad waits after its countdown before closing itself.
constexpr double kHeadlessAutoclose = 1.0;

}  // namespace engine::sdk
