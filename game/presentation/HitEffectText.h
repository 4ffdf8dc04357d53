#pragma once
// Floating words over the 3D scene (an explosion's "BOOM", combo counts, hit points), each from
// its own optional widget pool, and the damage number that rises over a hit character.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"

#include <optional>
#include <string>

namespace engine {
class Animator;
class GameObject;
}  // namespace engine
namespace engine::ui {
class Text;
}
class UIPrefabPooler;

class HitEffectText : public engine::Behaviour {
public:
    engine::Ref<UIPrefabPooler> textBoomPooler;
    engine::Ref<UIPrefabPooler> textBangPooler;
    engine::Ref<UIPrefabPooler> textMissPooler;
    engine::Ref<UIPrefabPooler> textGoodPooler;
    engine::Ref<UIPrefabPooler> textHeadShotPooler;
    engine::Ref<UIPrefabPooler> textComboPooler;
    engine::Ref<UIPrefabPooler> textHitPooler;

    void PlayBoomEffect(engine::Vector3 hitPos);
    void PlayBangEffect(engine::Vector3 hitPos);
    void PlayMissEffect(engine::Vector3 hitPos);
    void PlayGoodEffect(engine::Vector3 hitPos);
    void PlayHeadShotEffect(engine::Vector3 hitPos);
    void PlayComboEffect(engine::Vector3 hitPos, int count);
    void PlayHitPointEffect(engine::Vector3 hitPos, int point);
    static void ChangeAlpha(engine::ui::Text* text, float alpha);

private:
    // The widget taken, parented, labelled and placed; none when the pool gave none.
    engine::GameObject* Take(UIPrefabPooler* pool, engine::Vector3 hitPos,
                             const std::optional<std::string>& text);
    void Word(UIPrefabPooler* pool, engine::Vector3 hitPos, std::optional<std::string> text = std::nullopt);
    engine::Routine RunEffect(engine::Ref<engine::GameObject> widget);
    engine::Routine RunHitEffect(engine::Ref<engine::GameObject> widget);
};

// The damage number of a hit. Its template's animator (a pop and rise) sets how long it shows.
class PopupDamageUI : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::ui::Text> text;

    void Awake() override;
    void SetText(bool headShot, int damage);

private:
    engine::Routine RunAnimation();
    bool haveTemplateColor_ = false;
    engine::Color templateColor_ = engine::Color::white();
};
