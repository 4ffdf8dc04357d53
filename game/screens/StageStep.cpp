/*
 * StageStep works out where the current stage lies in its block of six and hands each marker its
 * own table row. StageStepFill turns that row's target and shooting types into icons, and animates
 * only the current marker, when asked to.
 */
#include "game/screens/StageStep.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/data/LocalisationSystem.h"
#include "game/data/TableManager.h"
#include "game/screens/ScreenSprites.h"

using namespace engine;

namespace {
void Show(GameObject* g, bool on) {
    if (g) g->SetActive(on);
}
}  // namespace

void StageStepFill::Setup(int index, int current, const std::string& targetType,
                          const std::string& shootingType, bool ani) {
    // Only rows before the current one count as cleared.
    Show(checkT.get(), index < current);
    Show(bossT.get(), targetType == "Boss");
    Show(currentT.get(), false);
    Show(rouletteT.get(), targetType == "Roulette");
    // "0" is the table's value for no special shooting; any other text shows the icon.
    Show(rifleT.get(), shootingType != "0");
    if (index == current && ani) {
        // The pulse loops forever, so an earlier one is killed before a new one starts on the same
        // transform. The scale is then reset, as the old pulse may have stopped midway, and swings
        // between 1.1 and 0.9.
        Tween::Kill(transform());
        transform()->setLocalScale({1.1f, 1.1f, 1.1f});
        (void)DOScale(transform(), 0.9f, 0.5f)
            .SetEase(Ease::OutSine)
            .SetLoops(kInfiniteLoops, LoopType::Yoyo);
        if (backT)
            (void)ui::DOColor(backT.get(), Color::green(), 0.5f)
                .SetEase(Ease::OutSine)
                .SetLoops(kInfiniteLoops, LoopType::Yoyo);
    }
}

int StageStep::BlockStart(int sceneStage) {
    // Position in the block, 0 to 5: stage 8 gives 1, so its block starts at 7, and stage 6 gives
    // 5, so its block starts at 1. Adding 6 before the second modulo keeps the result from going
    // negative for stages below 1.
    const int current = ((sceneStage - 1) % 6 + 6) % 6;
    return sceneStage - current;
}

void StageStep::Setup(int rankStage, int sceneStage, bool ani) {
    const TableManager* tables = TableManager::Instance();
    if (stageImage)
        stageImage->setSprite(screens::FindSprite("StageImage/" + tables->GetStageImage(sceneStage)));
    if (stageText) {
        stageText->setText(LocalisationSystem::CompositeFormat(
                               "{0} {1}", {LocalisationSystem::Get("s_gameinfo_game_level"), rankStage})
                               .value_or(std::string()));
    }
    const int current = sceneStage - BlockStart(sceneStage);
    for (size_t i = 0; i < levelObjs.size(); ++i) {
        StageStepFill* fill = levelObjs[i].get();
        if (!fill) continue;
        // Marker 0 falls on the block's first row: for stage 8, `current` is 1 and marker 3 shows
        // row 10.
        const int key = sceneStage + static_cast<int>(i) - current;
        fill->Setup(static_cast<int>(i), current, tables->GetStageTargetType(key),
                    tables->GetStageShootingType(key), ani);
    }
}
