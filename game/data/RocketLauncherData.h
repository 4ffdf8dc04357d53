#pragma once
#include "game/data/WeaponData.h"

// The projectile explodes and deals the weapon's damage to everything within damageRadius.
class RocketLauncherData : public WeaponData {
public:
    float damageRadius = 4.0f;

    std::string_view Kind() const override { return "RocketLauncherData"; }
    bool ReadField(const std::string& field, const nlohmann::json& value, FieldReader& r) override;
};
