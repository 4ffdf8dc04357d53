/*
 * Animates the gauge from the old progress to the new one while the saved record already holds the
 * outcome. UpdateItemData sets the starting picture and percentage, starts RunFill and writes the
 * save data; RunFill then starts the fill tween and waits on CountText, which keeps the label in
 * step with the bar. The full-gauge branch relies on UpdateItemData having advanced currentKey
 * first.
 */
#include "game/screens/UnlockItemUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEffect.h"
#include "engine/ui/UiTweens.h"
#include "game/data/ItemData.h"
#include "game/data/LocalFile.h"
#include "game/presentation/GameSound.h"
#include "game/screens/ResultUI.h"
#include "game/screens/ScreenSprites.h"

#include <fmt/format.h>

using namespace engine;

// The cast cuts the fraction off, so 0.999 reads 99%.
std::string UnlockItemUI::Percent(float fillAmount) {
    return fmt::format("{}%", static_cast<int>(fillAmount * 100.0f));
}

void UnlockItemUI::UpdateItemData(const ItemData* data, int currentValue, int targetValue, int maxValue,
                                  std::function<void(int)> callback, ResultUI* result) {
    // maxValue divides below, so zero or less is refused before anything is shown, started or
    // saved.
    if (!data || maxValue <= 0) return;
    const ui::Sprite* picture = screens::FindSprite(data->unlock);
    if (back) back->setSprite(picture);
    if (fill) fill->setSprite(picture);
    currentData = data;
    call = std::move(callback);
    resultUI = result;
    const float amount = static_cast<float>(currentValue) / static_cast<float>(maxValue);
    if (fill) fill->setFillAmount(amount);
    if (percentText) {
        percentText->gameObject()->SetActive(true);
        percentText->setText(Percent(amount));
    }
    updateValue = targetValue;
    StartCoroutine(RunFill(currentValue, targetValue, maxValue));

    LocalFile* file = LocalFile::Instance();
    // With a maximum of 5, a target of 3 is stored as 3; a target of 5 or 6 stores 0 and moves to
    // the next key, so no excess carries over.
    if (targetValue < maxValue) {
        file->UnlockItemSaveData.currentValue = targetValue;
    } else {
        file->UnlockItemSaveData.currentValue = 0;
        file->UnlockItemSaveData.currentKey += 1;
    }
    file->UnlockItemSaveDataSave();
}

Routine UnlockItemUI::CountText(int currentValue, int targetValue, int maxValue) {
    float value = static_cast<float>(currentValue);
    // Half the distance per second makes the loop last about two seconds: 20 to 60 runs at 20 a
    // second. That outlasts the one-second fill tween, whose live amount supplies the text.
    const float rate = static_cast<float>(targetValue - currentValue) * 0.5f;
    while (value < static_cast<float>(targetValue)) {
        value += rate * Time::deltaTime();
        if (percentText && fill) percentText->setText(Percent(fill->fillAmount()));
        co_await NextFrame();
    }
    if (percentText && fill) percentText->setText(Percent(fill->fillAmount()));
    (void)maxValue;
}

Routine UnlockItemUI::RunFill(int currentValue, int targetValue, int maxValue) {
    co_await Seconds(0.5);
    if (GameSound* sound = GameSound::Instance.get()) sound->PlaySoundGaugeFill(1.0f);
    const float to = static_cast<float>(targetValue) / static_cast<float>(maxValue);
    if (fill) (void)ui::DOFillAmount(fill.get(), to, 1.0f).SetEase(Ease::Linear);
    co_await CountText(currentValue, targetValue, maxValue);
    if (fill && fill->fillAmount() >= 1.0f) {
        if (GameSound* sound = GameSound::Instance.get()) sound->PlaySoundGaugeComplete();
        if (call) call(1);
        if (percentText) percentText->gameObject()->SetActive(false);
        if (ui::UIEffect* effect = fill->gameObject()->GetComponent<ui::UIEffect>())
            (void)ui::DOEffectFactor(effect, 0.0f, 1.0f);
        LocalFile* file = LocalFile::Instance();
        auto& keys = file->UnlockItemSaveData.unlockSaveKey;
        if (!keys) keys.emplace();
        // currentKey already points at the next item, so the one just completed is one below it.
        keys->push_back(file->UnlockItemSaveData.currentKey - 1);
        file->UnlockItemSaveDataSave();
    }
}
