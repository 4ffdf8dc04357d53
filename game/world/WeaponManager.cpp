#include "game/world/WeaponManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/data/MinigunData.h"
#include "game/data/StageManager.h"
#include "game/world/StageLinks.h"

using namespace engine;

WeaponManager* WeaponManager::Instance() {
    if (!instance) Log::Error("WeaponManager 가 아직 초기화되지 않음");
    return instance.get();
}

void WeaponManager::Initialize() {
    if (instance) return;
    GameObject* g = GameObject::Create("WeaponManager");
    instance = g->AddComponent<WeaponManager>();
    if (Transform* manager = StageLinks::ManagerTransform()) g->transform()->SetParent(manager, false);
}

const ::WeaponData* WeaponManager::GetWeaponData(WEAPON_SLOT slot) const {
    Stage* stage = StageLinks::CurrentStage();
    if (!stage) return nullptr;
    return slot == WEAPON_MAIN ? stage->mainWeaponData : stage->bonusWeaponData;
}

void WeaponManager::CreateMinigun() {
    hasMinigun = dynamic_cast<const MinigunData*>(WeaponData()) != nullptr;
}
