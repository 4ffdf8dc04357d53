#pragma once
// The player's progress as two numbers, and the choice of the authored stage to play.
// The rank stage is the level the player sees and only grows; the scene stage is the stage-table
// row played and wraps to 1 after the last row, so the authored stages repeat in a cycle.
// Every stage scene holds a "Stages" object whose children are the authored stages, named as in
// the table's "Stage" column; the one for the current scene stage is active, the others not.

#include "game/common/Singleton.h"
#include "game/data/Stage.h"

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
