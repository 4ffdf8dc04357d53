#pragma once
// `sniper --record FILE`: everything fed to the run's input (the device, an input script, the
// autoplay bot) and every scripted aim, written at the end of the run as an input script
// (docs/input-scripts.md) with each event at the frame whose input phase took it. Replayed with
// `--input FILE`, the same seed and the same frame count, a headless run plays again exactly.

#include "engine/core/World.h"
#include "engine/input/InputFeed.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <string>

class RunRecorder final : public engine::FrameSystem, public engine::InputFeed {
public:
    // Registers --record and the run hook that records every run started with it.
    static void Install();

    // The script so far; `frames` (the run's length) goes into its comment.
    nlohmann::ordered_json Script(int64_t frames) const;

    void fingerDown(int fingerId, engine::Vector2 position) override;
    void fingerMove(int fingerId, engine::Vector2 position) override;
    void fingerUp(int fingerId, engine::Vector2 position) override;
    void fingerCancel(int fingerId) override;
    void mouseMove(engine::Vector2 position) override;
    void mouseButton(int button, bool down, engine::Vector2 position) override;
    void mouseWheel(engine::Vector2 delta) override;
    void key(std::string_view name, bool down) override;
    void gamepadButton(std::string_view name, bool down) override;
    void gamepadAxis(std::string_view name, float value) override;
    void Aim(std::string_view path);

    // Runs after the input system's: what is fed from now on counts for the next frame.
    void onInput() override { ++frame_; }
    int64_t Frame() const { return frame_; }

private:
    nlohmann::ordered_json& Add(const char* type);
    // Scripts name fingers 0..9; the run's ids (the bot's are 30 and up) map onto free ones.
    int Slot(int fingerId, bool begin);
    void Release(int fingerId);
    void Touch(const char* phase, int fingerId, engine::Vector2 at, bool begin, bool end);

    int64_t frame_ = 0;
    nlohmann::ordered_json events_ = nlohmann::ordered_json::array();
    std::map<int, int> slots_;  // run's finger id -> script finger
    std::array<bool, 10> used_{};
    int cancelled_ = 0;
};
