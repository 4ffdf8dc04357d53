/*
 * Adapts UI layout to the device: one component moves vertical anchors to the safe area whenever
 * that area changes, the other picks a canvas's scaling once, on Awake.
 */
#include "game/screens/FitSafeArea.h"

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/platform/services/SafeArea.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {
bool SameRect(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
}  // namespace

void FitSafeArea::Update() {
    const Rect safe = SafeArea::Get();
    if (SameRect(safe, lastSafeArea)) return;
    lastSafeArea = safe;
    Fit(safe, static_cast<float>(Screen::height()));
}

void FitSafeArea::Fit(const Rect& safe, float screenHeight) {
    // A safe area as tall as the screen needs no fitting.
    if (screenHeight <= 0.0f || safe.height >= screenHeight) return;
    ui::RectTransform* rt = gameObject()->GetComponent<ui::RectTransform>();
    if (!rt) return;
    Vector2 lo = rt->anchorMin();
    Vector2 hi = rt->anchorMax();
    // Anchors are fractions of the height: for a screen of 2000 with a safe area from 100 to 1900,
    // bottom is 0.05 and top 0.95.
    const float bottom = safe.y / screenHeight;
    const float top = (safe.y + safe.height) / screenHeight;
    const Vector2 d = hi - lo;
    // Separate anchors mean a stretched element, which takes both edges. A single anchor point
    // moves only if it sits exactly at 0 or 1.
    if (d.x * d.x + d.y * d.y >= 1e-10f) {
        lo.y = bottom;
        hi.y = top;
    } else if (lo.y == 0.0f) {
        lo.y = hi.y = bottom;
    } else if (lo.y == 1.0f) {
        lo.y = hi.y = top;
    } else {
        return;
    }
    rt->setAnchorMin(lo);
    rt->setAnchorMax(hi);
}

void FitPadResolution::Awake() {
    Fit(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

void FitPadResolution::Fit(float w, float h) {
    ui::CanvasScaler* scaler = gameObject()->GetComponent<ui::CanvasScaler>();
    if (!scaler || h <= 0.0f || scaler->referenceResolution.y <= 0.0f) return;
    // A 2400x1080 screen (2.22) against a 1920x1080 reference (1.78) switches to matching the
    // height; narrower screens keep their setting.
    if (w / h > scaler->referenceResolution.x / scaler->referenceResolution.y)
        scaler->matchWidthOrHeight = 1.0f;
}
