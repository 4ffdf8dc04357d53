#pragma once
// WeaponManager: which of the stage's two weapons the player holds now. It makes its own scene
// object under the stage controller at the stage's set-up. The weapon models, the sound object
// and the first-person minigun are not built yet: those calls do nothing.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class WeaponData;

class WeaponManager : public engine::Behaviour {
public:
    enum WEAPON_SLOT { WEAPON_MAIN = 0, WEAPON_BONUS = 1, WEAPON_SLOT_NUM = 2 };

    // The manager of the loaded stage; logs an error and gives none before `Initialize`.
    static WeaponManager* Instance();
    static void Initialize();

    WEAPON_SLOT currentSlot = WEAPON_MAIN;
    bool showWeapon = true;
    bool hasMinigun = false;

    const ::WeaponData* WeaponData() const { return GetWeaponData(currentSlot); }
    const ::WeaponData* GetWeaponData(WEAPON_SLOT slot) const;
    WEAPON_SLOT CurrentSlot() const { return currentSlot; }
    void SetWeaponSlot(WEAPON_SLOT slot) { currentSlot = slot; }
    void SetShowWeapon(bool show) { showWeapon = show; }
    void CreateMinigun();
    void DestroyMinigun() { hasMinigun = false; }

private:
    inline static engine::Ref<WeaponManager> instance;
};
