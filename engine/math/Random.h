#pragma once
// The game's one random source (seeded from --seed): static calls on a single global
// RandomGenerator, so every draw anywhere in the game advances the same sequence. See
// RandomGenerator.h for the number of draws each call consumes. Not thread-safe: draw from the
// main thread only.

#include <cstdint>

#include "engine/math/RandomGenerator.h"

namespace engine {

class Random {
public:
    Random() = delete;

    static void InitState(std::uint32_t seed) { generator().InitState(seed); }
    static RandomGenerator::State state() { return generator().state(); }
    static void setState(const RandomGenerator::State& s) { generator().setState(s); }

    static float value() { return generator().value(); }
    static float Range(float a, float b) { return generator().Range(a, b); }
    static int Range(int min, int max) { return generator().Range(min, max); }
    static Vector2 insideUnitCircle() { return generator().insideUnitCircle(); }
    static Vector3 insideUnitSphere() { return generator().insideUnitSphere(); }
    static Vector3 onUnitSphere() { return generator().onUnitSphere(); }
    static Quaternion rotation() { return generator().rotation(); }

    // The global instance (seed 0 until InitState is called).
    static RandomGenerator& generator();
};

}  // namespace engine
