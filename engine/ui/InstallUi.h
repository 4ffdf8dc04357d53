#pragma once
// Everything the app needs for the UI: the component types for scene files and a run hook that
// puts the UI system after the run's input and gesture systems (so it reads this frame's
// touches) and builds a draw list only when there is a window to draw it in.

namespace engine::ui {

void InstallUi();

}  // namespace engine::ui
