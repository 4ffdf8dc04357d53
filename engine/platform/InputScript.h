#pragma once
// A scripted run's input (--input FILE): timed touches, taps, drags, pinches, keys, mouse buttons,
// gamepad buttons and axes, taps on a UI object and aims at a world object, read from JSON (format in docs/input-scripts.md). Parsing is
// strict: anything unexpected is a ContentError naming the file and the place ("events[3].x").
// ScriptedInput plays the result into an InputFeed.

#include "engine/math/Vector.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputScript {
public:
    static constexpr std::uintmax_t kMaxFileBytes = 4u * 1024u * 1024u;
    static constexpr size_t kMaxEvents = 100000;
    static constexpr int kMaxFinger = 9;
    static constexpr int64_t kMaxFrame = 1000000000;
    static constexpr double kMaxTime = 10000000.0;
    static constexpr int kMaxDuration = 100000;  // frames of one drag or pinch
    static constexpr double kMaxTurn = 3600.0;   // degrees of one pinch
    static constexpr double kMaxWheel = 1000.0;  // notches of one wheel event

    enum class Type { Tap, Touch, Drag, Pinch, Key, TapUI, Aim, Wheel, Mouse, Gamepad };
    enum class Action { Down, Move, Up, Press };  // touch phases, key, mouse and pad actions

    struct Event {
        Type type = Type::Tap;
        size_t index = 0;              // place in the file's "events", for messages
        std::optional<int64_t> frame;  // exactly one of frame and time is set
        std::optional<double> time;    // seconds of real time since the script started
        Action action = Action::Down;  // touch phase or key action
        int finger = 0;
        int secondFinger = 1;       // pinch
        Vector2 point{0.0f, 0.0f};  // tap, touch, pinch centre
        Vector2 from{0.0f, 0.0f};   // drag
        Vector2 to{0.0f, 0.0f};     // drag
        float fromDistance = 0.0f;  // pinch: distance between the fingers
        float toDistance = 0.0f;
        Vector2 move{0.0f, 0.0f};   // pinch: how far the centre travels (two fingers swiping)
        float turn = 0.0f;          // pinch: degrees the fingers turn about it, anticlockwise
        Vector2 wheel{0.0f, 0.0f};  // wheel: notches (y: away from the user is positive)
        int frames = 1;             // drag and pinch
        std::string key;            // key name; gamepad button or axis name
        int button = 0;             // mouse: 0 left, 1 right, 2 middle
        bool axis = false;          // gamepad: `key` names an axis set to `value`
        float value = 0.0f;
        std::string path;  // tapUI: UI object path; aim: world object path
    };

    // Throw ContentError; `fileName` is only used in messages.
    static InputScript Parse(std::string_view text, const std::string& fileName);
    static InputScript Load(const std::filesystem::path& file);

    const std::vector<Event>& events() const { return events_; }
    const std::string& fileName() const { return fileName_; }

    // Hooks that later modules register: the screen point of a UI object path (nullopt when there
    // is none), and aiming at a world object path (false when it cannot).
    using UiPointResolver = std::function<std::optional<Vector2>(std::string_view path)>;
    using AimHandler = std::function<bool(std::string_view path)>;
    static void setUiPointResolver(UiPointResolver resolver);
    static void setAimHandler(AimHandler handler);
    static const UiPointResolver& uiPointResolver();
    static const AimHandler& aimHandler();

    // "events[3] (tap)", for messages about one event.
    std::string describe(const Event& e) const;
    static std::string_view TypeName(Type type);

private:
    std::string fileName_;
    std::vector<Event> events_;
};

}  // namespace engine
