/*
 * Builds curves from keyframes and evaluates them. The factories and AddKey keep keys_ sorted by
 * time with finite times and values, and Evaluate relies on that order for its binary search.
 * FromKeys is the one way in for keys that share a time, since AddKey refuses a second key at a
 * time already taken.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Infinite tangents pass because Evaluate reads them as steps. A NaN time would break the ordering
// that sorting and searching need.
bool ValidKey(const Keyframe& k) {
    return std::isfinite(k.time) && std::isfinite(k.value) && !std::isnan(k.inTangent) &&
           !std::isnan(k.outTangent);
}

bool EarlierTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

}  // namespace

std::optional<AnimationCurve> AnimationCurve::FromKeys(std::vector<Keyframe> keys, std::string* error) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!ValidKey(keys[i])) {
            if (error) {
                *error = "animation curve key " + std::to_string(i) +
                         ": time and value must be finite and tangents not NaN";
            }
            return std::nullopt;
        }
    }
    // An unstable sort could swap keys with equal times and so change which value the curve jumps
    // to.
    std::stable_sort(keys.begin(), keys.end(), EarlierTime);
    AnimationCurve curve;
    curve.keys_ = std::move(keys);
    return curve;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    AnimationCurve curve;
    if (!std::isfinite(t0) || !std::isfinite(v0) || !std::isfinite(t1) || !std::isfinite(v1)) {
        return curve;
    }
    // A zero time span would make the slope a division by zero, so only the first value is kept.
    if (t0 == t1) {
        curve.keys_.push_back({t0, v0, 0.0f, 0.0f});
        return curve;
    }
    const float slope = (v1 - v0) / (t1 - t0);
    // Both tangents on both keys, so the line holds whichever way round the times are given.
    curve.AddKey({t0, v0, slope, slope});
    curve.AddKey({t1, v1, slope, slope});
    return curve;
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return Linear(t0, value, t1, value);
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    AnimationCurve curve = Linear(t0, v0, t1, v1);
    // Only tangents change, so the keys stay sorted. Easing from 0 to 1 gives 0.15625 a quarter of
    // the way and 0.5 halfway.
    for (Keyframe& k : curve.keys_) k.inTangent = k.outTangent = 0.0f;
    return curve;
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // NaN would fail both range checks below and leave upper_bound at end(), which must not be
    // dereferenced.
    if (std::isnan(time)) return keys_.front().value;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // First key strictly after time; the segment [left, right] then has a positive span even
    // when several keys share a time.
    const auto right = std::upper_bound(keys_.begin(), keys_.end(), time,
                                        [](float t, const Keyframe& k) { return t < k.time; });
    // The range checks above put time strictly between the first and last keys, so right has a key
    // before it and is not end().
    const Keyframe& k1 = *right;
    const Keyframe& k0 = *(right - 1);
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;

    const float span = k1.time - k0.time;
    const float s = (time - k0.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are per unit of time while s runs from 0 to 1, hence the factor span. Keys (0, 0)
    // and (2, 4) with tangents of 2, at time 1: 0 + 0.125 * 2 * 2 + 0.5 * 4 - 0.125 * 2 * 2 = 2.
    return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

int AnimationCurve::AddKey(const Keyframe& key) {
    if (!ValidKey(key)) return -1;
    // This finds the first key not earlier than the new one, so a key at the same time can only be
    // here.
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key, EarlierTime);
    if (at != keys_.end() && at->time == key.time) return -1;
    const auto index = at - keys_.begin();  // before insert, which may reallocate
    keys_.insert(at, key);
    return static_cast<int>(index);
}

bool AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return false;
    keys_.erase(keys_.begin() + index);
    return true;
}

float AnimationCurve::duration() const {
    if (keys_.size() < 2) return 0.0f;
    return keys_.back().time - keys_.front().time;
}

}  // namespace engine
