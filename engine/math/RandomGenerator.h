#pragma once
// The game's pseudo-random generator: PCG32 (O'Neill's XSH-RR output on a 64-bit LCG), written
// out here so a seed gives the same numbers on every machine and library version.
//
// Draws consumed per call (the order of calls fixes every later number):
//   next, value, Range(float), Range(int) .... 1
//   insideUnitCircle, onUnitSphere ........... 2
//   insideUnitSphere, rotation ............... 3
// The mapping from raw 32-bit draws to results is public so its extremes can be checked.

#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class RandomGenerator {
public:
    explicit RandomGenerator(std::uint32_t seed = 0) { InitState(seed); }

    // The default stream; the same seed always gives the same sequence.
    void InitState(std::uint32_t seed) { InitState(seed, kDefaultStream); }
    // PCG32's own seeding (pcg32_srandom): any stream number selects an independent sequence.
    void InitState(std::uint64_t seed, std::uint64_t stream);
    std::uint32_t next();

    // Uniform in [0, 1], both ends included.
    float value() { return UnitFromBits(next()); }
    // Uniform in [min(a, b), max(a, b)], both ends reachable.
    float Range(float a, float b) { return RangeFromBits(next(), a, b); }
    // Uniform in [min, max) with max excluded; Range(a, a) == a; min > max gives (max, min].
    int Range(int min, int max) { return RangeFromBits(next(), min, max); }

    Vector2 insideUnitCircle();
    Vector3 onUnitSphere();
    // Uniform in the ball's volume, magnitude <= 1.
    Vector3 insideUnitSphere();
    // Uniform over all rotations.
    Quaternion rotation();

    static float UnitFromBits(std::uint32_t bits);
    static float RangeFromBits(std::uint32_t bits, float a, float b);
    static int RangeFromBits(std::uint32_t bits, int min, int max);

    // The whole state, to save and restore a sequence.
    struct State {
        std::uint64_t state = 0;
        std::uint64_t increment = 0;
        friend bool operator==(const State&, const State&) = default;
    };
    State state() const { return state_; }
    void setState(const State& s);

private:
    static constexpr std::uint64_t kDefaultStream = 54;

    // Uniform in [0, 1) with 32 bits: the angle draws, where 1 would repeat 0.
    float UnitOpen() { return static_cast<float>(next() * (1.0 / 4294967296.0)); }

    State state_;
};

}  // namespace engine
