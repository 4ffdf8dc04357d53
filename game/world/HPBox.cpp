/*
 * Takes blows for the two kinds of defended target and shows the loss, on a pooled bar and a red
 * outline for a box, or on a sinking flag for the castle. Both subtract the damage first and, at
 * zero or below, switch themselves off and then ask the stage to check for defeat. A box borrows
 * its bar at the first blow it survives; Update places that bar until the box falls or the stage
 * ends.
 */
#include "game/world/HPBox.h"

#include "game/world/Actor.h"
#include "game/world/StageLinks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Outline.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Slider.h"

using namespace engine;

void HPBoxBarUI::SetValue(float value) {
    if (slider) slider->setValue(value);
}

// --- the HP box ---------------------------------------------------------------------------------

void HPBox::Start() {
    // Fixes the starting health as the divisor for the bar, so it must be taken before any blow
    // lands.
    maxHealth = health;
    outlinable = gameObject()->AddComponent<Outline>();
    outlinable->color = Color::red();
    for (Renderer* r : gameObject()->GetComponentsInChildren<Renderer>())
        outlinable->renderers.emplace_back(r);
    outlinable->setEnabled(false);
}

void HPBox::RemoveBar() {
    if (barInst) barInst->gameObject()->SetActive(false);  // back to its pool
    // Clearing the reference stops Update from moving a bar that another box may now be using, and
    // lets the next blow take a fresh one.
    barInst = nullptr;
}

void HPBox::Update() {
    if (!barInst) return;
    if (StageLinks::IsLastDirect() || StageLinks::IsGameFinished()) {
        RemoveBar();
        return;
    }
    Transform* bar = barInst->transform();
    if (StageLinks::IsAim()) {
        bar->setLocalPosition({0, 400, 0});
        return;
    }
    if (Camera* cam = Camera::main()) {
        // Projects a point 2 units above the box onto the screen; z then holds the depth and is
        // zeroed because the bar is a flat screen element.
        Vector3 p = cam->WorldToScreenPoint(transform()->position() + Vector3{0, 2, 0});
        p.z = 0.0f;
        bar->setPosition(p);
    }
}

void HPBox::CalculateDamage(Actor* owner, int damage) {
    StageLinks::PlaySoundBoxHit();
    const Vector3 from = owner ? owner->transform()->position() : transform()->position();
    // Points from the box towards the attacker; without an owner the difference is zero.
    const Vector3 dir = Vec3::Normalized(from - transform()->position());
    health -= damage;
    if (health <= 0) {
        HPBoxDestory(dir);
        return;
    }
    if (!barInst) barInst = StageLinks::TakeHPBoxBar();
    // The casts matter: 7 of 10 gives 0.7, where integer division would give 0.
    if (barInst) barInst->SetValue(static_cast<float>(health) / static_cast<float>(maxHealth));
    StageLinks::PlayHPBoxHitEffect(transform(), 0.0f, dir * 1.5f);

    // Stops the fade of the previous blow, or two coroutines would shrink the same outline at
    // double speed.
    StopCoroutine(damageOutlinableCoroutine);
    damageOutlinableCoroutine = StartCoroutine(RunDamageOutline());
}

Routine HPBox::RunDamageOutline() {
    Ref<Outline> outline = outlinable;
    if (!outline) co_return;
    outline->setEnabled(true);
    outline->blur = 0.0f;
    outline->dilate = 1.0f;
    while (true) {
        // Shrinks from 1 at 6 per second, so the flash lasts about 0.17 seconds.
        outline->dilate -= 6.0f * Time::deltaTime();
        if (outline->dilate <= 0.0f) {
            outline->dilate = 0.0f;
            outline->setEnabled(false);
            co_return;
        }
        co_await NextFrame();
        if (!outline) co_return;
    }
}

void HPBox::HPBoxDestory(Vector3 offset) {
    RemoveBar();
    // The box is already inactive when the stage check below runs.
    gameObject()->SetActive(false);
    StageLinks::PlaySoundBoxDestroy();
    StageLinks::PlayHPBoxDestroyEffect(transform(), 0.0f, offset * 1.5f);
    StageLinks::CheckHitBoxAllDestroy();
}

// --- the castle target ----------------------------------------------------------------------

void CastleHitObject::Start() {
    if (flagpoleObj) {
        Vector3 p = flagpoleObj->localPosition();
        p.y = poleLengthMax;
        flagpoleObj->setLocalPosition(p);
    }
    // With the default values this is (4.8 - 1.4) / 10 = 0.34 per blow, so ten blows of 1 damage
    // bring the flag to its lowest point. The test avoids dividing by zero health.
    step = health != 0 ? (poleLengthMax - poleLengthMin) / static_cast<float>(health) : 0.0f;
}

void CastleHitObject::CalculateDamage(Actor* owner, int damage) {
    if (flagpoleObj) {
        Vector3 p = flagpoleObj->localPosition();
        p.y -= step;
        flagpoleObj->setLocalPosition(p);
    }
    StageLinks::PlaySoundBoxHit();
    const Vector3 from = owner ? owner->transform()->position() : transform()->position();
    const Vector3 dir = Vec3::Normalized(from - transform()->position());
    health -= damage;
    if (health <= 0) {
        gameObject()->SetActive(false);
        StageLinks::CheckImmediatelyGameFinished();
        return;
    }
    // Only a surviving target gets here, so the shake and hit effect are skipped for the final
    // blow.
    DOShakePosition(transform(), 0.25f, Vector3{0.1f, 0.1f, 0.0f}, 1000, 10.0f, false, true);
    StageLinks::PlayHPBoxHitEffect(transform(), 0.0f, dir * 1.5f);
}
