#pragma once
// Small enumerations shared by tweens, sequences and their handles.

#include <cstdint>

namespace engine {

// How a tween repeats: from the start, back and forth, or moving on by its whole change.
enum class LoopType : uint8_t { Restart, Yoyo, Incremental };

// Which phase of the frame steps the tween (see TweenSystem).
enum class UpdateType : uint8_t { Normal, Late, Fixed };

// SetLoops(kInfiniteLoops, ...) repeats until killed.
inline constexpr int kInfiniteLoops = -1;

}  // namespace engine
