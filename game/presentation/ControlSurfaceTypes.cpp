/*
 * Registers four UI behaviours with the engine's reflection, tying string names to their data
 * members and handler methods. It keeps no state of its own; the work is one function, which has
 * to run before anything looks these types up by name.
 */
#include "game/presentation/ControlSurfaceTypes.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/presentation/PauseUI.h"
#include "game/presentation/SettingsUI.h"

using namespace engine;

void RegisterControlSurfaceTypes() {
    // The strings are independent of the C++ identifiers. The compiler catches a renamed member in
    // the pointer but not a wrong string, so a rename here must be matched wherever the old name
    // is used. Messages name methods to be called, while fields name data.
    Reflect<PauseUI, Behaviour>("PauseUI")
        .field("soundOn", &PauseUI::soundOn)
        .field("soundOff", &PauseUI::soundOff)
        .field("musicOn", &PauseUI::musicOn)
        .field("musicOff", &PauseUI::musicOff)
        .field("hapticOn", &PauseUI::hapticOn)
        .field("hapticOff", &PauseUI::hapticOff)
        .field("versionText", &PauseUI::versionText)
        .field("versionFormat", &PauseUI::versionFormat)
        .field("versionPosition", &PauseUI::versionPosition)
        .field("soundButton", &PauseUI::soundButton)
        .field("musicButton", &PauseUI::musicButton)
        .field("hapticButton", &PauseUI::hapticButton)
        .field("restoreButton", &PauseUI::restoreButton)
        .field("privacyButton", &PauseUI::privacyButton)
        .field("replayButton", &PauseUI::replayButton)
        .field("settingsButton", &PauseUI::settingsButton)
        .field("settingsPanel", &PauseUI::settingsPanel)
        .message("OnClickSound", &PauseUI::OnClickSound)
        .message("OnClickMusic", &PauseUI::OnClickMusic)
        .message("OnClickHaptic", &PauseUI::OnClickHaptic)
        .message("OnClickRestorepurchases", &PauseUI::OnClickRestorepurchases)
        .message("OnClickPrivacypolicy", &PauseUI::OnClickPrivacypolicy)
        .message("OnClickReplay", &PauseUI::OnClickReplay);
    Reflect<MissionSignUI, Behaviour>("MissionSignUI")
        .field("title", &MissionSignUI::title)
        .field("desc", &MissionSignUI::desc)
        .message("Open", &MissionSignUI::Open)
        .message("Close", &MissionSignUI::Close);
    // Only fields are listed for a row, so no method of it can be reached as a message through
    // this registration.
    Reflect<SettingRow, Behaviour>("SettingRow")
        .field("key", &SettingRow::key)
        .field("valueText", &SettingRow::valueText)
        .field("minusButton", &SettingRow::minusButton)
        .field("plusButton", &SettingRow::plusButton)
        .field("toggleButton", &SettingRow::toggleButton);
    // Other members of SettingsUI get no name here; a new one to be set by name needs its own
    // field entry.
    Reflect<SettingsUI, Behaviour>("SettingsUI").field("backButton", &SettingsUI::backButton);
}
