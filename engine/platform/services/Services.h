#pragma once
// Installs the libcurl transport for Http and hooks the services into the app's runs: --safe-area
// simulates its insets for the run, a windowed run opens SDL's controller subsystem so Vibration
// has something to rumble, and the end of a run waits for HTTP requests still under way (each
// ends within its time-out). Call once at start-up, before Application::main.

namespace engine {

void InstallServices();

}  // namespace engine
