/*
 * Drives the pause panel: Start shows the saved options, places the version line and connects the
 * buttons to the OnClick methods. The three switch handlers share one path: flip the option, save
 * it, play the click, then refresh the switches from the stored record. Sound and music also set
 * their mixer volume to 1 or 0. Most collaborators are looked up at the time of use and tested for
 * null, so a handler does less or nothing when one is absent.
 */
#include "game/presentation/PauseUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/services/AppInfo.h"
#include "engine/platform/services/UrlOpener.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/LocalFile.h"
#include "game/data/TovelFunc.h"
#include "game/presentation/GameSound.h"
#include "game/services/ServiceManager.h"
#include "game/stage/GameManager.h"

#include <nlohmann/json.hpp>

using namespace engine;

namespace {

// The two objects are opposites, so one value decides both: true shows the first and hides the
// second. Either may be unset.
void SetPair(const Ref<GameObject>& on, const Ref<GameObject>& off, bool value) {
    if (on) on->SetActive(value);
    if (off) off->SetActive(!value);
}

void PlayButtonSuccess() {
    if (GameSound* sound = GameSound::Instance.get()) sound->PlaySoundButtonSuccess();
}

Routine WaitAFrame() { co_await NextFrame(); }

Routine WaitAFrameAndHide(GameObject* panel) {
    co_await NextFrame();
    panel->SetActive(false);
}

}  // namespace

void PauseUI::Start() {
    UpdateSwitches();
    if (ui::Text* text = versionText.get()) {
        text->setText(versionFormat + AppInfo::version());
        Transform* t = text->transform();
        versionPosition = t->position();
        // Only the height is replaced; x and z stay as laid out.
        versionPosition.y = AdTypeService::Instance().GetBottomPosition();
        t->setPosition(versionPosition);
    }
    // Guards against adding the listeners twice. With two on one button, a click would flip an
    // option and flip it straight back.
    if (wired_) return;
    wired_ = true;
    Ref<PauseUI> self = this;
    auto wire = [&](const Ref<ui::Button>& b, void (PauseUI::*fn)()) {
        if (b)
            b->onClick.AddListener([self, fn] {
                // The panel is looked up through the Ref at click time, so a click that comes
                // after it has gone does nothing.
                if (PauseUI* p = self.get()) (p->*fn)();
            });
    };
    wire(soundButton, &PauseUI::OnClickSound);
    wire(musicButton, &PauseUI::OnClickMusic);
    wire(hapticButton, &PauseUI::OnClickHaptic);
    wire(restoreButton, &PauseUI::OnClickRestorepurchases);
    wire(privacyButton, &PauseUI::OnClickPrivacypolicy);
    wire(replayButton, &PauseUI::OnClickReplay);
    wire(settingsButton, &PauseUI::OnClickSettings);
}

// Loads the options again before showing them, so a handler must save its change first or the load
// could bring the old value back.
void PauseUI::UpdateSwitches() {
    LocalFile* file = LocalFile::Instance();
    if (!file) return;
    file->GameOptionLoad();
    const auto& o = file->GameOptionData;
    SetPair(soundOn, soundOff, o.isSoundEffect);
    SetPair(musicOn, musicOff, o.isBGM);
    SetPair(hapticOn, hapticOff, o.isHaptic);
}

// The option flips before the click is asked for, so switching effects off is silent and switching
// them on is heard; the mixer follows in the same step, before anything is mixed.
void PauseUI::OnClickSound() {
    LocalFile* file = LocalFile::Instance();
    if (!file) return;
    file->GameOptionData.isSoundEffect = !file->GameOptionData.isSoundEffect;
    file->GameOptionSave();
    PlayButtonSuccess();
    UpdateSwitches();
    TovelFunc::SetSFXValue(file->GameOptionData.isSoundEffect ? 1.0f : 0.0f);
}

void PauseUI::OnClickMusic() {
    LocalFile* file = LocalFile::Instance();
    if (!file) return;
    file->GameOptionData.isBGM = !file->GameOptionData.isBGM;
    file->GameOptionSave();
    // Follows the save, as UpdateSwitches reloads the record that the volume below is then read
    // from.
    PlayButtonSuccess();
    UpdateSwitches();
    TovelFunc::SetBGMValue(file->GameOptionData.isBGM ? 1.0f : 0.0f);
}

void PauseUI::OnClickHaptic() {
    LocalFile* file = LocalFile::Instance();
    if (!file) return;
    file->GameOptionData.isHaptic = !file->GameOptionData.isHaptic;
    file->GameOptionSave();
    PlayButtonSuccess();
    UpdateSwitches();
}

void PauseUI::OnClickRestorepurchases() { PlayButtonSuccess(); }

// Works through the checks in order, from the file's existence to the address itself, and stops at
// the first that fails. The reason goes to why when the caller passed one; the result is then
// empty.
std::optional<std::string> PauseUI::PrivacyPolicyUrl(std::string* why) {
    auto fail = [&](std::string reason) -> std::optional<std::string> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (!Resources::Exists("config/settings", ".json")) return fail("config/settings.json is missing");
    // The last argument turns parse exceptions off, so malformed text comes back as a discarded
    // value, which the next test catches.
    const nlohmann::json config =
        nlohmann::json::parse(Resources::ReadText("config/settings", ".json"), nullptr, false);
    if (config.is_discarded() || !config.is_object())
        return fail("config/settings.json is not a JSON object");
    auto it = config.find("privacyPolicyUrl");
    if (it == config.end() || !it->is_string())
        return fail("config/settings.json: privacyPolicyUrl is not set");
    std::string url = it->get<std::string>();
    // Check hands back a reason when it rejects the address and nothing when it accepts it.
    if (auto bad = UrlOpener::Check(url)) return fail("config/settings.json: privacyPolicyUrl: " + *bad);
    return url;
}

void PauseUI::OnClickPrivacypolicy() {
    PlayButtonSuccess();
    std::string why;
    if (auto url = PrivacyPolicyUrl(&why))
        UrlOpener::OpenUrl(*url);
    else
        Log::Error("the privacy policy cannot be opened: " + why);
}

void PauseUI::OnClickReplay() {
    AdTypeService& ads = AdTypeService::Instance();
    // While the cool time is still running the replay starts directly; otherwise it is left to the
    // callback given to the ad.
    if (!ads.AdCoolTimeComplete()) {
        if (GameManager* gm = GameManager::Instance.get()) gm->Replay();
        return;
    }
    ads.ShowInterstitialAd([] {
        if (GameManager* gm = GameManager::Instance.get()) gm->Replay();
    });
}

void PauseUI::OnClickSettings() {
    PlayButtonSuccess();
    if (settingsPanel) settingsPanel->SetActive(true);
}

void MissionSignUI::Open() {
    // Must come before StartCoroutine, for the reason given in Close: an inactive host runs no
    // routine.
    gameObject()->SetActive(true);
    StartCoroutine(WaitAFrame());
}

void MissionSignUI::Close() {
    if (!gameObject()->activeInHierarchy()) return;  // an inactive host runs no routine
    StartCoroutine(WaitAFrameAndHide(gameObject()));
}
