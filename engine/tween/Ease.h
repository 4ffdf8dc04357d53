#pragma once
// Penner easing curves. Each maps normalised time t in [0, 1] to progress; 0 and 1 map exactly
// to 0 and 1. Back and Elastic leave [0, 1] in between (overshoot), which tweens apply as is.

#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Used by every tween, shake and punch created without SetEase.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The overshoot of the Back curves (about 10% past the end).
inline constexpr float kBackOvershoot = 1.70158f;

// t is clamped to [0, 1] first.
float Evaluate(Ease ease, float t);

// By its enumerator name ("OutCubic"), exact case; nothing for an unknown name.
std::optional<Ease> ParseEase(std::string_view name);
std::string_view EaseName(Ease ease);

// Every easing, in declaration order (for content validation and tests).
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

}  // namespace engine
