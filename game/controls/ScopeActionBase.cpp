/*
 * Supplies the default overlay behaviour, plain activation and deactivation, and the null-tolerant
 * image helpers and routine slot that animated styles build on.
 */
#include "game/controls/ScopeActionBase.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

using namespace engine;

void ScopeActionBase::Open() { gameObject()->SetActive(true); }
void ScopeActionBase::Close() { gameObject()->SetActive(false); }
void ScopeActionBase::CloseImmediate() { gameObject()->SetActive(false); }

void ScopeActionBase::Show(ui::Image* image, bool shown) {
    if (image) image->setEnabled(shown);
}

ui::RectTransform* ScopeActionBase::Rect(ui::Image* image) {
    return image ? image->GetComponent<ui::RectTransform>() : nullptr;
}

void ScopeActionBase::Fade(ui::Image* image, float alpha, float duration, bool real) {
    if (!image) return;
    TweenHandle h = ui::DOFade(image, alpha, duration);
    if (real) (void)h.SetUpdate(UpdateType::Late, true);
}

// Holds one routine at a time, so a close replaces an open still running. Nothing starts on an
// inactive object, so activate it before calling.
void ScopeActionBase::Run(Routine routine) {
    if (running_) StopCoroutine(running_);
    if (gameObject()->activeInHierarchy()) running_ = StartCoroutine(std::move(routine));
}
