#pragma once
// Turns the avatar's chest with the camera, so the rifle follows the view.

#include "engine/anim/Animator.h"
#include "engine/anim/IKReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class BodyIKControl : public engine::Behaviour, public engine::IKReceiver {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> chest;
    bool ikActive = false;
    float slerpValue = 20.0f;
    bool forward = true;

    void Start() override;
    void OnAnimatorIK(int layerIndex) override;
};
