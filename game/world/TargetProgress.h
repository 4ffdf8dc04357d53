#pragma once
// TargetProgress: while the player aims (and in minigun mode) the game fires by itself. It
// watches whether the screen centre lies on a registered target sphere, fills the radial lock
// gauge in slow motion while it does and pulls the trigger when the gauge is full; it counts the
// magazine and runs the reload gauge when it is empty. A rifle fires every frame the target is
// held, the minigun while its barrel spins fast enough, every other weapon through the gauge.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/tween/TweenHandle.h"

#include <vector>

namespace engine {
class SphereCollider;
namespace ui {
class Image;
}
}  // namespace engine
class WeaponData;

class TargetProgress : public engine::Behaviour {
public:
    enum TARGET_STATE {
        TARGET_NONE = 0,
        TARGET_EXIST = 1,
        TARGET_LOST = 2,
        TARGET_COLD = 3,
        TARGET_RELOAD = 4
    };

    TARGET_STATE targetState = TARGET_NONE;
    std::vector<engine::Ref<engine::SphereCollider>> colliderList;
    float targetOutToleranceCounter = 0.0f;
    int bulletInMagazine = 0;
    inline static float targetDistance = 100.0f;  // along the aim ray to the last sphere hit
    float slowRatio = 0.5f;
    engine::Ref<engine::ui::Image> gaugeTarget;
    engine::Ref<engine::ui::Image> gaugeTargetHead;
    engine::Ref<engine::ui::Image> gaugeReload;
    engine::Ref<engine::ui::Image> gaugeReloadHead;
    engine::Color targetInColor{1, 1, 1, 1};
    engine::Color targetOutColor{1, 1, 1, 1};

    static float TargtDistance() { return targetDistance; }

    void Initialize();
    void AddTargetCollider(engine::SphereCollider* sphere);
    void RemoveTargetCollider(engine::SphereCollider* sphere);
    void ResetTargetColliderRadius();
    void ToogleSlowMotion();

    void Update() override;
    void OnDisable() override;

    // The target test of this frame (public for tests).
    bool IsHitable();
    void SetTargetState(TARGET_STATE s);

private:
    const WeaponData* Weapon() const;
    void UpdateLockMode();
    void UpdateRifleMode();
    void UpdateMinigunMode();
    void OnShotPressed();
    void RefillMagazine();
    void StartReload(bool avatarAnimation);
    void FillGauge(float d);
    void DrainGauge(float d);
    void StopGauge(engine::ui::Image* gauge, engine::ui::Image* head, float& store);
    void RunReloadGauge(float d);
    void FinishReload();
    engine::TweenHandle TweenFill(float& store, engine::ui::Image* gauge, float to, float duration);

public:
    // The fills themselves when the gauge images are missing (a rig without a HUD).
    float lockFill_ = 0.0f;
    float reloadFill_ = 0.0f;
    float LockFill() const;
    float ReloadFill() const;
};
