#pragma once
// Game time and real time. The app loop advances the clock once per frame; tests step it by hand.
// Time is kept in double internally so long runs do not drift; the game reads floats.

#include <cstdint>

namespace engine {

class Time {
public:
    static float deltaTime() { return static_cast<float>(s_.deltaTime); }
    static float unscaledDeltaTime() { return static_cast<float>(s_.unscaledDeltaTime); }
    static float time() { return static_cast<float>(s_.time); }
    static float unscaledTime() { return static_cast<float>(s_.realtime); }
    static float realtimeSinceStartup() { return static_cast<float>(s_.realtime); }
    static float timeScale() { return static_cast<float>(s_.timeScale); }
    static void setTimeScale(float scale) { s_.timeScale = scale < 0 ? 0 : scale; }
    static float fixedDeltaTime() { return static_cast<float>(s_.fixedDeltaTime); }
    static void setFixedDeltaTime(float dt) { s_.fixedDeltaTime = dt; }
    static int64_t frameCount() { return s_.frameCount; }
    // True inside FixedUpdate, where deltaTime reads the fixed step.
    static bool inFixedStep() { return s_.inFixedStep; }

    // Precise readings for the scheduler and tweens.
    static double timeD() { return s_.time; }
    static double realtimeD() { return s_.realtime; }
    static double deltaTimeD() { return s_.deltaTime; }
    static double unscaledDeltaTimeD() { return s_.unscaledDeltaTime; }

    // --- driven by the loop ---
    // Starts a new frame that lasted `realDt` seconds of real time.
    static void beginFrame(double realDt);
    // Fixed steps owed for this frame (scaled time); consumes them.
    static int takeFixedSteps(int maxSteps = 8);
    static void setInFixedStep(bool in);
    static void reset();  // back to the start of a run (tests)

private:
    struct State {
        double deltaTime = 0, unscaledDeltaTime = 0, time = 0, realtime = 0;
        double timeScale = 1, fixedDeltaTime = 0.02, fixedAccumulator = 0;
        double savedDelta = 0;
        int64_t frameCount = 0;
        bool inFixedStep = false;
    };
    static State s_;
};

}  // namespace engine
