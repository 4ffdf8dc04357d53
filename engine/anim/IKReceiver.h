#pragma once
// Implemented by components on an Animator's object that adjust the pose after animation
// (look-at, chest turns). The Animator calls OnAnimatorIK once per frame for each layer with an
// IK pass, after that frame's pose is written; inside it the Animator's SetLookAt* and
// SetBoneLocalRotation calls take effect. A component should take either this interface or the
// named message "OnAnimatorIK" (int layer), not both, or it is called twice.

namespace engine {

class IKReceiver {
public:
    virtual ~IKReceiver() = default;
    virtual void OnAnimatorIK(int layerIndex) = 0;
};

}  // namespace engine
