/*
 * Setup sets a gauge's range and start, and each Add moves it one unit; StageInfoEX animates the
 * step, while StageInfo jumps.
 */
#include "game/screens/StageInfoEX.h"

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/data/LocalisationSystem.h"

#include <string>

using namespace engine;

void StageInfoEX::Setup(int level, int max) {
    if (text)
        text->setText(LocalisationSystem::CompositeFormat(
                          "{0} {1}", {LocalisationSystem::Get("s_gameinfo_level"), level})
                          .value_or(std::string()));
    if (slider) {
        slider->setMinValue(0.0f);
        slider->setMaxValue(static_cast<float>(max));
        slider->setValue(0.0f);
    }
}

void StageInfoEX::Add() {
    if (!slider) return;
    // Finishing the running step first keeps the count whole: at 2.4 on the way to 3, the next
    // target is 4, not 3.4.
    if (tweener.IsActive()) tweener.Complete();
    tweener = ui::DOValue(slider.get(), slider->value() + 1.0f, 0.5f).SetEase(Ease::OutCirc);
}

void StageInfoEX::AddFromRouletteStage(int max) {
    // The range becomes the magazine size, so with 5 shots each slot hit fills a fifth.
    if (slider) slider->setMaxValue(static_cast<float>(max));
    Add();
}

void StageInfo::Setup(int level, int max) {
    if (prevText) prevText->setText(level <= 1 ? std::string() : std::to_string(level - 1));
    if (currentText) currentText->setText(std::to_string(level));
    if (nextText) nextText->setText(std::to_string(level + 1));
    if (slider) {
        slider->setMinValue(0.0f);
        // The gauge starts half full: a max of 10 gives 10 of 20, and ten Adds fill it.
        slider->setMaxValue(2.0f * static_cast<float>(max));
        slider->setValue(static_cast<float>(max));
    }
}

void StageInfo::Add() {
    if (slider) slider->setValue(slider->value() + 1.0f);
}
