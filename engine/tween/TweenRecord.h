#pragma once
// The pooled state of one tween, shake, punch or sequence. Internal to engine/tween: the game
// goes through TweenHandle, Tween, Sequence and the shortcut functions.

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

namespace engine::detail {

inline constexpr uint32_t kNoTween = 0xffffffffu;

template <class T>
struct ValueTrack {
    std::function<T()> get;
    std::function<void(T)> set;
    T start{}, end{};
    // Incremental loops on a rotation: the start of pass `cachedPass`, so endless loops stay O(1).
    int cachedPass = 0;
    T cachedFrom{};
};

// Shakes and punches: a path of offsets from zero back to zero, applied on top of whatever the
// value is when they update.
struct OffsetTrack {
    bool rotation = false;  // offsets are Euler degrees applied after the rotation
    std::function<Vector3()> get;
    std::function<void(Vector3)> set;
    std::function<Quaternion()> getRotation;
    std::function<void(Quaternion)> setRotation;
    std::vector<Vector3> points;
    bool applied = false;
    Vector3 offset{0, 0, 0};
    // What was written last and the base under it: when nobody else wrote in between, the base
    // is restored bit for bit instead of subtracting the offset again.
    Vector3 base{0, 0, 0}, written{0, 0, 0};
    Quaternion baseRotation = Quat::Identity(), writtenRotation = Quat::Identity();
};

struct SequenceTrack {
    struct Child {
        uint32_t index;
        uint32_t generation;
        double at;      // start of its delay within the sequence
        double length;  // delay + all its passes
        bool completed = false;
    };
    struct Callback {
        double at;
        std::function<void()> fn;
        int firedPass = -1;
    };
    std::vector<Child> children;
    std::vector<Callback> callbacks;
    double length = 0;        // end of the last thing appended
    double lastAppended = 0;  // start of the last appended child, where Join puts the next one
    double position = 0;      // within one pass, after the last update
    int pass = 0;
};

using Track =
    std::variant<std::monostate, ValueTrack<float>, ValueTrack<Vector2>, ValueTrack<Vector3>,
                 ValueTrack<Vector4>, ValueTrack<Quaternion>, ValueTrack<Color>, OffsetTrack, SequenceTrack>;

struct TweenRecord {
    enum class State : uint8_t { Free, Alive, Dead };
    uint32_t generation = 1;
    State state = State::Free;
    bool playing = true;
    bool started = false;
    bool hasTarget = false;
    bool relative = false;
    bool from = false;
    bool snapping = false;
    bool independent = false;
    UpdateType updateType = UpdateType::Normal;
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    int loops = 1;
    float duration = 0;
    float delay = 0;
    double delayElapsed = 0;
    double position = 0;         // seconds played after the delay, all passes
    uint32_t parent = kNoTween;  // the sequence that drives it
    Ref<Object> target;
    std::function<void()> onComplete, onUpdate, onKill;
    Track track;
};

}  // namespace engine::detail
