#pragma once
// The player's progress as two numbers, and the choice of the authored stage to play.
// The rank stage is the level the player sees and only grows; the scene stage is the stage-table
// row played and wraps to 1 after the last row, so the authored stages repeat in a cycle.
// Every stage scene holds a "Stages" object whose children are the authored stages, named as in
// the table's "Stage" column; the one for the current scene stage is active, the others not.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "game/common/Singleton.h"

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

class StageManager : public Singleton<StageManager> {
public:
    int sceneStage = 0;
    int rankStage = 0;
    int point = 0;  // coin points gathered in the current stage

    int SceneStage() const { return sceneStage; }
    void SetSceneStage(int v) { sceneStage = v; }
    int RankStage() const { return rankStage; }
    void SetRankStage(int v) { rankStage = v; }

    // Called once per stage scene: resets the points, reads both numbers from the save (0 reads
    // as 1) and selects the stage.
    Stage* Initialized();
    Stage* GetStage();
    Stage* GetRealStage();
    Stage* GetEditorStage();
    void SwapStage(int disibledStage, int enableStage);
    bool IsRouletteStage() const;
    bool HaveStageWeapon() const;
};
