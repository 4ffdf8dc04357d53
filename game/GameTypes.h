#pragma once
// Everything a stage scene needs registered before it loads: the engine's scene types and frame
// systems that headless play uses (tweens, physics, animation), then each game folder's
// components. Safe to call more than once. The executable adds the devices on top (window,
// audio, UI drawing, services).

void RegisterGameTypes();
