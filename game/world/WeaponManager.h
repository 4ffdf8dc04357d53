#pragma once
// WeaponManager: which of the stage's two weapons the player holds now, the weapon model in the
// avatar's hand, the weapon's sound object and, for a minigun, the first-person minigun in front
// of the camera. It makes its own scene object under the stage controller at the stage's set-up.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/world/MinigunWeapon.h"

#include <string>

namespace engine {
class GameObject;
}
class WeaponData;
class WeaponSound;

class WeaponManager : public engine::Behaviour {
public:
    enum WEAPON_SLOT { WEAPON_MAIN = 0, WEAPON_BONUS = 1, WEAPON_SLOT_NUM = 2 };

    // The manager of the loaded stage; logs an error and gives none before `Initialize`.
    static WeaponManager* Instance();
    static void Initialize();
    // The template a weapon record names, or none (an empty name); a name that does not resolve
    // is logged with the weapon's name.
    static engine::GameObject* Template(const std::string& name, const std::string& weapon);

    // The sound component of the weapon's sound object (a WeaponSound, held as its base: the
    // sound belongs to the presentation, which the world reaches only through StageLinks).
    engine::Ref<engine::Behaviour> weaponSound;
    engine::Ref<MinigunWeapon> minigun;
    WEAPON_SLOT currentSlot = WEAPON_MAIN;
    engine::Ref<engine::GameObject> weaponObject;

    void Start() override;

    const ::WeaponData* WeaponData() const { return GetWeaponData(currentSlot); }
    // The main weapon for WEAPON_MAIN, the bonus weapon for any other value.
    const ::WeaponData* GetWeaponData(WEAPON_SLOT slot) const;
    void SetWeaponData(const ::WeaponData* weapon);
    WEAPON_SLOT CurrentSlot() const { return currentSlot; }
    void SetWeaponSlot(WEAPON_SLOT slot) { currentSlot = slot; }
    bool HaveBonusWeapon() const;
    void ChangeBonusWeapon();
    void CreateWeaponObject(engine::GameObject* player);
    void SetShowWeapon(bool show);
    void CreateMinigun();
    void DestroyMinigun();
    MinigunWeapon* Minigun() const { return minigun.get(); }
    // Logs an error and gives none before the sound object exists (defined in StageLinks.cpp).
    ::WeaponSound* WeaponSound() const;

private:
    void CreateWeaponSound();
    inline static engine::Ref<WeaponManager> instance;
};
