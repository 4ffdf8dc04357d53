/*
 * Averages the logic and render times of the last 60 frames and shows them as one line of text.
 * Install registers run callbacks that create the overlay, pass it each frame's times and drop the
 * reference when the run ends. Times are collected while the line is hidden too, so it has a full
 * history when F3 shows it.
 */
#include "app/sniper/FrameTimeOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

using namespace engine;

namespace {
// Above the game's canvases and the consent screen.
constexpr int kSortingOrder = 30000;
// The run callbacks capture nothing, so this is how they reach the overlay.
engine::Ref<FrameTimeOverlay> current;
}  // namespace

void FrameTimeOverlay::Install() {
    Application::addRunHook({[](const AppOptions&) {
                                 GameObject* root = GameObject::Create("FrameTimeOverlay");
                                 DontDestroyOnLoad(root);
                                 current = root->AddComponent<FrameTimeOverlay>();
                                 current->Build();
                             },
                             [] { current = nullptr; },
                             [](double logic, double render) {
                                 if (current) current->AddFrame(logic, render);
                             }});
}

void FrameTimeOverlay::Build() {
    GameObject* root = gameObject();
    root->AddComponent<ui::Canvas>()->sortingOrder = kSortingOrder;
    root->AddComponent<ui::CanvasScaler>();
    GameObject* line = GameObject::Create("Text");
    line->transform()->SetParent(root->transform(), false);
    auto* rt = line->AddComponent<ui::RectTransform>();
    // Anchors and pivot share the top left corner, so the offset below means 12 units right and 12
    // down.
    rt->setAnchorMin({0, 1});
    rt->setAnchorMax({0, 1});
    rt->setPivot({0, 1});
    rt->setAnchoredPosition({12, -12});
    rt->setSizeDelta({900, 60});
    text_ = line->AddComponent<ui::Text>();
    text_->fontSize = 30;
    text_->alignment = ui::TextAnchor::UpperLeft;
    text_->effect = ui::TextEffect::Outline;
    text_->setColor({1.0f, 1.0f, 0.6f, 1.0f});
    text_->setRaycastTarget(false);
    // Only the child is switched off. The root stays active, so its Update can still see F3.
    line->SetActive(false);
}

bool FrameTimeOverlay::Shown() const { return text_ && text_->gameObject()->activeSelf(); }

void FrameTimeOverlay::Update() {
    if (!text_) return;
    if (Input::GetKeyDown("f3")) text_->gameObject()->SetActive(!Shown());
    if (Shown()) text_->setText(Line());
}

void FrameTimeOverlay::AddFrame(double logic, double render) {
    logic_[next_] = logic;
    render_[next_] = render;
    // After slot 59 the index returns to 0 and the oldest frame is overwritten; `count_` stays at
    // 60.
    next_ = (next_ + 1) % kFrames;
    if (count_ < kFrames) ++count_;
}

std::string FrameTimeOverlay::Line() const {
    if (count_ == 0) return "no frame yet";
    double logic = 0, render = 0;
    for (std::size_t i = 0; i < count_; ++i) {
        logic += logic_[i];
        render += render_[i];
    }
    logic /= static_cast<double>(count_);
    render /= static_cast<double>(count_);
    const double frame = logic + render;
    // Means of 0.0021 s and 0.0146 s add up to 0.0167 s, shown as 16.7 ms and 60 fps.
    return fmt::format("{:.1f} ms  {:.0f} fps  logic {:.1f} ms  render {:.1f} ms", frame * 1000.0,
                       frame > 0 ? 1.0 / frame : 0.0, logic * 1000.0, render * 1000.0);
}
