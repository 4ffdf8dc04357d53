#pragma once
// The scope view: active while the controller is in sniper mode. It steps through the weapon's
// zoom levels, narrows the field of view, moves the camera to the stage's zoom point on the first
// step and back on leaving, opens and closes the scope overlay, plays the zoom sounds and lets
// swipes aim.

#include "engine/routine/Routine.h"
#include "game/controls/GameControlView.h"

class GameControlZoom : public GameControlView {
public:
    int zoomIndex = -1;  // -1: not zoomed

    int ZoomIndex() const { return zoomIndex; }
    // The next step, or -1 when the next click leaves the scope.
    int GetNextZoomIndex() const;
    // The new step, or -1 when it stepped past the last one and left the scope.
    int ZoomIn();
    void ZoomOut(bool immediate);

    void Update() override;
    void OnSwipeAction(const engine::Gesture& gesture) override;

private:
    engine::Routine RunControlZoom(bool zoom, float time);
    engine::RoutineHandle move_;
};
