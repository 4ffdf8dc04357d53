/*
 * Keeps one static clock that beginFrame advances, takeFixedSteps drains in fixed steps, and
 * setInFixedStep switches to the fixed delta and back.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

Time::State Time::s_{};

void Time::beginFrame(double realDt) {
    realDt = std::max(0.0, realDt);
    s_.unscaledDeltaTime = realDt;
    s_.deltaTime = realDt * s_.timeScale;
    s_.realtime += realDt;
    s_.time += s_.deltaTime;
    s_.fixedAccumulator += s_.deltaTime;
    ++s_.frameCount;
}

int Time::takeFixedSteps(int maxSteps) {
    // A tiny tolerance keeps 0.02 s steps aligned with frames whose times sum to exact multiples.
    constexpr double kEps = 1e-9;
    int steps = 0;
    // With 0.05 s accumulated and a 0.02 s step this takes 2 steps and keeps 0.01 s.
    while (s_.fixedAccumulator + kEps >= s_.fixedDeltaTime && steps < maxSteps) {
        s_.fixedAccumulator -= s_.fixedDeltaTime;
        ++steps;
    }
    // At the cap the backlog is cut to one step: 1 s after 8 steps leaves 0.84 s, clipped to 0.02
    // s.
    if (steps == maxSteps) s_.fixedAccumulator = std::min(s_.fixedAccumulator, s_.fixedDeltaTime);
    return steps;
}

void Time::setInFixedStep(bool in) {
    // A repeated true must not overwrite the saved frame delta.
    if (in && !s_.inFixedStep) {
        s_.savedDelta = s_.deltaTime;
        s_.deltaTime = s_.fixedDeltaTime;
    } else if (!in && s_.inFixedStep) {
        s_.deltaTime = s_.savedDelta;
    }
    s_.inFixedStep = in;
}

void Time::reset() { s_ = State{}; }

}  // namespace engine
