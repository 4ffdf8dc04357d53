/*
 * Start finds the Animator on the same object and its chest bone; while ikActive is set, each IK
 * pass writes the chest's local rotation from the Euler angles of the body and the main camera.
 */
#include "game/world/BodyIKControl.h"

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"

using namespace engine;

void BodyIKControl::Start() {
    animator = GetComponent<Animator>();
    if (animator) chest = animator->GetBoneTransform(HumanBodyBones::Chest);
}

void BodyIKControl::OnAnimatorIK(int) {
    if (!animator || !ikActive) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    // With forward false, a body yaw of 30 and a camera yaw of 50 turn the chest by 20.
    Vector3 es = transform()->eulerAngles();
    Vector3 ec = cam->transform()->eulerAngles();
    // Facing backwards, only the yaw difference turns the chest.
    Quaternion q =
        forward ? Quat::Euler(es.x + ec.x, es.y + ec.y, es.z + ec.z) : Quat::Euler(0, ec.y - es.y, 0);
    animator->SetBoneLocalRotation(HumanBodyBones::Chest, q);
}
