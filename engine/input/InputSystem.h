#pragma once
// Turns the raw events queued through InputFeed into this frame's Input state, at the start of
// the input phase (register it after any system that feeds it in onInput, such as an input
// script, so their events count in the same frame).
//
// An event that would undo a change made earlier in the same frame (a finger lifted in the frame
// it touched down, a key released in the frame it was pressed) waits for the next frame, and so
// does everything queued after it: each Began, Ended, Down and Up is seen for one whole frame, in
// the order the events came.

#include "engine/core/World.h"
#include "engine/input/InputFeed.h"
#include "engine/input/Touch.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

class InputSystem final : public FrameSystem, public InputFeed {
public:
    // Two touches at most this far apart in time (real seconds) and space (pixels) count as
    // repeated taps.
    static constexpr double kTapInterval = 0.3;
    static constexpr float kTapSlop = 40.0f;

    void fingerDown(int fingerId, Vector2 position) override;
    void fingerMove(int fingerId, Vector2 position) override;
    void fingerUp(int fingerId, Vector2 position) override;
    void fingerCancel(int fingerId) override;
    void mouseMove(Vector2 position) override;
    void mouseButton(int button, bool down, Vector2 position) override;
    void mouseWheel(Vector2 delta) override;
    void key(std::string_view name, bool down) override;
    // Unknown names are dropped (logged once per name); axis values are clamped to their range.
    void gamepadButton(std::string_view name, bool down) override;
    void gamepadAxis(std::string_view name, float value) override;

    void onInput() override;
    void onReset() override;

    size_t queuedEvents() const { return queue_.size(); }
    // Sees every event as it is fed, before it is queued (names lower-cased, axis values clamped,
    // unknown gamepad names dropped); null for none. A recorder of the run's input listens here.
    void setObserver(InputFeed* observer) { observer_ = observer; }

private:
    enum class Kind {
        FingerDown,
        FingerMove,
        FingerUp,
        FingerCancel,
        MouseMove,
        MouseButton,
        Wheel,
        Key,
        PadButton,
        PadAxis
    };
    struct Event {
        Kind kind;
        int id = 0;  // finger or button
        Vector2 position{0.0f, 0.0f};
        bool down = false;
        std::string key;     // key or gamepad button name
        float value = 0.0f;  // gamepad axis
    };
    struct Finger {
        Touch touch;
        Vector2 startOfFrame{0.0f, 0.0f};
    };

    void beginFrame();
    bool apply(const Event& e);  // false: the event has to wait for the next frame
    void endFrame();
    // A key or gamepad button going down or up; false when it already changed this frame.
    static bool press(std::vector<std::string>& held, std::vector<std::string>& pressed,
                      std::vector<std::string>& released, const Event& e);
    void begin(Finger& f, int id, Vector2 position);
    void end(Finger& f, Vector2 position, TouchPhase phase);
    Finger* findFinger(int id);

    std::vector<Event> queue_;
    InputFeed* observer_ = nullptr;
    std::vector<Finger> fingers_;  // real touches, in the order they began
    std::optional<Finger> mouseFinger_;
    struct LastTap {
        Vector2 position;
        double endTime;
        int count;
    };
    std::optional<LastTap> lastTap_;
};

}  // namespace engine
