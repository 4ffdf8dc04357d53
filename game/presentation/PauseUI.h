#pragma once
// The pause panel the HUD's pause button opens: switches for sound effects, music and
// vibration (kept in the options record), a replay (after an interstitial when the ad cool time
// allows one), the privacy-policy page, the settings panel, and the version line above the banner.
// Its resume button is the pause button again (GameUIAnchor::OnPauseButtonClick).

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

#include <optional>
#include <string>

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class PauseUI : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> soundOn, soundOff;
    engine::Ref<engine::GameObject> musicOn, musicOff;
    engine::Ref<engine::GameObject> hapticOn, hapticOff;
    engine::Ref<engine::ui::Text> versionText;
    std::string versionFormat = "Version : ";
    engine::Vector3 versionPosition{0, 0, 0};

    // The panel's buttons, wired before the first frame when set.
    engine::Ref<engine::ui::Button> soundButton, musicButton, hapticButton;
    engine::Ref<engine::ui::Button> restoreButton, privacyButton, replayButton;
    engine::Ref<engine::ui::Button> settingsButton;
    // The settings panel that settingsButton opens.
    engine::Ref<engine::GameObject> settingsPanel;

    void Start() override;

    void OnClickSound();
    void OnClickMusic();
    void OnClickHaptic();
    void OnClickRestorepurchases();
    void OnClickPrivacypolicy();
    void OnClickReplay();
    void OnClickSettings();

    // The privacy-policy page: "privacyPolicyUrl" of assets/config/settings.json when it is an
    // https address; otherwise why not (logged by OnClickPrivacypolicy, nothing opened).
    static std::optional<std::string> PrivacyPolicyUrl(std::string* why = nullptr);

private:
    void UpdateSwitches();
    bool wired_ = false;
};

// A titled panel that can be opened and closed; nothing in the game opens it yet.
class MissionSignUI : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> desc;

    void Open();
    void Close();
};
