#pragma once
// Shakes and punches of any Vector3 (or rotation) reached through a getter and a setter.
//
// Both are offsets: every update takes back the offset written last time and adds the new one to
// whatever the value is then, so other code moving the same value keeps its motion. At the end,
// when killed, and at the end of every frame (see TweenSystem) the offset comes off again, which
// returns the value to where it would be without them (bit for bit when nobody else wrote it).
//
// The path is a list of offsets from zero back to zero, walked linearly in eased time:
// - vibrato: points per second, so a shake has about vibrato * duration of them (at least 2,
//   at most kMaxShakePoints; more would change direction several times between two frames);
// - randomness (0..180 degrees): each shake point heads back across the rest position, turned
//   away from the straight opposite of the previous direction by up to this angle;
// - strength scales each axis; an axis of strength 0 does not move (a float strength shakes all
//   three); fadeOut shrinks the strength linearly to 0 over the path;
// - punch: out to `punch`, then back and forth with the returns scaled by elasticity (0..1),
//   shrinking linearly to 0;
// - snapping rounds each offset to whole units.
// Rotation offsets are Euler degrees applied after the current rotation (about local axes).

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/tween/TweenHandle.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

inline constexpr int kMaxShakePoints = 1000;

TweenHandle Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                  Vector3 strength, int vibrato = 10, float randomness = 90, bool snapping = false,
                  bool fadeOut = true);
TweenHandle Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
                  float duration, int vibrato = 10, float elasticity = 1, bool snapping = false);
TweenHandle ShakeRotation(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                          float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                          bool fadeOut = true);
TweenHandle PunchRotation(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                          Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);

// The paths themselves (first and last point zero).
std::vector<Vector3> MakeShakePath(float duration, Vector3 strength, int vibrato, float randomness,
                                   bool fadeOut);
std::vector<Vector3> MakePunchPath(Vector3 punch, float duration, int vibrato, float elasticity);

// Shake directions come from a generator of their own (seed 0 at start), so a run with a fixed
// seed repeats and shakes never shift the game's own random sequence.
void SetShakeSeed(uint32_t seed);

}  // namespace engine
