/*
 * Replaces the text of a UI element with the localised text for its key. Start, OnEnable and the
 * broadcast all end in OnLocalize.
 */
#include "game/data/TextLocaliserUI.h"

#include "engine/scene/Reflect.h"
#include "engine/ui/Text.h"
#include "game/data/LocalisationSystem.h"

void TextLocaliserUI::Start() {
    started = true;
    OnLocalize();
}

void TextLocaliserUI::OnEnable() {
    // Enabling before Start does nothing, as Start does the first refresh itself.
    if (started) OnLocalize();
}

void TextLocaliserUI::OnLocalize() {
    engine::ui::Text* widget = GetComponent<engine::ui::Text>();
    if (widget) text = widget->text();
    // Without an authored key, the text first shown becomes the key and stays it, so later
    // refreshes do not look up translated text.
    if (key.empty() && !text.empty()) key = text;
    if (key.empty()) return;
    // An empty result (nothing loaded) leaves what is shown.
    std::string localised = LocalisationSystem::Get(key);
    if (localised.empty()) return;
    text = std::move(localised);
    if (widget) widget->setText(text);
}

void TextLocaliserUI::Register() {
    engine::Reflect<TextLocaliserUI, engine::Behaviour>("TextLocaliserUI")
        .field("key", &TextLocaliserUI::key)
        .field("text", &TextLocaliserUI::text)
        .message("OnLocalize", &TextLocaliserUI::OnLocalize);
}
