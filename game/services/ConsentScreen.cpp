/*
 * Builds the consent dialog in code, stores the choice and reports it to whoever opened it. Open
 * creates a root object that survives scene changes, sets the callback and calls Build, which lays
 * out the shade, the panel and two buttons. Both buttons end in Answer, where the callback doubles
 * as the mark that no answer has been given yet.
 */
#include "game/services/ConsentScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/services/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Above the game's canvases, below the ads.
constexpr int kSortingOrder = 29000;

// Passing false to SetParent keeps the new object's local values instead of preserving its world
// placement. Equal anchors make size the real size; anchors from 0 to 1 stretch the rectangle over
// its parent, and size is then added to that.
ui::RectTransform* MakeRect(GameObject* parent, const char* name, Vector2 anchorMin, Vector2 anchorMax,
                            Vector2 pos, Vector2 size) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetParent(parent->transform(), false);
    auto* rt = g->AddComponent<ui::RectTransform>();
    rt->setAnchorMin(anchorMin);
    rt->setAnchorMax(anchorMax);
    rt->setAnchoredPosition(pos);
    rt->setSizeDelta(size);
    return rt;
}

ui::Text* Label(GameObject* parent, const char* name, Vector2 pos, Vector2 size, int fontSize,
                const char* text, Color color, ui::TextAnchor align = ui::TextAnchor::MiddleCenter) {
    auto* t =
        MakeRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size)->gameObject()->AddComponent<ui::Text>();
    t->fontSize = fontSize;
    t->alignment = align;
    t->setColor(color);
    // Text takes no raycasts, so it cannot catch a tap meant for something else.
    t->setRaycastTarget(false);
    t->setText(text);
    return t;
}

void MakeButton(GameObject* parent, const char* name, Vector2 pos, const char* text, Color fill, Color ink,
                std::function<void()> onClick) {
    auto* rt = MakeRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, {760, 150});
    rt->gameObject()->AddComponent<ui::Image>()->setColor(fill);
    rt->gameObject()->AddComponent<ui::Button>()->onClick.AddListener(std::move(onClick));
    // Full anchors with zero size make the caption cover the whole button, and its raycasts are
    // off so that the tap reaches the button's image.
    auto* label = MakeRect(rt->gameObject(), "Text", {0, 0}, {1, 1}, {0, 0}, {0, 0})
                      ->gameObject()
                      ->AddComponent<ui::Text>();
    label->fontSize = 50;
    label->alignment = ui::TextAnchor::MiddleCenter;
    label->setColor(ink);
    label->setRaycastTarget(false);
    label->setText(text);
}

}  // namespace

// An absent key and a stored refusal are different results: the first gives no value, the second
// gives false. A caller must test for a value before reading the answer.
std::optional<bool> ConsentScreen::Stored() {
    if (!PlayerPrefs::HasKey(kPrefsKey)) return std::nullopt;
    return PlayerPrefs::GetInt(kPrefsKey, 0) == 1;
}

void ConsentScreen::Store(bool personalised) {
    PlayerPrefs::SetInt(kPrefsKey, personalised ? 1 : 0);
    // Saved at once, so the answer does not depend on a later save.
    PlayerPrefs::Save();
}

ConsentScreen* ConsentScreen::Open(std::function<void(bool)> answered) {
    GameObject* root = GameObject::Create("ConsentScreen");
    DontDestroyOnLoad(root);
    auto* screen = root->AddComponent<ConsentScreen>();
    screen->answered_ = std::move(answered);
    screen->Build();
    return screen;
}

void ConsentScreen::Build() {
    GameObject* root = gameObject();
    root->AddComponent<ui::Canvas>()->sortingOrder = kSortingOrder;
    root->AddComponent<ui::CanvasScaler>();
    // Buttons need an event system to receive taps. One is added only if none is current, and
    // since it sits on the root it goes away with the screen.
    if (!ui::EventSystem::current()) root->AddComponent<ui::EventSystem>();

    auto* shade = MakeRect(root, "Shade", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    shade->gameObject()->AddComponent<ui::Image>()->setColor(
        {0.03f, 0.02f, 0.06f, 0.82f});  // blocks the game

    auto* panel = MakeRect(root, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {940, 1240});
    panel->gameObject()->AddComponent<ui::Image>()->setColor({0.13f, 0.1f, 0.2f, 1.0f});
    GameObject* p = panel->gameObject();
    const Color ink{0.96f, 0.94f, 0.99f, 1.0f};
    const Color soft{0.78f, 0.74f, 0.86f, 1.0f};
    Label(p, "Title", {0, 500}, {860, 110}, 64, "Ads and your privacy", {1.0f, 0.81f, 0.42f, 1.0f});
    Label(p, "Body", {0, 190}, {840, 480}, 40,
          "This game is free because it shows ads.\n\n"
          "May the ad networks use data about how you use this device to choose ads that suit you? "
          "If you say no, you still see ads, just not personalised ones.\n\n"
          "You are asked once; your answer is kept on this device.",
          soft, ui::TextAnchor::UpperLeft);
    // The buttons are 150 high with centres 190 apart, at -240 and -430, which leaves a gap of 40
    // between them.
    MakeButton(p, "Allow", {0, -240}, "Allow personalised ads", {1.0f, 0.81f, 0.42f, 1.0f},
               {0.1f, 0.07f, 0.15f, 1.0f}, [this] { Answer(true); });
    MakeButton(p, "Decline", {0, -430}, "No, thanks", {0.27f, 0.22f, 0.36f, 1.0f}, ink,
               [this] { Answer(false); });
}

void ConsentScreen::Answer(bool personalised) {
    if (!answered_) return;  // answered already (a double tap)
    Store(personalised);
    // The callback is moved to a local and the member cleared explicitly, since a moved-from
    // std::function is not guaranteed to be empty. The second-tap check depends on that, and the
    // local copy stays valid whatever happens to the screen after Destroy.
    auto answered = std::move(answered_);
    answered_ = nullptr;
    Destroy(gameObject());
    answered(personalised);
}
