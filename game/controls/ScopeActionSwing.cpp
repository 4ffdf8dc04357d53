/*
 * Animates two scope overlays as coroutines that start tweens and then wait in real time for them
 * to play out. `Open` puts the images in their start state and runs the opening routine, while
 * `Close` runs one that ends by deactivating the object. `isRunning` is true for the length of
 * either routine. `ScopeActionOutBack` also remembers its resting sizes, which opening, closing
 * and recoil scale from, so these must be read before it is first opened.
 */
#include "game/controls/ScopeActionSwing.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/data/WeaponData.h"
#include "game/world/WeaponManager.h"

using namespace engine;

namespace {
// The `true` selects unscaled time, which keeps a tween in step with the `RealSeconds` waits; on
// scaled time, slow motion would leave it unfinished when the routine moves on.
TweenHandle Real(TweenHandle h) { return h.SetUpdate(UpdateType::Late, true); }
}  // namespace

// --- ScopeAction13 ---------------------------------------------------------------------------

void ScopeAction13::Open() {
    if (auto* rt = Rect(scope.get())) {
        rt->setAnchoredPosition({600, -600});
        rt->setSizeDelta({10, 10});
    }
    // The images stay hidden while the object is activated; `RunOpen` reveals the back and the
    // scope once the start position and size are set.
    Show(scope.get(), false);
    Show(alphaBack.get(), false);
    Show(scopeFinal.get(), false);
    gameObject()->SetActive(true);
    Run(RunOpen());
}

void ScopeAction13::Close() { Run(RunClose()); }

Routine ScopeAction13::RunOpen() {
    isRunning = true;
    Show(alphaBack.get(), true);
    Show(scope.get(), true);
    if (auto* rt = Rect(scope.get())) {
        (void)Real(ui::DOSizeDelta(rt, {2048, 2048}, 0.5f));
        (void)Real(ui::DOAnchorPosX(rt, 0.0f, 0.5f));
        (void)Real(ui::DOAnchorPosY(rt, 0.0f, 0.6f).SetEase(Ease::OutBack));
    }
    // The wait covers the size and the horizontal move; the vertical overshoot takes 0.6 s and so
    // settles 0.1 s after `isRunning` is cleared.
    co_await RealSeconds(0.5);
    isRunning = false;
}

Routine ScopeAction13::RunClose() {
    isRunning = true;
    if (auto* rt = Rect(scope.get())) (void)Real(ui::DOAnchorPos(rt, {-200, -200}, 1.0f));
    // The slide lasts 1 s but the images vanish halfway through it. The object stays active for
    // the second half, and `isRunning` with it.
    co_await RealSeconds(0.5);
    Show(alphaBack.get(), false);
    Show(scope.get(), false);
    co_await RealSeconds(0.5);
    isRunning = false;
    gameObject()->SetActive(false);
}

// --- ScopeActionOutBack ----------------------------------------------------------------------

void ScopeActionOutBack::Initialize() {
    // Takes the current rect sizes as the resting ones, so it must not run while a size tween or a
    // kick is in progress.
    if (auto* rt = Rect(scope.get())) scopeSize = rt->sizeDelta();
    if (auto* rt = Rect(scopeEffect.get())) scopeEffectSize = rt->sizeDelta();
    if (auto* rt = Rect(scopeUnmask.get())) scopeUnmaskSize = rt->sizeDelta();
}

void ScopeActionOutBack::SetScopeScale(float scale) {
    // The flag marks that the weapon's scale has been applied, not that `Initialize` has run.
    // Without it, repeated calls would multiply the scale again and again.
    if (IsInitialize) return;
    if (auto* rt = Rect(scope.get())) rt->setSizeDelta(scopeSize * scale);
    if (auto* rt = Rect(scopeEffect.get())) rt->setSizeDelta(scopeEffectSize * scale);
    if (auto* rt = Rect(scopeUnmask.get())) rt->setSizeDelta(scopeUnmaskSize * scale);
    // Reading the sizes back makes the scaled ones the new resting sizes. With a width of 1000 and
    // a scale of 1.2 the rect becomes 1200, and so does `scopeSize`, which later opens and kicks
    // then use.
    Initialize();
    IsInitialize = true;
}

void ScopeActionOutBack::KillTweens() {
    for (ui::Image* image : {scope.get(), scopeEffect.get(), scopeUnmask.get(), alphaBack.get()}) {
        if (!image) continue;
        // The image and its rect are separate tween targets: size and move tweens are started on
        // the rect, so killing by image alone would leave those running.
        Tween::Kill(image);
        if (auto* rt = Rect(image)) Tween::Kill(rt);
    }
}

void ScopeActionOutBack::SizeAll(Vector2 a, Vector2 b, Vector2 c, float duration, bool outBack) {
    const Ease ease = outBack ? Ease::OutBack : Ease::OutQuad;
    if (auto* rt = Rect(scope.get())) (void)Real(ui::DOSizeDelta(rt, a, duration).SetEase(ease));
    if (auto* rt = Rect(scopeEffect.get())) (void)Real(ui::DOSizeDelta(rt, b, duration).SetEase(ease));
    if (auto* rt = Rect(scopeUnmask.get())) (void)Real(ui::DOSizeDelta(rt, c, duration).SetEase(ease));
}

void ScopeActionOutBack::Open() {
    gameObject()->SetActive(true);
    // Starting from 1 by 1 lets `RunOpen` grow the images to their resting sizes from almost
    // nothing.
    for (ui::Image* image : {scope.get(), scopeEffect.get(), scopeUnmask.get()})
        if (auto* rt = Rect(image)) rt->setSizeDelta({1, 1});
    if (auto* rt = Rect(scope.get())) rt->setAnchoredPosition({400, -600});
    Show(scope.get(), false);
    if (scope) scope->setColor(Color(1, 1, 1, 0));
    if (scopeEffect) scopeEffect->setColor(Color(1, 1, 1, 0));
    if (alphaBack) alphaBack->setColor(Color(0, 0, 0, 0));
    Show(alphaBack.get(), false);
    Run(RunOpen());
}

Routine ScopeActionOutBack::RunOpen() {
    isRunning = true;
    // An unfinished close or kick may still be driving the same rects; it is dropped first so that
    // two tweens do not pull one size towards different ends.
    KillTweens();
    Show(alphaBack.get(), true);
    Show(scope.get(), true);
    SizeAll(scopeSize, scopeEffectSize, scopeUnmaskSize, opentime);
    if (auto* rt = Rect(scope.get())) {
        (void)Real(ui::DOAnchorPosX(rt, 0.0f, opentime));
        (void)Real(ui::DOAnchorPosY(rt, 0.0f, 1.1f * opentime).SetEase(Ease::OutBack));
    }
    Fade(alphaBack.get(), 0.3f, opentime, true);
    Fade(scopeEffect.get(), 1.0f, opentime, true);
    Fade(scopeUnmask.get(), 1.0f, opentime, true);
    Fade(scope.get(), 1.0f, opentime, true);
    // With `opentime` at 0.4 s the vertical move runs 0.44 s, so its overshoot ends shortly after
    // the overlay counts as open.
    co_await RealSeconds(opentime);
    isRunning = false;
}

void ScopeActionOutBack::Close() { Run(RunClose()); }

Routine ScopeActionOutBack::RunClose() {
    isRunning = true;
    KillTweens();
    // Closing enlarges the images by 30% while they fade, as if the scope came towards the eye.
    // The scope's own fade takes half of `closetime`, 0.075 s of 0.15 s, so it is gone before the
    // growth ends.
    SizeAll(scopeSize * 1.3f, scopeEffectSize * 1.3f, scopeUnmaskSize * 1.3f, closetime);
    Fade(alphaBack.get(), 0.0f, closetime, true);
    Fade(scopeEffect.get(), 0.0f, closetime, true);
    Fade(scope.get(), 0.0f, closetime * 0.5f, true);
    co_await RealSeconds(closetime);
    Show(alphaBack.get(), false);
    Show(scope.get(), false);
    co_await NextFrame();
    isRunning = false;
    gameObject()->SetActive(false);
}

void ScopeActionOutBack::Shot() {
    if (!gameObject()->activeInHierarchy()) return;
    // Kick and roll run beside each other and leave `isRunning` alone, so a shot does not count as
    // opening or closing.
    StartCoroutine(RunKick());
    WeaponManager* wm = WeaponManager::Instance();
    const WeaponData* w = wm ? wm->WeaponData() : nullptr;
    // The limit is strict: a weapon with a rate of exactly 100 only kicks. Without weapon data
    // there is no roll either.
    if (w && w->rateOfFire < 100) StartCoroutine(RunRoll());
}

Routine ScopeActionOutBack::RunKick() {
    WeaponManager* wm = WeaponManager::Instance();
    const WeaponData* w = wm ? wm->WeaponData() : nullptr;
    // `scopeRecoil` packs three numbers: x is the size factor, y the seconds out and z the seconds
    // back. The fallback swells the scope to 125% in 0.05 s and returns it in 0.3 s, with an
    // overshoot.
    const Vector3 kick = w ? w->scopeRecoil : Vector3{1.25f, 0.05f, 0.3f};
    SizeAll(scopeSize * kick.x, scopeEffectSize * kick.x, scopeUnmaskSize * kick.x, kick.y);
    co_await RealSeconds(kick.y);
    SizeAll(scopeSize, scopeEffectSize, scopeUnmaskSize, kick.z, true);
    co_await RealSeconds(kick.z);
}

Routine ScopeActionOutBack::RunRoll() {
    for (ui::Image* image : {scope.get(), scopeEffect.get(), scopeUnmask.get()})
        if (auto* rt = Rect(image)) (void)Real(ui::DOPunchRotation(rt, {0, 0, 1.2f}, 0.3f, 10, 1.0f));
    co_await RealSeconds(0.3);
}
