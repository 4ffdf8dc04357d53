#pragma once
// The unlock gauge of the result screen: the item's picture filled from the progress before
// this stage to the progress after it, with a percentage. The new progress is saved at once;
// a full gauge tells the result screen, which opens the claim panel.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/tween/TweenHandle.h"

#include <functional>

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
class ItemData;
class ResultUI;

class UnlockItemUI : public engine::Behaviour {
public:
    engine::Ref<ResultUI> resultUI;
    engine::Ref<engine::ui::Image> back;
    engine::Ref<engine::ui::Image> fill;  // carries a UIEffect
    engine::Ref<engine::ui::Text> percentText;
    int updateValue = 0;
    const ItemData* currentData = nullptr;
    std::function<void(int)> call;

    void UpdateItemData(const ItemData* data, int currentValue, int targetValue, int maxValue,
                        std::function<void(int)> callback, ResultUI* result);

    // "{0}%" of a fill amount, truncated.
    static std::string Percent(float fillAmount);

private:
    engine::Routine RunFill(int currentValue, int targetValue, int maxValue);
    engine::Routine CountText(int currentValue, int targetValue, int maxValue);
};
