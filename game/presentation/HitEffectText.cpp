/*
 * Pops short words and numbers onto the screen at a world hit point, and runs the damage number of
 * a hit. The Play methods pick a pool and go through Take, which labels, shows and places a
 * widget; a coroutine then animates it and hides it again. Since widgets are reused, Take and
 * SetText undo what an earlier run left behind, such as a faded alpha or a red colour. The
 * coroutines hold the widget in a Ref and test it again after a wait, as it may be gone by then.
 */
#include "game/presentation/HitEffectText.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/presentation/UIPrefabPooler.h"

#include <string>

using namespace engine;

namespace {

// Without a main camera the world point comes back unchanged, so Take needs no camera test of its
// own.
Vector3 ScreenPoint(Vector3 world) {
    Camera* cam = Camera::main();
    return cam ? cam->WorldToScreenPoint(world) : world;
}

}  // namespace

void HitEffectText::ChangeAlpha(ui::Text* text, float alpha) {
    if (!text) return;
    Color c = text->color();
    c.a = alpha;
    text->setColor(c);
}

GameObject* HitEffectText::Take(UIPrefabPooler* pool, Vector3 hitPos,
                                const std::optional<std::string>& label) {
    if (!pool) return nullptr;
    GameObject* w = pool->GetPooledObject();
    if (!w) return nullptr;
    w->transform()->SetParent(transform(), false);
    // The search is told to include inactive objects, because the widget is activated only after
    // its label is set.
    ui::Text* text = w->GetComponentInChildren<ui::Text>(true);
    if (text && label) text->setText(*label);
    w->SetActive(true);
    // RunEffect and RunHitEffect leave the text faded to 0, so a reused widget would stay
    // invisible without this.
    ChangeAlpha(text, 1.0f);
    w->transform()->setPosition(ScreenPoint(hitPos));
    return w;
}

void HitEffectText::Word(UIPrefabPooler* pool, Vector3 hitPos, std::optional<std::string> label) {
    GameObject* w = Take(pool, hitPos, label);
    if (w) StartCoroutine(RunEffect(w));
}

Routine HitEffectText::RunEffect(Ref<GameObject> w) {
    w->transform()->setLocalScale({0.5f, 0.5f, 0.5f});
    if (auto* rt = w->GetComponent<ui::RectTransform>())
        (void)ui::DOAnchorPosY(rt, 200.0f, 1.0f).SetEase(Ease::OutSine);
    (void)DOScale(w->transform(), 1.2f, 1.0f);
    co_await Seconds(1.0f);
    if (!w) co_return;
    // The fade starts after the first second, so the word stays opaque while it rises and grows,
    // and is hidden after about two seconds.
    if (auto* text = w->GetComponentInChildren<ui::Text>(true)) (void)ui::DOFade(text, 0.0f, 1.0f);
    co_await Seconds(1.0f);
    if (w) w->SetActive(false);
}

Routine HitEffectText::RunHitEffect(Ref<GameObject> w) {
    const float s = Random::Range(0.5f, 0.7f);
    w->transform()->setLocalScale({s, s, s});
    const float x = Random::Range(70.0f, 130.0f);
    const float y = Random::Range(120.0f, 180.0f);
    // One duration drives the move, the scale and the fade, so the widget is hidden as its text
    // reaches alpha 0.
    const float d = Random::Range(0.9f, 1.2f);
    if (auto* rt = w->GetComponent<ui::RectTransform>()) {
        (void)ui::DOAnchorPosX(rt, x, d).SetEase(Ease::OutCubic);
        (void)ui::DOAnchorPosY(rt, y, d).SetEase(Ease::OutBack);
    }
    (void)DOScale(w->transform(), Random::Range(1.7f, 2.3f), d);
    if (auto* text = w->GetComponentInChildren<ui::Text>(true)) (void)ui::DOFade(text, 0.0f, d);
    co_await Seconds(d);
    if (w) w->SetActive(false);
}

void HitEffectText::PlayBoomEffect(Vector3 p) { Word(textBoomPooler.get(), p); }
void HitEffectText::PlayBangEffect(Vector3 p) { Word(textBangPooler.get(), p); }
void HitEffectText::PlayMissEffect(Vector3 p) { Word(textMissPooler.get(), p); }
void HitEffectText::PlayGoodEffect(Vector3 p) { Word(textGoodPooler.get(), p); }
void HitEffectText::PlayHeadShotEffect(Vector3 p) { Word(textHeadShotPooler.get(), p); }
void HitEffectText::PlayComboEffect(Vector3 p, int count) {
    Word(textComboPooler.get(), p, "COMBO x" + std::to_string(count));
}
void HitEffectText::PlayHitPointEffect(Vector3 p, int point) {
    GameObject* w = Take(textHitPooler.get(), p, std::to_string(point));
    if (w) StartCoroutine(RunHitEffect(w));
}

// --- damage number ------------------------------------------------------------------------------

void PopupDamageUI::Awake() {
    if (text) {
        // Kept before SetText can paint the text red, so there is a colour to go back to.
        templateColor_ = text->color();
        haveTemplateColor_ = true;
    }
}

void PopupDamageUI::SetText(bool headShot, int damage) {
    if (ui::Text* t = text.get()) {
        t->setText(std::to_string(damage));
        // A copy last used for a head shot goes back to the template's colour.
        if (headShot)
            t->setColor(Color::red());
        else if (haveTemplateColor_)
            t->setColor(templateColor_);
    }
    StartCoroutine(RunAnimation());
}

Routine PopupDamageUI::RunAnimation() {
    Animator* a = animator.get();
    if (!a) {
        // With no animator there is no length to wait for, so the number is hidden at once.
        gameObject()->SetActive(false);
        co_return;
    }
    const AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    // Restarts the current state from time 0, since a reused popup may still stand at the end of
    // its last run.
    a->Play(info.name, 0, 0.0f);
    const float length = a->GetCurrentAnimatorStateInfo(0).length;
    co_await Seconds(length);
    gameObject()->SetActive(false);
}
