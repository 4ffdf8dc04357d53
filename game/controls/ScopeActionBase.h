#pragma once
// One scope overlay (the scope picture, a dark surround, effects) animated in and out by its
// style. The manager calls, in this order of slots: Initialize, Open, Close, Shot, SetScopeScale.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"

namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

class ScopeActionBase : public engine::Behaviour {
public:
    bool isRunning = false;  // an open or close animation runs

    bool IsRunning() const { return isRunning; }
    virtual void Initialize() {}
    virtual void Open();
    virtual void Close();
    virtual void Shot() {}
    virtual void SetScopeScale(float) {}
    void CloseImmediate();

protected:
    static void Show(engine::ui::Image* image, bool shown);
    static engine::ui::RectTransform* Rect(engine::ui::Image* image);
    // Fades in game time or, with `real`, in the late update independent of the time scale.
    static void Fade(engine::ui::Image* image, float alpha, float duration, bool real = false);
    void Run(engine::Routine routine);
    engine::RoutineHandle running_;
};
