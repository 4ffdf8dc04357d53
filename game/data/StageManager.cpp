/*
 * Turns the saved progress into the one authored stage that is active in the scene. Initialized
 * copies the numbers from LocalFile, then GetStage asks TableManager for the name of the
 * sceneStage row and compares it with the children of "Stages". The tables must therefore be
 * loaded before a stage is picked. The queries at the end ask the table about the same sceneStage.
 */
#include "game/data/StageManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/data/LocalFile.h"
#include "game/data/TableManager.h"

#include <string>

using namespace engine;

namespace {

// Every child of "Stages", inactive ones included.
template <class Fn>
void ForEachStageChild(Fn&& fn) {
    GameObject* stages = GameObject::Find("Stages");
    if (!stages) {
        Log::Error("StageManager: the scene has no \"Stages\" object");
        return;
    }
    Transform* t = stages->transform();
    for (int i = 0; i < t->childCount(); ++i) fn(*t->GetChild(i)->gameObject());
}

}  // namespace

Stage* StageManager::Initialized() {
    point = 0;
    // A stage scene started directly has not been through the loading scene.
    if (TableManager* tables = TableManager::Instance()) tables->Initialized();
    if (LocalFile* file = LocalFile::Instance()) {
        if (!file->IsStageSaveDataLoaded) file->Initialized();
        // Needs the tables loaded above for their keys, and runs before the copies below so that
        // they pick up whatever it changes in the save.
        if (TableManager* tables = TableManager::Instance()) file->RepairSceneStage(tables->StageKeys());
        rankStage = file->StageSaveData.rankStage;
        sceneStage = file->StageSaveData.sceneStage;
    }
    // Without a LocalFile the members keep their earlier values, which start at 0, so the fallback
    // sits outside the block above.
    if (rankStage == 0) rankStage = 1;
    if (sceneStage == 0) sceneStage = 1;
    return GetStage();
}

Stage* StageManager::GetStage() {
    TableManager* tables = TableManager::Instance();
    const std::string name = tables ? tables->GetStageName(sceneStage) : std::string();
    Stage* found = nullptr;
    ForEachStageChild([&](GameObject& child) {
        // Each child is switched off before its name is compared, so a stage the scene file left
        // active cannot stay on beside the chosen one.
        if (child.activeSelf()) child.SetActive(false);
        if (child.name() == name) {
            child.SetActive(true);
            found = child.GetComponent<Stage>();
        }
    });
    if (!found)
        Log::Error("StageManager: no child of \"Stages\" is named \"" + name + "\" (scene stage " +
                   std::to_string(sceneStage) + "); every stage stays inactive");
    return found;
}

Stage* StageManager::GetRealStage() {
    if (sceneStage == 0) sceneStage = 1;
    return GetStage();
}

Stage* StageManager::GetEditorStage() {
    if (sceneStage != 0) return GetStage();
    Stage* found = nullptr;
    ForEachStageChild([&](GameObject& child) {
        // The first active child decides; sceneStage then follows from its name, and GetStageKey
        // gives 1 for a name the table lacks.
        if (found || !child.activeSelf()) return;
        if (TableManager* tables = TableManager::Instance()) sceneStage = tables->GetStageKey(child.name());
        found = child.GetComponent<Stage>();
    });
    return found;
}

void StageManager::SwapStage(int disibledStage, int enableStage) {
    TableManager* tables = TableManager::Instance();
    if (!tables) return;
    const std::string off = tables->GetStageName(disibledStage);
    const std::string on = tables->GetStageName(enableStage);
    ForEachStageChild([&](GameObject& child) {
        if (child.name() == off) child.SetActive(false);
    });
    // A second pass, so the old stage is off before the new one comes on, whatever their order,
    // and equal arguments leave that stage active.
    ForEachStageChild([&](GameObject& child) {
        if (child.name() == on) child.SetActive(true);
    });
}

bool StageManager::IsRouletteStage() const {
    const TableManager* tables = TableManager::Instance();
    return tables && tables->IsRouletteStage(sceneStage);
}

bool StageManager::HaveStageWeapon() const {
    const TableManager* tables = TableManager::Instance();
    return tables && tables->HaveStageWeapon(sceneStage);
}
