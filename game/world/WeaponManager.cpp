/*
 * Keeps the scene objects that belong to the weapon in hand: its model, its sound and, for a
 * minigun, a first-person copy under the camera. The weapon records themselves live in the current
 * stage, and `currentSlot` picks between them. `Initialize` must run before `Instance` is used.
 * The objects are copies of templates resolved by `Template`, and a missing template leaves the
 * matching object out.
 */
#include "game/world/WeaponManager.h"

#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Prefabs.h"
#include "game/data/MinigunData.h"
#include "game/data/StageManager.h"
#include "game/world/MinigunWeapon.h"
#include "game/world/StageLinks.h"

#include <typeinfo>

using namespace engine;

WeaponManager* WeaponManager::Instance() {
    if (!instance) Log::Error("WeaponManager 가 아직 초기화되지 않음");
    return instance.get();
}

void WeaponManager::Initialize() {
    if (instance) return;
    GameObject* g = GameObject::Create("WeaponManager");
    instance = g->AddComponent<WeaponManager>();
    if (Transform* stage = StageLinks::ManagerTransform()) g->transform()->SetParent(stage, false);
}

GameObject* WeaponManager::Template(const std::string& name, const std::string& weapon) {
    if (name.empty()) return nullptr;
    // Both forms are accepted: "prefab:Rifle" and "Rifle" look up the same template.
    const std::string prefab = name.rfind("prefab:", 0) == 0 ? name.substr(7) : name;
    try {
        return Prefabs::Get(prefab);
    } catch (const ContentError& e) {
        Log::Error("weapon \"" + weapon + "\": template \"" + name + "\": " + e.what());
        return nullptr;
    }
}

void WeaponManager::Start() { CreateWeaponSound(); }

void WeaponManager::CreateWeaponSound() {
    // Made once: with a sound object in place, later calls change nothing.
    if (weaponSound) return;
    const ::WeaponData* w = WeaponData();
    GameObject* templ = w ? Template(w->sound, w->name()) : nullptr;
    if (!templ) return;
    GameObject* copy = Instantiate(templ, transform());
    weaponSound = StageLinks::FindWeaponSound(copy);
}

const ::WeaponData* WeaponManager::GetWeaponData(WEAPON_SLOT slot) const {
    const Stage* stage = StageLinks::CurrentStage();
    if (!stage) return nullptr;
    return slot == WEAPON_MAIN ? stage->mainWeaponData : stage->bonusWeaponData;
}

void WeaponManager::SetWeaponData(const ::WeaponData* weapon) {
    if (Stage* stage = StageLinks::CurrentStage()) stage->mainWeaponData = weapon;
}

bool WeaponManager::HaveBonusWeapon() const {
    const Stage* stage = StageLinks::CurrentStage();
    return stage && stage->bonusWeaponData;
}

void WeaponManager::ChangeBonusWeapon() {
    if (!HaveBonusWeapon()) {
        Log::Message("You don't have bonus weapon.");
        return;
    }
    // The slot is switched first because the steps below read the weapon through it. The old
    // minigun goes before a new one is made, since `CreateMinigun` overwrites the reference and
    // hides the avatar that `DestroyMinigun` shows.
    currentSlot = WEAPON_BONUS;
    StageLinks::InitializeWeaponData();
    CreateWeaponObject(StageLinks::UserActor());
    DestroyMinigun();
    CreateMinigun();
}

void WeaponManager::CreateWeaponObject(GameObject* player) {
    if (weaponObject) Destroy(weaponObject.get());
    // Cleared before the early returns, so a weapon without a model leaves no reference to the old
    // one.
    weaponObject = nullptr;
    const ::WeaponData* w = WeaponData();
    GameObject* templ = w ? Template(w->prefab, w->name()) : nullptr;
    if (!templ || !player) return;
    Transform* spot = StageLinks::AttackWeaponSpot(player);
    if (!spot) {
        Log::Warning("WeaponManager: \"" + player->name() +
                     "\" has no AttackWeaponSpot for the weapon model");
        return;
    }
    GameObject* model = Instantiate(templ, spot);
    model->transform()->setLocalScale({2, 2, 2});
    weaponObject = model;
}

void WeaponManager::SetShowWeapon(bool show) {
    if (!weaponObject) return;
    for (Renderer* r : weaponObject->GetComponentsInChildren<Renderer>(true)) r->setEnabled(show);
}

void WeaponManager::CreateMinigun() {
    const ::WeaponData* w = WeaponData();
    // Compares the exact type, which makes the cast below valid; a class derived from MinigunData
    // would not pass.
    if (!w || typeid(*w) != typeid(MinigunData)) return;
    Camera* cam = Camera::main();
    const auto* data = static_cast<const MinigunData*>(w);
    GameObject* templ = Template(data->prefabFPS, w->name());
    if (!templ || !cam) return;
    GameObject* copy = Instantiate(templ, cam->transform());
    copy->transform()->setLocalPosition(data->positionFPS);
    copy->transform()->setLocalRotation(Quat::Identity());
    minigun = copy->GetComponent<MinigunWeapon>();
    if (minigun) minigun->setEnabled(true);
    StageLinks::SetUserActorVisible(false);
}

void WeaponManager::DestroyMinigun() {
    // Without a minigun the avatar's visibility is left as it is.
    if (!minigun) return;
    Destroy(minigun->gameObject());
    minigun = nullptr;
    StageLinks::SetUserActorVisible(true);
}
