#pragma once
// A float over time from authored keys, evaluated with cubic Hermite segments (the tangents are
// slopes in value per unit time). Before the first key and after the last the value holds (no
// looping). An infinite tangent on either side of a segment makes it a step: it keeps the left
// key's value until the right key.

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

class AnimationCurve {
public:
    // No keys: evaluates to 0 everywhere.
    AnimationCurve() = default;

    // Keys in any order; they are sorted by time, and keys sharing a time keep their order (the
    // value then jumps at that time to the last of them). Times and values must be finite and
    // tangents must not be NaN; otherwise nullopt, and error (if given) names the bad key.
    static std::optional<AnimationCurve> FromKeys(std::vector<Keyframe> keys, std::string* error = nullptr);
    // A straight line from (t0, v0) to (t1, v1); a single key when t0 == t1. Non-finite
    // arguments give an empty curve.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // A flat line at value from t0 to t1.
    static AnimationCurve Constant(float t0, float t1, float value);
    // Smooth start and stop (zero tangents at both ends).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    float Evaluate(float time) const;

    // Inserts keeping the keys sorted; gives its index, or -1 (and no change) when a key already
    // sits at that time or the key is not valid as for FromKeys.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
    // False (and no change) for an index out of range.
    bool RemoveKey(int index);

    const std::vector<Keyframe>& keys() const { return keys_; }
    // The number of keys (not the time span: see duration()).
    int length() const { return static_cast<int>(keys_.size()); }
    // Time from the first key to the last; 0 with fewer than two keys.
    float duration() const;

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
