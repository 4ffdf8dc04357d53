#pragma once
// The roulette bonus stage: a wheel of slots turning in front of the player, one magazine of
// shots. Each slot hit flies its coins to the counter and adds them to the stage's points; the
// stage ends in success once every slot is hit or the magazine is used up.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/world/StaticObject.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Material;
class TextMesh;
}  // namespace engine
class Stage;

// One slot of the wheel; its value is written on it and paid when it is shot.
class RouletteObject : public StaticObject {
public:
    RouletteObject() { health = 1; }
    engine::Ref<engine::TextMesh> pointText;  // the value, written on the slot
    engine::Ref<engine::GameObject> goldIcon;
    std::shared_ptr<engine::Material> hitMaterial;

    void SetPointText(const std::string& point);
    bool CalculateDamage(int damage) override;
    void OnTriggerHit(const HitData*) override {}
};

class RouletteStage : public engine::Behaviour {
public:
    inline static engine::Ref<RouletteStage> Instance;

    engine::Ref<Stage> rouletteStage;
    engine::Ref<engine::GameObject> rouletteObject;  // the wheel
    float rouletteSpeed = 100.0f;                    // degrees per second
    engine::Ref<engine::GameObject> rouletteGoldUI;  // its first text child counts the coins
    std::vector<engine::Ref<RouletteObject>> rouletteTargets;
    std::vector<std::string> roulettePoints;  // candidate value sets, "100,50"
    std::vector<std::string> pointsSelected;
    int shotCount = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;

    void InitRoulettePoints();
    void InitRouletteTarget();
    void OnShotComplete();
    void CreateCoinEffect(int point);
    void AddStageInfoGauge();
    void CheckGameFinished();
    void RouletteGameFinished();
    std::string GetRouletteStageName() const;
    bool finished = false;

private:
    engine::Routine RunCounter(int amount);
    engine::Routine RunLastShot();
    engine::RoutineHandle counter_;
};
