/*
 * Shows game settings as text rows and changes them one step at a time. A row's key ties
 * everything together: Start binds the row's buttons to Step, Step changes and stores the value,
 * and Refresh asks ValueText for the new text of the rows. The sensitivities go through LocalFile,
 * the comfort switches through ComfortOptions and the remaining keys through GameSettings, so both
 * reading and stepping branch on the key.
 */
#include "game/presentation/SettingsUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/GameSettings.h"
#include "game/data/LocalFile.h"
#include "game/presentation/ComfortOptions.h"
#include "game/presentation/GameSound.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

constexpr float kMinSensi = 0.5f, kMaxSensi = 10.0f, kSensiStep = 0.5f;

// A value off the grid is first rounded onto it, then moved: 1.3 with step 0.5 rounds to 1.5, so
// up gives 2.0 and down gives 1.0.
float StepFloat(float value, int direction, float step, float min, float max) {
    // Snapped to the step grid so repeated steps never drift.
    const float next = std::round(value / step) * step + static_cast<float>(direction) * step;
    // At a limit the step has no effect: 10.0 plus 0.5 comes back as 10.0 when max is 10.0.
    return std::clamp(next, min, max);
}

std::string OnOff(bool b) { return b ? "On" : "Off"; }

// Rounding, not truncating, keeps a product a hair under a whole number from showing one percent
// too low; 0.75 gives "75%".
std::string Percent(float v) { return fmt::format("{}%", static_cast<int>(std::lround(v * 100.0f))); }

std::string Sensi(float v) { return fmt::format("{:.1f}", v); }

}  // namespace

bool SettingsUI::IsKnown(std::string_view key) {
    // A new setting needs an entry here and a branch in both ValueText and Step. With the entry
    // alone, Step would save, play its sound and return true without changing a value.
    static constexpr std::string_view kKeys[] = {
        "lookSensitivity", "aimSensitivity",     "invertVertical", "zoomScaledAim", "aimMode",
        "leftHanded",      "lockAssistStrength", "gaugeSpeed",     "frameRateCap",  "renderScale",
        "reduceMotion",    "safeColours",        "largeText"};
    return std::find(std::begin(kKeys), std::end(kKeys), key) != std::end(kKeys);
}

std::string SettingsUI::ValueText(std::string_view key) {
    GameSettings& s = GameSettings::Instance();
    s.Load();
    if (key == "lookSensitivity" || key == "aimSensitivity") {
        LocalFile* file = LocalFile::Instance();
        // The text is also empty for a known sensitivity key while there is no LocalFile.
        if (!file) return {};
        file->GameOptionLoad();
        return Sensi(key == "lookSensitivity" ? file->RotateSensi() : file->AimingSensi());
    }
    if (key == "invertVertical") return OnOff(s.invertVertical);
    if (key == "zoomScaledAim") return OnOff(s.zoomScaledAim);
    if (key == "leftHanded") return OnOff(s.leftHanded);
    if (key == "aimMode") return s.aimMode == GameSettings::AimMode::Hold ? "Hold" : "Toggle";
    if (key == "lockAssistStrength") return Percent(s.lockAssistStrength);
    // The g format drops trailing zeros, so 1.25 shows as "x1.25" and 1.0 as "x1".
    if (key == "gaugeSpeed") return fmt::format("x{:g}", s.gaugeSpeed);
    if (key == "frameRateCap") return fmt::format("{} fps", s.frameRateCap);
    if (key == "renderScale") return Percent(s.renderScale);
    if (key == "reduceMotion") return OnOff(ComfortOptions::ReduceMotion());
    if (key == "safeColours") return OnOff(ComfortOptions::SafeColours());
    if (key == "largeText") return OnOff(ComfortOptions::LargeText());
    return {};
}

// Picks the store by key, changes the value there, then plays the sound and redraws. It returns
// false before any change when the key is unknown or a sensitivity has no LocalFile.
bool SettingsUI::Step(std::string_view key, int direction) {
    if (!IsKnown(key)) {
        Log::ErrorF("settings: no setting is called \"{}\"", key);
        return false;
    }
    // Larger inputs still move a single step: 5 becomes 1.
    direction = std::clamp(direction, -1, 1);
    if (key == "lookSensitivity" || key == "aimSensitivity") {
        LocalFile* file = LocalFile::Instance();
        if (!file) return false;
        file->GameOptionLoad();
        const bool look = key == "lookSensitivity";
        const float now = look ? file->RotateSensi() : file->AimingSensi();
        // A number cannot be flipped, so direction 0 counts as one step up.
        const float next = StepFloat(now, direction == 0 ? 1 : direction, kSensiStep, kMinSensi, kMaxSensi);
        if (look)
            file->setRotateSensi(next);  // saves the options record
        else
            file->setAimingSensi(next);
    } else if (key == "reduceMotion") {
        // Switches ignore the direction, so minus, plus and toggle buttons all flip them.
        ComfortOptions::SetReduceMotion(!ComfortOptions::ReduceMotion());
    } else if (key == "safeColours") {
        ComfortOptions::SetSafeColours(!ComfortOptions::SafeColours());
    } else if (key == "largeText") {
        ComfortOptions::SetLargeText(!ComfortOptions::LargeText());
    } else {
        GameSettings& s = GameSettings::Instance();
        // Load comes before the change and Save after it, so the step starts from the loaded
        // value. The key can match only one of the tests between them.
        s.Load();
        if (key == "invertVertical") s.invertVertical = !s.invertVertical;
        if (key == "zoomScaledAim") s.zoomScaledAim = !s.zoomScaledAim;
        if (key == "leftHanded") s.leftHanded = !s.leftHanded;
        if (key == "aimMode")
            s.aimMode = s.aimMode == GameSettings::AimMode::Hold ? GameSettings::AimMode::Toggle
                                                                 : GameSettings::AimMode::Hold;
        // Any cap other than 60 goes to 60, so the value is back on one of the two choices after
        // one press.
        if (key == "frameRateCap") s.frameRateCap = s.frameRateCap == 60 ? 30 : 60;
        const int d = direction == 0 ? 1 : direction;
        if (key == "lockAssistStrength")
            s.lockAssistStrength =
                StepFloat(s.lockAssistStrength, d, 0.25f, GameSettings::kMinAssist, GameSettings::kMaxAssist);
        if (key == "gaugeSpeed")
            s.gaugeSpeed =
                StepFloat(s.gaugeSpeed, d, 0.25f, GameSettings::kMinGaugeSpeed, GameSettings::kMaxGaugeSpeed);
        if (key == "renderScale")
            s.renderScale = StepFloat(s.renderScale, d, 0.25f, GameSettings::kMinRenderScale,
                                      GameSettings::kMaxRenderScale);
        s.Save();
    }
    if (GameSound* sound = GameSound::Instance.get()) sound->PlaySoundButtonSuccess();
    Refresh();
    return true;
}

// The wired_ flag keeps a second call from adding the listeners again, which would make one press
// step twice.
void SettingsUI::Start() {
    if (wired_) return;
    wired_ = true;
    Ref<SettingsUI> self = this;
    if (backButton)
        backButton->onClick.AddListener([self] {
            if (self) self->Close();
        });
    for (SettingRow* row : gameObject()->GetComponentsInChildren<SettingRow>(true)) {
        if (!IsKnown(row->key)) {
            // An unknown key costs only its own row: its buttons stay unwired and Refresh writes
            // it an empty text, while the other rows work.
            Log::ErrorF("settings: row {} names no setting (\"{}\")", row->gameObject()->name(), row->key);
            continue;
        }
        // The listeners hold their own copy of the key. Changing row->key later alters the value
        // shown, but the buttons go on stepping the setting named here.
        const std::string key = row->key;
        auto wire = [&](const Ref<ui::Button>& b, int direction) {
            // Buttons are optional, so a row may have just the minus and plus pair or just a
            // toggle.
            if (b)
                b->onClick.AddListener([self, key, direction] {
                    if (self) self->Step(key, direction);
                });
        };
        wire(row->minusButton, -1);
        wire(row->plusButton, 1);
        wire(row->toggleButton, 0);
    }
    Refresh();
}

// Values may have changed while the panel was hidden, so the rows are reread each time it is
// enabled.
void SettingsUI::OnEnable() { Refresh(); }

void SettingsUI::Refresh() {
    for (SettingRow* row : gameObject()->GetComponentsInChildren<SettingRow>(true))
        if (row->valueText) row->valueText->setText(ValueText(row->key));
}

void SettingsUI::Close() {
    if (GameSound* sound = GameSound::Instance.get()) sound->PlaySoundButtonSuccess();
    // Only hides the panel; the listeners stay wired for the next opening.
    gameObject()->SetActive(false);
}
