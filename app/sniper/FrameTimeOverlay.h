#pragma once
// F3 shows or hides the frame-time overlay: a line in the top left corner with the mean frame
// time over the last second, the frames per second and the logic and rendering shares. It
// survives scene loads; frame times come in from the run's frame hook.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <array>
#include <string>

namespace engine::ui {
class Text;
}

class FrameTimeOverlay final : public engine::Behaviour {
public:
    // Registers the run hook that creates the overlay (hidden) and feeds it every frame's times.
    static void Install();

    void Update() override;
    // One frame's seconds of logic and of rendering.
    void AddFrame(double logic, double render);
    // The line shown, e.g. "16.7 ms  60 fps  logic 2.1 ms  render 14.6 ms".
    std::string Line() const;
    bool Shown() const;

private:
    void Build();

    static constexpr std::size_t kFrames = 60;
    std::array<double, kFrames> logic_{}, render_{};
    std::size_t count_ = 0, next_ = 0;
    engine::Ref<engine::ui::Text> text_;
};
