#pragma once
// Makes the head look at an object, fading the look in and never out.

#include "engine/anim/Animator.h"
#include "engine/anim/IKReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class HeadIKControl : public engine::Behaviour, public engine::IKReceiver {
public:
    engine::Ref<engine::Animator> animator;
    bool ikActive = false;
    engine::Ref<engine::Transform> lookObj;
    float lookSpeed = 2.0f;
    float lookWeight = 0.0f;

    void Start() override;
    void OnAnimatorIK(int layerIndex) override;
};
