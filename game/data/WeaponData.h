#pragma once
// Every number the controls, the shot, the target gauge, the recoil and the scope read from a
// weapon. The kinds (SniperData, RifleData, PistolData, MinigunData, RocketLauncherData) derive
// from it; which kind a weapon is decides behaviour elsewhere.

#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"
#include "game/data/ItemData.h"

#include <string>
#include <vector>

class WeaponData : public ItemData {
public:
    float targetScale = 1.0f;       // factor on target-sphere radii; 0 leaves them as authored
    float shotInDelay = 1.0f;       // s, target gauge fill time
    float shotOutDelay = 1.0f;      // s, gauge empty time after the target is lost
    float shotOutTolerance = 0.1f;  // s, grace time for a target that just left the sights
    float shotColdDealy = 2.0f;     // s, gauge empty time in the cool-down after a shot
    float reloadDelay = 3.0f;       // s, reload gauge
    float bulletRedius = 0.0f;      // sphere-cast radius; <= 0 casts a thin ray
    std::string bulletProjectile;   // template: visual bullet (laser beam for the minigun)
    std::string feverProjectile;    // template used during fever time, when present
    int bulletPerMagazine = 5;
    std::string prefab;  // template: weapon model on the avatar
    std::string sound;   // template: the weapon's sound object
    int damage = 10;     // per hit; a head shot deals twice this
    bool isBoltAction = false;
    float boltAngle = 12.0f;                                        // degrees, largest roll of the bolt cycle
    engine::Vector3 boltDelay = engine::Vector3(0.5f, 0.5f, 0.5f);  // s, the three bolt phases
    int rateOfFire = 60;                                            // shots per minute, > 0
    int scopeIndex = 0;
    float scopeScale = 1.0f;
    // Zoom steps in order: x = field of view in degrees, y = recoil scale at that step.
    std::vector<engine::Vector2> zoomFovList{engine::Vector2(20.0f, 1.0f)};
    float zoomingDuration = 0.3f;  // s
    engine::Vector2 yawDirection = engine::Vector2(-50.0f, 50.0f);
    engine::Vector2 yawRange = engine::Vector2(-2.0f, 2.0f);
    engine::Vector2 pitchRange = engine::Vector2(4.0f, 6.0f);
    engine::Vector2 timeRange = engine::Vector2(0.07f, 0.09f);  // s
    engine::Vector2 returnSpeed = engine::Vector2(4.0f, 6.0f);
    engine::AnimationCurve returnCurve;
    // Scope overlay kick: x = size factor, y = seconds to grow, z = seconds to return.
    engine::Vector3 scopeRecoil = engine::Vector3(1.25f, 0.05f, 0.3f);
    float hitPositionReactionRadius = 3.0f;

    float ShotDelay() const { return shotDelay; }

    std::string_view Kind() const override { return "WeaponData"; }
    // 60 / rateOfFire: 60 shots a minute give one second between shots.
    void OnEnable() override;
    bool ReadField(const std::string& field, const nlohmann::json& value, FieldReader& r) override;

private:
    float shotDelay = 1.0f;  // s
};
