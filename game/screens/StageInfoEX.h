#pragma once
// The HUD's stage gauges: StageInfoEX is the level label with a gauge of the stage's targets;
// StageInfo the three-number level gauge (previous, current, next).

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"

namespace engine::ui {
class Slider;
class Text;
}  // namespace engine::ui

class StageInfoEX : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> text;
    engine::Ref<engine::ui::Slider> slider;
    engine::TweenHandle tweener;

    void Setup(int level, int max);
    void Add();
    void AddFromRouletteStage(int max);
};

class StageInfo : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> prevText;
    engine::Ref<engine::ui::Text> currentText;
    engine::Ref<engine::ui::Text> nextText;
    engine::Ref<engine::ui::Slider> slider;

    void Setup(int level, int max);
    void Add();
};
