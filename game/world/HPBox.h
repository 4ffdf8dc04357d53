#pragma once
// HPBox: a box with hit points that the enemies walk up to and batter; when the last one falls
// the stage is lost. HPBoxBarUI is its floating health bar, taken from the HUD's pool while the
// box is damaged. CastleHitObject: a castle target whose flag sinks with every blow; when it
// falls the stage is lost at once.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"

namespace engine {
class Outline;
class Transform;
}  // namespace engine
namespace engine::ui {
class Slider;
}

class Actor;

class HPBoxBarUI : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Slider> slider;

    void SetValue(float value);
};

class HPBox : public engine::Behaviour {
public:
    int health = 10;
    engine::Ref<HPBoxBarUI> barInst;
    int maxHealth = 10;  // the health before the first frame
    engine::Ref<engine::Outline> outlinable;
    engine::RoutineHandle damageOutlinableCoroutine;

    void Start() override;
    void Update() override;

    // An enemy's blow; `owner` gives the direction of the hit effect.
    void CalculateDamage(Actor* owner, int damage);
    void HPBoxDestory(engine::Vector3 offset);

private:
    void RemoveBar();
    engine::Routine RunDamageOutline();
};

class HPBox;

class CastleHitObject : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> flagpoleObj;  // its local height shows the remaining health
    engine::Ref<HPBox> linkHPBox;
    int health = 10;
    float poleLengthMin = 1.4f;  // flag height at zero health
    float poleLengthMax = 4.8f;  // at full health
    float step = 0.0f;           // height lost per blow

    void Start() override;
    void CalculateDamage(Actor* owner, int damage);
};
