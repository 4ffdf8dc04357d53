/*
 * Sequences the scope overlay's opening and closing as routines, with virtual hooks where a style
 * adds its own movement. Opening resets the images through Prepare, activates the object and swaps
 * the scope in once the fade is opaque. Closing swaps it out the same way and deactivates the
 * object last, since the routine runs on it.
 */
#include "game/controls/ScopeActionFade.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

using namespace engine;

void ScopeAction01::Prepare() {
    if (fade) fade->setColor(Color(0, 0, 0, 0));
    Show(fade.get(), false);
    Show(scope.get(), false);
}

void ScopeAction01::Open() {
    Prepare();
    gameObject()->SetActive(true);
    Run(RunOpen());
}

void ScopeAction01::Close() { Run(RunClose()); }

Routine ScopeAction01::RunOpen() {
    isRunning = true;
    Show(fade.get(), true);
    Fade(fade.get(), 1.0f, 0.5f);
    co_await Seconds(0.5);
    Show(scope.get(), true);
    // isRunning clears 0.5 s after this point, whatever the fade length: with ScopeAction03's 1.5
    // s the picture is still clearing for another second.
    Fade(fade.get(), 0.0f, OpenFadeOutTime());
    OnOpenStep2();
    co_await Seconds(0.5);
    isRunning = false;
}

Routine ScopeAction01::RunClose() {
    isRunning = true;
    Show(fade.get(), true);
    Fade(fade.get(), 1.0f, 0.5f);
    OnCloseStep1();
    co_await Seconds(0.5);
    Show(scope.get(), false);
    Fade(fade.get(), 0.0f, 0.5f);
    OnCloseStep2();
    co_await Seconds(0.5);
    Show(fade.get(), false);
    isRunning = false;
    gameObject()->SetActive(false);
}

void ScopeAction02::Prepare() {
    ScopeAction01::Prepare();
    // Start position of the slide; OnOpenStep2 brings x back to 0.
    if (auto* rt = Rect(scope.get())) rt->setAnchoredPosition({-100, 0});
    Show(alphaBack.get(), false);
}

void ScopeAction02::OnOpenStep2() {
    Show(alphaBack.get(), true);
    if (auto* rt = Rect(scope.get())) (void)ui::DOAnchorPosX(rt, 0.0f, 1.0f);
}

void ScopeAction02::OnCloseStep2() { Show(alphaBack.get(), false); }

void ScopeAction03::Prepare() {
    ScopeAction01::Prepare();
    if (auto* rt = Rect(scope.get())) rt->setAnchoredPosition({200, -200});
    Show(alphaBack.get(), false);
}

void ScopeAction03::OnOpenStep2() {
    Show(alphaBack.get(), true);
    if (auto* rt = Rect(scope.get())) {
        (void)ui::DOAnchorPosX(rt, 0.0f, 1.0f);
        (void)ui::DOAnchorPosY(rt, 0.0f, 1.5f).SetEase(Ease::OutBack);
    }
}

void ScopeAction03::OnCloseStep1() {
    // The slide lasts 1 s but the scope is hidden after 0.5 s, so only its first half is seen.
    if (auto* rt = Rect(scope.get())) (void)ui::DOAnchorPos(rt, {-200, -200}, 1.0f);
}

void ScopeAction03::OnCloseStep2() {
    Show(alphaBack.get(), false);
    Show(scope.get(), false);
}
