#pragma once
// Hooks the renderer into the app loop: the SDL window backend for every run without
// --headless, and the screenshot taker behind --screenshot. Headless runs still never touch GL:
// the backend is only built when a window is asked for. It also gives the gesture recogniser
// its scene-object picker (PickSceneObject), which works headless.

namespace engine {

void InstallRenderer();

}  // namespace engine
