/*
 * Translates between humanoid roles and rig bone names, both ways through one table.
 */
#include "engine/anim/HumanBodyBones.h"

#include <array>

namespace engine {

namespace {

// Indexed by the enum's integer value, so the order must match HumanBodyBones exactly. An
// initializer that is too short still compiles and leaves empty names at the end.
constexpr std::array<std::string_view, kHumanBoneCount> kNames = {
    "hips",       "thigh_l",    "thigh_r", "calf_l", "calf_r",     "foot_l",     "foot_r",     "spine_01",
    "spine_02",   "spine_03",   "neck",    "head",   "clavicle_l", "clavicle_r", "upperarm_l", "upperarm_r",
    "lowerarm_l", "lowerarm_r", "hand_l",  "hand_r", "ball_l",     "ball_r",
};

}  // namespace

std::string_view HumanBoneName(HumanBodyBones bone) {
    int i = static_cast<int>(bone);
    return i >= 0 && i < kHumanBoneCount ? kNames[static_cast<size_t>(i)] : std::string_view{};
}

std::optional<HumanBodyBones> HumanBoneFromName(std::string_view boneName) {
    for (int i = 0; i < kHumanBoneCount; ++i)
        if (kNames[static_cast<size_t>(i)] == boneName) return static_cast<HumanBodyBones>(i);
    return std::nullopt;
}

}  // namespace engine
