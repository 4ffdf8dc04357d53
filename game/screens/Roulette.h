#pragma once
// The spin panel: one press turns the wheel image, it slows down, and the slot the arrow last
// met (`SlotCollider`, 2D triggers) pays its "Text_Reward" value into the coin balance at once;
// then the result screen's claim buttons open. It spins once.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/ContactListener.h"
#include "engine/routine/Routine.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}
namespace engine::ui {
class RectTransform;
class Text;
class UIEffect;
}  // namespace engine::ui

class Roulette : public engine::Behaviour {
public:
    float delay = 0.25f;      // s between the press and the spin
    float velocity = 100.0f;  // degrees per frame
    float speed = 2.0f;       // damping rate
    engine::Ref<engine::ui::RectTransform> spin;
    engine::Ref<engine::ui::RectTransform> arrow;
    std::vector<engine::Ref<engine::GameObject>> slot;
    bool isSpin = false;
    bool oneClick = false;
    engine::Ref<engine::ui::RectTransform> roulettePointRT;
    engine::Ref<engine::ui::Text> roulettePointText;
    engine::Ref<engine::ui::UIEffect> buttonEffect;
    int nearIndex = -1;

    void Start() override;
    void OnClickSpin();
    // The coin value written on slot `index` ("Text_Reward"); empty when there is none.
    std::string SlotValue(int index) const;

private:
    engine::Routine RunSpin();
    void ShowResult();
};

class SlotCollider : public engine::Behaviour, public engine::ContactListener {
public:
    int index = 0;
    engine::Ref<Roulette> roulette;

    void OnTriggerEnter2D(engine::Collider2D& other) override;
};
