#pragma once
// Plays an InputScript into an InputFeed, in the input phase. Register it before the
// InputSystem it feeds so an event fires in the frame the script names.
//
// Frame 0 is the first frame this system runs; a "time" event fires in the first frame whose
// real time since that frame is at least its time. A tap (and a key "press") is down at its frame
// and up the next one; a drag or pinch over N frames touches down at its frame, moves in each of
// the N frames after, reaching its end in the last, and lifts in the frame after that.

#include "engine/core/World.h"
#include "engine/input/InputFeed.h"
#include "engine/platform/InputScript.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

class ScriptedInput final : public FrameSystem {
public:
    ScriptedInput(InputScript script, InputFeed& feed);

    void onInput() override;
    void onReset() override;  // back to the start of the script

    // Every event fired and everything it expanded into fed.
    bool finished() const;
    // Frames played so far.
    int64_t framesPlayed() const { return frame_; }

private:
    struct Action {
        enum class Kind {
            Down,
            Move,
            Up,
            KeyDown,
            KeyUp,
            MouseDown,
            MouseUp,
            MouseMove,
            PadDown,
            PadUp,
            PadAxis
        } kind;
        int finger = 0;
        Vector2 position{0.0f, 0.0f};
        std::string key;
        int button = 0;      // mouse
        float value = 0.0f;  // gamepad axis
    };
    struct Motion {    // a drag or pinch in progress
        size_t event;  // index in the script
        int64_t start;
    };
    void fire(const InputScript::Event& e);
    void playMotions();
    void tap(int finger, Vector2 at);
    void schedule(int64_t frame, Action action) { actions_.emplace(frame, std::move(action)); }

    InputScript script_;
    InputFeed& feed_;
    std::vector<size_t> byFrame_, byTime_;  // event indexes in firing order
    size_t nextByFrame_ = 0, nextByTime_ = 0;
    std::multimap<int64_t, Action> actions_;  // equal frames keep the order they were scheduled in
    std::vector<Motion> motions_;
    int64_t frame_ = 0;
    double startRealtime_ = 0.0;
};

}  // namespace engine
