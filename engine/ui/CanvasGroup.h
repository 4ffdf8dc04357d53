#pragma once
// Alpha, interactivity and raycast blocking for a whole subtree. Values multiply (alpha) or
// combine (the flags) with the groups above unless ignoreParentGroups is set. Alpha 0 alone
// hides but does not stop raycasts; blocksRaycasts false does.

#include "engine/core/Component.h"

namespace engine::ui {

class CanvasGroup final : public Behaviour {
public:
    float alpha = 1.0f;  // 0..1
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace engine::ui
