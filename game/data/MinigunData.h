#pragma once
#include "game/data/WeaponData.h"

// No aiming button, a laser beam and the zoom camera point after the first touch.
class MinigunData : public WeaponData {
public:
    // Local position of the first-person model under the camera.
    engine::Vector3 positionFPS = engine::Vector3(0.0f, -0.4f, -0.5f);
    // Template of the first-person minigun (barrel, muzzle); `prefab` stays the avatar's model.
    std::string prefabFPS;

    std::string_view Kind() const override { return "MinigunData"; }
    bool ReadField(const std::string& field, const nlohmann::json& value, FieldReader& r) override;
};
