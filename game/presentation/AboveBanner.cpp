/*
 * Awake records the authored bottom anchor, and LateUpdate hands Fit the banner position and
 * screen height, so a banner or screen size that changes is picked up without any event.
 */
#include "game/presentation/AboveBanner.h"

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/services/AdTypeService.h"

#include <algorithm>

using namespace engine;

void AboveBanner::Awake() {
    if (auto* rt = GetComponent<ui::RectTransform>()) authoredBottom_ = rt->anchorMin().y;
}

void AboveBanner::LateUpdate() {
    Fit(AdTypeService::Instance().GetBottomPosition(), static_cast<float>(Screen::height()));
}

void AboveBanner::Fit(float bottomPixels, float screenHeight) {
    auto* rt = GetComponent<ui::RectTransform>();
    if (!rt || screenHeight <= 0.0f) return;
    // 120 pixels on a 1200-pixel screen gives 0.1, which beats an authored 0.05. The top anchor
    // caps the result, so the panel cannot turn inside out.
    const float bottom =
        std::clamp(std::max(authoredBottom_, bottomPixels / screenHeight), 0.0f, rt->anchorMax().y);
    if (bottom == applied_) return;
    applied_ = bottom;
    Vector2 lo = rt->anchorMin();
    lo.y = bottom;
    rt->setAnchorMin(lo);
}
