/*
 * Turns aiming at a registered sphere into shots. Each frame the weapon data picks the mode: a
 * rifle asks for a shot on sight, a minigun is told whether it has a target, and other weapons
 * fill a lock gauge first. The gauge fills double as timers: SetTargetState starts a tween, and
 * the update methods change state when the fill reaches 1 or 0. That method also sets the global
 * time scale, so state changes must go through it. Bullets are counted here and shown by the HUD.
 */
#include "game/world/TargetProgress.h"

#include "game/data/GameSettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "game/data/MinigunData.h"
#include "game/data/RifleData.h"
#include "game/world/MinigunWeapon.h"
#include "game/world/StageLinks.h"
#include "game/world/TargetCollider.h"
#include "game/world/WeaponManager.h"

#include <algorithm>
#include <typeinfo>

using namespace engine;

// Read anew on each call, so a changed weapon slot counts from the next use. Null is allowed:
// delays then fall back to 1, the magazine and the tolerance to 0.
const WeaponData* TargetProgress::Weapon() const {
    WeaponManager* wm = WeaponManager::Instance();
    return wm ? wm->GetWeaponData(wm->CurrentSlot()) : nullptr;
}

// The image's fill is the real value when there is an image; the member stands in only without
// one.
float TargetProgress::LockFill() const { return gaugeTarget ? gaugeTarget->fillAmount() : lockFill_; }
float TargetProgress::ReloadFill() const { return gaugeReload ? gaugeReload->fillAmount() : reloadFill_; }

void TargetProgress::Initialize() {
    RefillMagazine();
    ResetTargetColliderRadius();
    // Returns early if the state is already TARGET_NONE, so it cannot be relied on to clear the
    // gauges; the two calls below do that.
    SetTargetState(TARGET_NONE);
    // The gauges start empty whatever the images were authored with.
    StopGauge(gaugeTarget.get(), gaugeTargetHead.get(), lockFill_);
    StopGauge(gaugeReload.get(), gaugeReloadHead.get(), reloadFill_);
}

void TargetProgress::AddTargetCollider(SphereCollider* sphere) {
    // The sphere keeps its current radius until the next ResetTargetColliderRadius.
    if (sphere) colliderList.emplace_back(sphere);
}

void TargetProgress::RemoveTargetCollider(SphereCollider* sphere) {
    // Also sweeps out entries whose collider no longer exists.
    std::erase_if(colliderList, [sphere](const Ref<SphereCollider>& c) { return !c || c.get() == sphere; });
}

void TargetProgress::ResetTargetColliderRadius() {
    const WeaponData* w = Weapon();
    // A scale of 0 means "leave the radii alone", not "shrink them to nothing".
    if (!w || w->targetScale == 0.0f) return;
    // The lock assist setting scales the spheres the lock looks for: 1 as designed, 0 no lock.
    GameSettings& settings = GameSettings::Instance();
    settings.Load();
    const float assist = settings.lockAssistStrength;
    // Computed from the authored radius, not the current one: 0.5 with weapon scale 3 and assist
    // 0.5 gives 0.75, however often this runs.
    for (const Ref<SphereCollider>& c : colliderList)
        if (c)
            if (TargetCollider* tc = c->GetComponent<TargetCollider>())
                c->setRadius(tc->ColliderRadius() * w->targetScale * assist);
}

// Does not flip anything: it sets again the time scale that belongs to the current state.
void TargetProgress::ToogleSlowMotion() {
    Time::setTimeScale(targetState == TARGET_EXIST ? slowRatio : 1.0f);
}

// Leaving an active lock puts the time scale back to 1; otherwise slow motion would outlast the
// disabled component.
void TargetProgress::OnDisable() { SetTargetState(TARGET_NONE); }

// --- every frame ------------------------------------------------------------------------------

void TargetProgress::Update() {
    const WeaponData* w = Weapon();
    // Exact types: a class derived from RifleData would land in lock mode, as does having no
    // weapon at all.
    if (w && typeid(*w) == typeid(RifleData))
        UpdateRifleMode();
    else if (w && typeid(*w) == typeid(MinigunData))
        UpdateMinigunMode();
    else
        UpdateLockMode();
    // The head turns with the empty part of the ring: a fill of 0.25 gives 270 degrees, a full
    // gauge 0.
    for (auto [gauge, head] : {std::pair{gaugeTarget.get(), gaugeTargetHead.get()},
                               std::pair{gaugeReload.get(), gaugeReloadHead.get()}})
        if (head && head->gameObject()->activeSelf() && gauge)
            head->transform()->setLocalRotation(Quat::Euler(0, 0, (1.0f - gauge->fillAmount()) * 360.0f));
}

// More than a query: it stores the distance and uses up the tolerance time, so each mode calls it
// once per frame and keeps the answer.
bool TargetProgress::IsHitable() {
    Camera* cam = Camera::main();
    if (cam) {
        const Ray ray = cam->ScreenPointToRay({Screen::width() * 0.5f, Screen::height() * 0.5f, 0.0f});
        RaycastHit first;
        // The first thing the ray meets limits the reach: with a wall at 25, a target sphere at 40
        // is not found.
        const float reach = Physics::Raycast(ray, first) ? first.distance : 1000.0f;
        for (const Ref<SphereCollider>& c : colliderList) {
            RaycastHit hit;
            if (c && c->isActiveAndEnabled() && c->Raycast(ray, hit, reach)) {
                // Belongs to the first sphere in the list that the ray meets, which need not be
                // the nearest.
                targetDistance = hit.distance;
                const WeaponData* w = Weapon();
                targetOutToleranceCounter = w ? w->shotOutTolerance : 0.0f;
                return true;
            }
        }
    }
    // Keeps the target for a moment after the aim slips off: with a tolerance of 0.5 and frames of
    // 0.25, two more frames answer true and the third false.
    if (targetOutToleranceCounter > 0) {
        targetOutToleranceCounter -= Time::deltaTime();
        return true;
    }
    targetOutToleranceCounter = 0;
    return false;
}

void TargetProgress::OnShotPressed() {
    Ref<TargetProgress> self = this;
    StageLinks::FireShot([self] {
        if (!self) return;
        // Counted inside the callback, so a shot that is not accepted costs no bullet.
        self->bulletInMagazine -= 1;
        StageLinks::SetBullet(self->bulletInMagazine);
    });
}

// FinishReload is the counterpart: it zooms back in and shows the out button again. Rifle mode
// passes false to skip the avatar's animation.
void TargetProgress::StartReload(bool avatarAnimation) {
    StageLinks::PlaySoundReload();
    SetTargetState(TARGET_RELOAD);
    StageLinks::ZoomOut(false);
    StageLinks::SetOutButtonVisible(false);
    if (avatarAnimation) StageLinks::BasePlayerReloadAnimation();
}

void TargetProgress::UpdateLockMode() {
    const bool h = IsHitable();
    const bool z = StageLinks::ZoomReady();
    const float fill = LockFill();
    switch (targetState) {
        case TARGET_NONE:
            // The zoom must have settled only to begin a lock; it is not checked again while the
            // gauge fills.
            if (h && z) SetTargetState(TARGET_EXIST);
            break;
        case TARGET_EXIST:
            // The target is tested before the fill, so losing it on the frame the gauge completes
            // fires nothing.
            if (!h) {
                SetTargetState(TARGET_LOST);
            } else if (fill >= 1.0f) {
                OnShotPressed();
                // With bullets left the gauge drains as a cooldown; with none the magazine is
                // reloaded.
                if (bulletInMagazine >= 1)
                    SetTargetState(TARGET_COLD);
                else
                    StartReload(true);
            }
            break;
        case TARGET_LOST:
            // Finding the target again resumes from whatever fill is left, not from zero.
            if (h)
                SetTargetState(TARGET_EXIST);
            else if (fill <= 0.0f)
                SetTargetState(TARGET_NONE);
            break;
        case TARGET_COLD:
            // Aiming has no effect during the cooldown; the next lock starts from an empty gauge.
            if (fill <= 0.0f) SetTargetState(TARGET_NONE);
            break;
        case TARGET_RELOAD:
            // The reload gauge runs from 1 down to 0, so empty means finished.
            if (ReloadFill() <= 0.0f) FinishReload();
            break;
    }
}

void TargetProgress::UpdateRifleMode() {
    const bool h = IsHitable();
    const bool z = StageLinks::ZoomReady();
    if (targetState == TARGET_NONE) {
        if (h && z) {
            // Asked for on every frame with a target, without a lock gauge; FireShot's callback
            // tells which requests counted.
            OnShotPressed();
            if (bulletInMagazine == 0) StartReload(false);
        }
    } else if (targetState == TARGET_RELOAD) {
        if (ReloadFill() <= 0.0f) FinishReload();
    }
}

void TargetProgress::UpdateMinigunMode() {
    WeaponManager* wm = WeaponManager::Instance();
    MinigunWeapon* minigun = wm ? wm->Minigun() : nullptr;
    if (!minigun) return;
    // Told first, so that IsShootable is asked with this frame's aim already known.
    minigun->SetTargeting(IsHitable());
    if (minigun->IsShootable()) OnShotPressed();
}

void TargetProgress::FinishReload() {
    RefillMagazine();
    SetTargetState(TARGET_NONE);
    StageLinks::ZoomIn();
    StageLinks::SetOutButtonVisible(true);
}

// --- states and gauges -----------------------------------------------------------------------

void TargetProgress::SetTargetState(TARGET_STATE s) {
    // Setting the same state again must do nothing, or the gauge tween would restart.
    if (s == targetState) return;
    targetState = s;
    const WeaponData* w = Weapon();
    switch (s) {
        case TARGET_NONE:
            StopGauge(gaugeTarget.get(), gaugeTargetHead.get(), lockFill_);
            StopGauge(gaugeReload.get(), gaugeReloadHead.get(), reloadFill_);
            break;
        case TARGET_EXIST:
            // The player's gauge speed setting (1 as designed) shortens or lengthens the fill.
            FillGauge((w ? w->shotInDelay : 1.0f) / GameSettings::Instance().gaugeSpeed);
            break;
        case TARGET_LOST: DrainGauge(w ? w->shotOutDelay : 1.0f); break;
        case TARGET_COLD: DrainGauge(w ? w->shotColdDealy : 1.0f); break;
        case TARGET_RELOAD:
            // Must come before RunReloadGauge: without images both fills share one tween target,
            // and stopping the lock gauge afterwards would kill the reload.
            StopGauge(gaugeTarget.get(), gaugeTargetHead.get(), lockFill_);
            RunReloadGauge(w ? w->reloadDelay : 1.0f);
            break;
    }
    Time::setTimeScale(s == TARGET_EXIST ? slowRatio : 1.0f);
}

namespace {
void ShowGauge(ui::Image* gauge, ui::Image* head, bool shown) {
    if (gauge) gauge->gameObject()->SetActive(shown);
    if (head) head->gameObject()->SetActive(shown);
}
}  // namespace

// Without gauge images (a bare rig) the fill is kept here, tweened the same way.
TweenHandle TargetProgress::TweenFill(float& store, ui::Image* gauge, float to, float duration) {
    if (gauge) {
        Tween::Kill(gauge);
        return ui::DOFillAmount(gauge, to, duration);
    }
    // Tweens are killed by target, so without images starting one fill ends the other.
    Tween::Kill(this);
    Ref<TargetProgress> self = this;
    // Points into this object; the lambdas touch it only while self is still set.
    float* p = &store;
    return Tween::To([self, p] { return self ? *p : 0.0f; },
                     [self, p](float v) {
                         if (self) *p = v;
                     },
                     to, duration)
        .SetTarget(this);
}

void TargetProgress::FillGauge(float d) {
    ShowGauge(gaugeTarget.get(), gaugeTargetHead.get(), true);
    // The time covers only the missing part: from 0.4 with d = 2 the fill takes 0.6 * 2 = 1.2.
    const float fill = LockFill();
    if (gaugeTarget) gaugeTarget->setColor(targetInColor);
    (void)TweenFill(lockFill_, gaugeTarget.get(), 1.0f, (1.0f - fill) * d)
        .SetEase(Ease::InQuad)
        .SetUpdate(true);
}

void TargetProgress::DrainGauge(float d) {
    ShowGauge(gaugeTarget.get(), gaugeTargetHead.get(), true);
    // Time in proportion to what is left: from 0.25 with d = 2 the drain takes 0.5, while a full
    // gauge takes all of d.
    const float fill = LockFill();
    if (gaugeTarget) gaugeTarget->setColor(targetOutColor);
    (void)TweenFill(lockFill_, gaugeTarget.get(), 0.0f, fill * d).SetEase(Ease::OutQuad).SetUpdate(true);
}

// The tween is killed before the fill is zeroed, or its next step would write over the zero.
void TargetProgress::StopGauge(ui::Image* gauge, ui::Image* head, float& store) {
    if (gauge) {
        Tween::Kill(gauge);
        gauge->setFillAmount(0.0f);
    } else {
        Tween::Kill(this);
        store = 0.0f;
    }
    ShowGauge(gauge, head, false);
}

void TargetProgress::RunReloadGauge(float d) {
    ShowGauge(gaugeReload.get(), gaugeReloadHead.get(), true);
    // Filled at once, since FinishReload is triggered by a fill of 0 and the tween only runs
    // downward.
    if (gaugeReload)
        gaugeReload->setFillAmount(1.0f);
    else
        reloadFill_ = 1.0f;
    (void)TweenFill(reloadFill_, gaugeReload.get(), 0.0f, d).SetEase(Ease::OutQuad);
}

// Without a weapon the magazine holds 0; the HUD is told in either case.
void TargetProgress::RefillMagazine() {
    const WeaponData* w = Weapon();
    bulletInMagazine = w ? w->bulletPerMagazine : 0;
    StageLinks::SetBullet(bulletInMagazine);
}
