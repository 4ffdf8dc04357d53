/*
 * Spins a prize wheel once and pays the slot under the arrow. OnClickSpin starts RunSpin, which
 * slows the wheel frame by frame while SlotCollider keeps nearIndex at the slot the arrow last
 * entered. ShowResult reads the coin amount from that slot's text, saves it and opens the claim
 * buttons of the enclosing ResultUI.
 */
#include "game/screens/Roulette.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEffect.h"
#include "game/data/LocalFile.h"
#include "game/presentation/GameSound.h"
#include "game/presentation/GameUI.h"
#include "game/screens/ResultUI.h"
#include "game/stage/GameManager.h"

#include <charconv>

using namespace engine;

namespace {

void Turn(ui::RectTransform* rt, float degrees) {
    if (!rt) return;
    Transform* t = rt->transform();
    // Multiplying onto the current rotation makes the angle relative, so repeated calls add up.
    t->setLocalRotation(t->localRotation() * Quat::Euler(0.0f, 0.0f, degrees));
}

}  // namespace

void Roulette::Start() {
    Turn(spin.get(), Random::Range(0.0f, 360.0f));
    // The 2D shapes are authored in canvas units, but the canvas scales the widgets' positions,
    // not their transforms: bring the shapes to the same scale once laid out.
    const ui::Canvas* canvas = GetComponentInParent<ui::Canvas>();
    const float scale = canvas && canvas->scaleFactor() > 0.0f ? canvas->scaleFactor() : 1.0f;
    std::vector<GameObject*> owners;
    for (const Ref<GameObject>& s : slot)
        if (s) owners.push_back(s.get());
    if (arrow) owners.push_back(arrow->gameObject());
    for (GameObject* g : owners)
        if (auto* circle = g->GetComponent<CircleCollider2D>()) {
            circle->setRadius(circle->radius() * scale);
            circle->setOffset(circle->offset() * scale);
        }
}

void Roulette::OnClickSpin() {
    // isSpin is cleared after the result but oneClick stays set, so the wheel turns only once.
    if (isSpin || velocity <= 0.01f || oneClick) return;
    if (GameSound* sound = GameSound::Instance.get()) sound->PlaySoundButtonSuccess();
    if (buttonEffect) {
        buttonEffect->effectMode = ui::UIEffectMode::Grayscale;
        buttonEffect->setEffectFactor(1.0f);
    }
    isSpin = true;
    oneClick = true;
    StartCoroutine(RunSpin());
}

Routine Roulette::RunSpin() {
    co_await Seconds(delay);
    if (GameSound* sound = GameSound::Instance.get()) sound->PlaySoundSpin();
    for (;;) {
        // The slowdown approaches zero without normally reaching it, so a small threshold decides
        // when the wheel has stopped.
        if (velocity <= 0.01f) {
            ShowResult();
            co_return;
        }
        // Takes off a share of the velocity: with speed 2, a frame of 0.05 s removes a tenth, so
        // 10 becomes 9. The cap of 1 keeps a long frame from turning the velocity negative.
        velocity += (0.0f - velocity) * std::min(1.0f, Time::deltaTime() * speed);
        Turn(spin.get(), velocity);
        co_await NextFrame();
    }
}

// A bad index, an empty slot or a missing label gives an empty string, which ShowResult pays as 0.
std::string Roulette::SlotValue(int index) const {
    if (index < 0 || index >= static_cast<int>(slot.size()) || !slot[static_cast<size_t>(index)]) return {};
    Transform* reward = slot[static_cast<size_t>(index)]->transform()->Find("Text_Reward");
    const ui::Text* text = reward ? reward->gameObject()->GetComponent<ui::Text>() : nullptr;
    return text ? text->text() : std::string();
}

void Roulette::ShowResult() {
    const std::string value = SlotValue(nearIndex);
    if (nearIndex < 0) Log::Warning("Roulette: the arrow met no slot; nothing is paid");
    if (roulettePointText) roulettePointText->setText(value);
    int coins = 0;
    // Reads only leading digits: "100 G" gives 100. Text that does not start with a number leaves
    // coins at 0.
    std::from_chars(value.data(), value.data() + value.size(), coins);
    if (LocalFile* file = LocalFile::Instance()) {
        file->GameOptionData.gold += coins;
        file->GameOptionData.headShotCount = 0;
        file->GameOptionSave();
        if (GameManager* gm = GameManager::Instance.get(); gm && gm->UI)
            gm->UI->SetCoins(file->GameOptionData.gold);
    }
    if (roulettePointRT) {
        roulettePointRT->gameObject()->SetActive(true);
        roulettePointRT->transform()->setLocalScale({0, 0, 0});
        (void)DOScale(roulettePointRT->transform(), 1.0f, 0.25f).SetEase(Ease::OutBack);
    }
    isSpin = false;
    if (ResultUI* result = GetComponentInParent<ResultUI>()) result->OpenClaim();
}

void SlotCollider::OnTriggerEnter2D(Collider2D& other) {
    // Nothing resets the index when the arrow leaves a slot, so an arrow stopped between two slots
    // pays the last one it entered.
    if (roulette && other.gameObject()->CompareTag("SpinArrow")) roulette->nearIndex = index;
}
