/*
 * Turns an aim event from an input script into a real press of the fire button. The installed
 * handler finds the target, queues a request on a component of the controller's object and tries
 * it at once; `Update` retries what is still queued, oldest first. Each try aims the camera before
 * pressing, because the shot goes where the camera looks at that moment.
 */
#include "game/controls/ScriptedAim.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/platform/InputScript.h"
#include "engine/render/Camera.h"
#include "game/controls/GameAiming.h"
#include "game/controls/GameControlShot.h"
#include "game/controls/GameController.h"
#include "game/controls/GameRecoil.h"
#include "game/controls/RollingBoltAction.h"
#include "game/stage/GameManager.h"

#include <glm/geometric.hpp>

#include <string>

using namespace engine;

namespace {
// Brings each angle into the half turn either side of zero, so a correction takes the short way
// round: wanting 350 with the camera at 10 gives 340, which folds to -20.
Vector3 Fold(Vector3 e) {
    return {Mathf::DeltaAngle(0, e.x), Mathf::DeltaAngle(0, e.y), Mathf::DeltaAngle(0, e.z)};
}
}  // namespace

void ScriptedAim::AimCamera(GameController& gc, Vector3 world) {
    if (!gc.controllerCamera) return;
    Transform* cam = gc.controllerCamera->transform();
    const Vector3 d = world - cam->position();
    // A target at the camera's own position gives no direction, and normalizing a zero vector
    // would yield NaN angles.
    if (glm::length(d) < 1e-4f) return;
    const Quaternion parent = cam->parent() ? cam->parent()->rotation() : Quat::Identity();
    // The wanted rotation is taken into the parent's space because it is compared with
    // `localEulerAngles` below.
    const Vector3 want = Quat::EulerAngles(Quat::Inverse(parent) * Quat::LookRotation(glm::normalize(d)));
    GameAiming* aim = gc.GetGameAiming();
    // The camera is rebuilt from the look at the rig plus three offsets; correct the aim until the
    // rebuilt camera looks where it should (Euler angles do not simply add near the poles).
    for (int i = 0; i < 4; ++i) {
        // Rebuilt first in each pass, so the error is measured with the previous correction
        // already applied.
        gc.UpdateMainCamera();
        const Vector3 err = Fold(want - cam->localEulerAngles());
        if (glm::length(err) < 1e-3f) break;
        aim->aimingAngle += Vector3{err.x, err.y, 0};
    }
}

void ScriptedAim::Install() {
    InputScript::setAimHandler([](std::string_view path) {
        // Everything is looked up when the event arrives, so the handler holds no pointer to a
        // particular stage. False means that nothing was queued; true means the request was taken,
        // not that a shot went out.
        GameManager* gm = GameManager::Instance.get();
        GameController* gc = gm ? gm->gameController.get() : nullptr;
        GameObject* target = GameObject::Find(path);
        if (!gc || !target || !gc->GetComponent<GameControlShot>()) return false;
        ScriptedAim* aim = gc->GetComponent<ScriptedAim>();
        if (!aim) aim = gc->gameObject()->AddComponent<ScriptedAim>();
        aim->pending_.push_back({target, 0.0f});
        // The first try is at once, as a finger on the fire button would be.
        if (aim->TryFire(aim->pending_.back())) aim->pending_.pop_back();
        return true;
    });
}

bool ScriptedAim::TryFire(Pending& p) {
    GameController* gc = GetComponent<GameController>();
    GameControlShot* shot = GetComponent<GameControlShot>();
    GameManager* gm = GameManager::Instance.get();
    // True means the request is finished, which includes a target or component that is gone:
    // retrying could not help.
    if (!gc || !shot || !p.target) return true;
    // The fire button is not forwarded while the stage is paused.
    if (gm && gm->isPaused) return false;
    AimCamera(*gc, p.target->transform()->position());
    // The shot component may refuse the press, so a changed count is what tells that the shot was
    // accepted.
    const int before = shot->shotCount;
    shot->OnShotButtonPressed();
    shot->OnShotButtonUp();
    return shot->shotCount != before;
}

void ScriptedAim::Update() {
    while (!pending_.empty()) {
        Pending& p = pending_.front();
        if (p.since >= kGiveUpSeconds) {
            Log::Warning("scripted aim at \"" + (p.target ? p.target->path() : std::string("?")) +
                         "\": no shot was accepted in " + std::to_string(static_cast<int>(kGiveUpSeconds)) +
                         " s");
            pending_.pop_front();
            continue;
        }
        // Only the front request ages, so those behind it keep their full time. A refused try ends
        // the loop until the next frame, while an accepted one lets the next request try straight
        // away.
        p.since += Time::unscaledDeltaTime();
        if (!TryFire(p)) return;
        pending_.pop_front();
    }
}
