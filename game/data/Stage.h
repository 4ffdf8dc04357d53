#pragma once
// One authored stage of a stage scene, as its scene file describes it. The queries over its HP
// boxes and castle targets are defined with those targets (game/world/StageTargets.cpp): this
// module knows no actors or world objects.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

#include <vector>

namespace engine {
class Transform;
}
class CastleHitObject;
class HPBox;
class WeaponData;

// One authored stage: its camera points, its weapons for this play, its time limit, its boxes
// with hit points and its castle targets.
class Stage : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> startSpot;
    engine::Ref<engine::Transform> lastDanceCameraTrans;
    engine::Ref<engine::Transform> zoomCameraTrans;
    engine::Ref<engine::Transform> attachCameraTrans;
    engine::Ref<engine::Transform> secondCameraTrans;
    engine::Ref<engine::Transform> battlefieldTrans;
    engine::Ref<engine::Transform> inventoryCameraTrans;
    // Chosen at avatar creation from the catalogue, which outlives every stage.
    const WeaponData* mainWeaponData = nullptr;
    const WeaponData* bonusWeaponData = nullptr;
    float playTime = -1.0f;  // seconds; 0 or less: no limit
    std::vector<engine::Ref<HPBox>> hpBoxs;
    std::vector<engine::Ref<CastleHitObject>> castleHitObjects;

    const WeaponData* MainWeaponData() const { return mainWeaponData; }
    const WeaponData* BonusWeaponData() const { return bonusWeaponData; }

    HPBox* GetBottomHPBox() const;
    int GetHPBoxPoint() const;
    bool IsLiveCastleHitObjects() const;
    CastleHitObject* GetNearCastleHitObject(engine::Vector3 pos) const;
};
