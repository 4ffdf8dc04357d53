#pragma once
// The stage map: the block of six stage-table rows that holds the current stage, one marker per
// row (cleared, boss, roulette, special shooting; the current one pulses), with the stage
// picture and the level number.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class StageStepFill : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> checkT;
    engine::Ref<engine::GameObject> bossT;
    engine::Ref<engine::GameObject> currentT;
    engine::Ref<engine::GameObject> rouletteT;
    engine::Ref<engine::GameObject> rifleT;
    engine::Ref<engine::ui::Image> backT;

    void Setup(int index, int current, const std::string& targetType, const std::string& shootingType,
               bool ani);
};

class StageStep : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> stageImage;
    engine::Ref<engine::ui::Text> stageText;
    std::vector<engine::Ref<StageStepFill>> levelObjs;

    void Setup(int rankStage, int sceneStage, bool ani);
    // The first row of the block of six that holds `sceneStage`.
    static int BlockStart(int sceneStage);
};
