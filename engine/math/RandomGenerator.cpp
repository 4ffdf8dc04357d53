#include "engine/math/RandomGenerator.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
constexpr double kTwoPi = 6.283185307179586476925;

}  // namespace

void RandomGenerator::InitState(std::uint64_t seed, std::uint64_t stream) {
    state_.increment = (stream << 1u) | 1u;
    state_.state = 0;
    next();
    state_.state += seed;
    next();
}

std::uint32_t RandomGenerator::next() {
    const std::uint64_t old = state_.state;
    state_.state = old * kMultiplier + state_.increment;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotate = static_cast<std::uint32_t>(old >> 59u);
    return (xorShifted >> rotate) | (xorShifted << ((32u - rotate) & 31u));
}

void RandomGenerator::setState(const State& s) {
    state_ = s;
    state_.increment |= 1u;  // an even increment would shorten the period
}

float RandomGenerator::UnitFromBits(std::uint32_t bits) {
    // 24 bits fit a float exactly; dividing by 2^24 - 1 makes both 0 and 1 reachable.
    return static_cast<float>(bits >> 8) / 16777215.0f;
}

float RandomGenerator::RangeFromBits(std::uint32_t bits, float a, float b) {
    const float u = UnitFromBits(bits);
    // This form gives a at u == 0 and b at u == 1 exactly, where a + (b - a) * u may miss b.
    const float v = a * (1.0f - u) + b * u;
    return Mathf::Clamp(v, Mathf::Min(a, b), Mathf::Max(a, b));
}

int RandomGenerator::RangeFromBits(std::uint32_t bits, int min, int max) {
    if (min == max) return min;
    const bool mirrored = min > max;
    const std::int64_t lo = mirrored ? std::int64_t{max} + 1 : min;
    const std::uint64_t span =
        static_cast<std::uint64_t>(mirrored ? std::int64_t{min} - max : std::int64_t{max} - min);
    // One draw scaled by multiplication: a fixed draw count matters more here than the bias of at
    // most span / 2^32 that rejection would remove.
    const std::uint64_t offset = (static_cast<std::uint64_t>(bits) * span) >> 32;
    return static_cast<int>(lo + static_cast<std::int64_t>(offset));
}

Vector2 RandomGenerator::insideUnitCircle() {
    const double radius = std::sqrt(static_cast<double>(value()));
    const double angle = UnitOpen() * kTwoPi;
    return {static_cast<float>(radius * std::cos(angle)), static_cast<float>(radius * std::sin(angle))};
}

Vector3 RandomGenerator::onUnitSphere() {
    // Uniform z with a uniform angle around it covers the sphere evenly (Archimedes).
    const double z = 2.0 * value() - 1.0;
    const double angle = UnitOpen() * kTwoPi;
    const double ring = std::sqrt(std::fmax(0.0, 1.0 - z * z));
    return Vec3::Normalized(Vector3(static_cast<float>(ring * std::cos(angle)),
                                    static_cast<float>(ring * std::sin(angle)), static_cast<float>(z)));
}

Vector3 RandomGenerator::insideUnitSphere() {
    const Vector3 direction = onUnitSphere();
    // Volume grows with r^3, so the radius is the cube root of a uniform draw.
    const float radius = static_cast<float>(std::cbrt(static_cast<double>(value())));
    Vector3 p = direction * radius;
    // Rounding may leave a point a hair outside; the promise is magnitude <= 1.
    while (Vec3::SqrMagnitude(p) > 1.0f) p *= 0.99999994f;
    return p;
}

Quaternion RandomGenerator::rotation() {
    // Shoemake's uniform rotation from three uniform numbers.
    const double u1 = value();
    const double a2 = UnitOpen() * kTwoPi;
    const double a3 = UnitOpen() * kTwoPi;
    const double s1 = std::sqrt(1.0 - u1);
    const double s2 = std::sqrt(u1);
    return Quat::Normalize(
        Quaternion(static_cast<float>(s2 * std::cos(a3)), static_cast<float>(s1 * std::sin(a2)),
                   static_cast<float>(s1 * std::cos(a2)), static_cast<float>(s2 * std::sin(a3))));
}

}  // namespace engine
