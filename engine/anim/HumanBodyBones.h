#pragma once
// The humanoid bones the game addresses by role, and the conventional rig bone name of each.

#include <optional>
#include <string_view>

namespace engine {

enum class HumanBodyBones {
    Hips,
    LeftUpperLeg,
    RightUpperLeg,
    LeftLowerLeg,
    RightLowerLeg,
    LeftFoot,
    RightFoot,
    Spine,
    Chest,
    UpperChest,
    Neck,
    Head,
    LeftShoulder,
    RightShoulder,
    LeftUpperArm,
    RightUpperArm,
    LeftLowerArm,
    RightLowerArm,
    LeftHand,
    RightHand,
    LeftToes,
    RightToes,
    LastBone,
};

inline constexpr int kHumanBoneCount = static_cast<int>(HumanBodyBones::LastBone);

// "hips", "spine_01" (Spine), "spine_02" (Chest), "spine_03" (UpperChest), "thigh_l", ...
// Empty for LastBone.
std::string_view HumanBoneName(HumanBodyBones bone);
std::optional<HumanBodyBones> HumanBoneFromName(std::string_view boneName);

}  // namespace engine
