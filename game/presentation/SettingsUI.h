#pragma once
// The settings panel, opened from the pause panel. Each row is a SettingRow naming its setting;
// the look and aim sensitivities live in the options record (LocalFile), everything else in the
// preference store (GameSettings and the comfort options). A change is saved at once and heard by whatever holds the
// setting (GameSettings listeners).

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <string_view>

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

// One row: the setting called `key`, its value shown in `valueText`, stepped down and up by the
// minus and plus buttons, or flipped (and choices cycled) by `toggleButton`.
class SettingRow : public engine::Behaviour {
public:
    std::string key;
    engine::Ref<engine::ui::Text> valueText;
    engine::Ref<engine::ui::Button> minusButton, plusButton, toggleButton;
};

class SettingsUI : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Button> backButton;

    void Start() override;
    void OnEnable() override;

    // Moves the setting one step down (-1) or up (+1), or flips it (0); saves; false for a key
    // no setting has.
    bool Step(std::string_view key, int direction);
    // How the row shows the value ("On", "Hold", "x1.25", "75%"); empty for an unknown key.
    static std::string ValueText(std::string_view key);
    static bool IsKnown(std::string_view key);

    void Close();

private:
    void Refresh();
    bool wired_ = false;
};
