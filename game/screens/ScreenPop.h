#pragma once
// The pop the screens give their elements: scale from 0 to 1 over 0.25 s, in-out-back.

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"

namespace screens {

inline constexpr float kPopTime = 0.25f;

inline void Shrink(engine::Component* c) {
    if (c) c->transform()->setLocalScale({0, 0, 0});
}

inline void Pop(engine::Component* c) {
    if (!c) return;
    c->transform()->setLocalScale({0, 0, 0});
    (void)engine::DOScale(c->transform(), 1.0f, kPopTime).SetEase(engine::Ease::InOutBack);
}

inline void SetActive(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}

}  // namespace screens
