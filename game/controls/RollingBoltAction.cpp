/*
 * Plays one timed cycle per shot: wait, roll to the peak, roll back. The routine starts tweens
 * that write rollingAngle, and UpdateRolling adds that angle to the camera separately, so the
 * camera moves only while UpdateRolling is called. The fire button's ring fills and empties over
 * the same two phases, and isComplete stays false until the last wait ends.
 */
#include "game/controls/RollingBoltAction.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "game/data/WeaponData.h"
#include "game/world/WeaponManager.h"
#include "game/presentation/GameSound.h"

using namespace engine;

void RollingBoltAction::Initialize(const WeaponData* w) {
    if (!w) return;
    rollingMax.z = w->boltAngle;
    rollingDelay = w->boltDelay;
}

void RollingBoltAction::OnShot(Component* host) {
    if (host) host->StartCoroutine(RunRollingBoltAction());
}

namespace {
// Looks at direct children only and takes the first that has an Image, so child order matters.
ui::Image* ButtonRing(GameObject* button) {
    if (!button) return nullptr;
    Transform* t = button->transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (ui::Image* image = t->GetChild(i)->gameObject()->GetComponent<ui::Image>()) return image;
    return nullptr;
}
}  // namespace

Routine RollingBoltAction::RunRollingBoltAction() {
    // The object can be destroyed during a wait, so self is tested after each one before members
    // are touched.
    Ref<RollingBoltAction> self = this;
    isComplete = false;
    co_await Seconds(rollingDelay.x);
    if (!self) co_return;

    if (WeaponManager* wm = WeaponManager::Instance())
        if (WeaponSound* sound = wm->WeaponSound()) sound->PlaySoundBoltAction();
    const Camera* cam = Camera::main();
    const float fov = cam ? cam->fieldOfView : 60.0f;
    // Tilt and yaw grow with the field of view, so a zoomed view moves less: 60 degrees gives
    // about 0.49 and -1.23, 16 degrees gives 0.2 and -0.5.
    rollingMax.x = (fov + 14.0f) / 150.0f;
    rollingMax.y = (fov + 14.0f) / -60.0f;
    auto get = [self] { return self ? self->rollingAngle : Vector3{0, 0, 0}; };
    auto set = [self](Vector3 v) {
        if (self) self->rollingAngle = v;
    };
    (void)Tween::To(get, set, rollingMax, rollingDelay.y).SetEase(Ease::OutQuint).SetTarget(this);
    ui::Image* ring = ButtonRing(shotButton.get());
    if (ring) {
        // Ends an earlier fill tween, which would otherwise keep writing the same fill amount.
        Tween::Kill(ring);
        ring->fillClockwise = true;
        ring->setFillAmount(0.0f);
        (void)ui::DOFillAmount(ring, 1.0f, rollingDelay.y);
    }
    co_await Seconds(rollingDelay.y);
    if (!self) co_return;

    (void)Tween::To(get, set, Vector3{0, 0, 0}, rollingDelay.z).SetEase(Ease::OutQuint).SetTarget(this);
    // Looked up again because the button may have gone during the wait.
    ring = ButtonRing(shotButton.get());
    if (ring) {
        Tween::Kill(ring);
        ring->fillClockwise = false;
        ring->setFillAmount(1.0f);
        (void)ui::DOFillAmount(ring, 0.0f, rollingDelay.z);
    }
    co_await Seconds(rollingDelay.z);
    if (!self) co_return;
    isComplete = true;
}

void RollingBoltAction::UpdateRolling(Camera* camera) const {
    if (!camera || rollingAngle == Vector3{0, 0, 0}) return;
    Transform* t = camera->transform();
    t->setLocalRotation(Quat::Euler(t->localEulerAngles() + rollingAngle));
}
