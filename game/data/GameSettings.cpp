/*
 * Keeps one settings object in step with the preference store. Reload starts from the defaults and
 * replaces each value whose key exists; Save brings the values into range, writes them all and
 * then tells the listeners. Both mark the settings as loaded, so a later Load does nothing. Frame
 * rate and render scale reach the display only through ApplyDisplay.
 */
#include "game/data/GameSettings.h"

#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/platform/services/DisplaySettings.h"
#include "engine/platform/services/PlayerPrefs.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using engine::PlayerPrefs;

namespace {

struct ListenerEntry {
    int id;
    GameSettings::Listener fn;
};
// A function-local static, so the list exists by the first AddListener even if that runs during
// static initialisation.
std::vector<ListenerEntry>& Listeners() {
    static std::vector<ListenerEntry> v;
    return v;
}

// A stored number other than 0 or 1 goes by its sign: 5 reads as true and -3 as false, each with a
// warning.
bool ReadBool(std::string_view key, bool fallback) {
    if (!PlayerPrefs::HasKey(key)) return fallback;
    const int v = PlayerPrefs::GetInt(key, fallback ? 1 : 0);
    if (v != 0 && v != 1) {
        const bool clamped = v > 0;
        engine::Log::WarningF("setting {} = {} is not 0 or 1; using {}", key, v, clamped ? 1 : 0);
        return clamped;
    }
    return v == 1;
}

float ReadFloat(std::string_view key, float fallback, float min, float max) {
    if (!PlayerPrefs::HasKey(key)) return fallback;
    const float v = PlayerPrefs::GetFloat(key, fallback);
    // Tested before the clamp, because NaN would pass through it and an infinity would turn into a
    // limit. Both give the fallback instead.
    if (!std::isfinite(v)) {
        engine::Log::WarningF("setting {} is not a number; using {}", key, fallback);
        return fallback;
    }
    // With limits 0.5 and 2.0, a stored 3.0 becomes 2.0 and is logged.
    const float clamped = std::clamp(v, min, max);
    if (clamped != v)
        engine::Log::WarningF("setting {} = {} is outside {}..{}; using {}", key, v, min, max, clamped);
    return clamped;
}

}  // namespace

GameSettings& GameSettings::Instance() {
    static GameSettings settings;
    return settings;
}

void GameSettings::Load() {
    if (loaded_) return;
    Reload();
}

void GameSettings::Reload() {
    loaded_ = true;
    // The reset supplies the fallback of each read below, so a key missing from the store gives
    // the default and not the value held before.
    Reset();
    invertVertical = ReadBool(kInvertVertical, invertVertical);
    zoomScaledAim = ReadBool(kZoomScaledAim, zoomScaledAim);
    // Hold and Toggle are stored as 0 and 1, so the bool reader serves here; it could not tell a
    // third mode apart.
    aimMode = ReadBool(kAimMode, aimMode == AimMode::Toggle) ? AimMode::Toggle : AimMode::Hold;
    leftHanded = ReadBool(kLeftHanded, leftHanded);
    lockAssistStrength = ReadFloat(kLockAssist, lockAssistStrength, kMinAssist, kMaxAssist);
    gaugeSpeed = ReadFloat(kGaugeSpeed, gaugeSpeed, kMinGaugeSpeed, kMaxGaugeSpeed);
    renderScale = ReadFloat(kRenderScale, renderScale, kMinRenderScale, kMaxRenderScale);
    if (PlayerPrefs::HasKey(kFrameRateCap)) {
        // The midpoint goes down: 45 gives 30 and 46 gives 60.
        const int fps = PlayerPrefs::GetInt(kFrameRateCap, frameRateCap);
        // Only the two caps exist; anything else goes to the nearer one.
        frameRateCap = fps <= 45 ? 30 : 60;
        if (fps != frameRateCap)
            engine::Log::WarningF("setting {} = {} is neither 30 nor 60; using {}", kFrameRateCap, fps,
                                  frameRateCap);
    }
}

void GameSettings::Save() {
    loaded_ = true;
    // The fields are public and may hold anything by now, so they are brought into range before
    // the store or a listener sees them.
    lockAssistStrength = std::clamp(lockAssistStrength, kMinAssist, kMaxAssist);
    gaugeSpeed = std::clamp(gaugeSpeed, kMinGaugeSpeed, kMaxGaugeSpeed);
    renderScale = std::clamp(renderScale, kMinRenderScale, kMaxRenderScale);
    frameRateCap = frameRateCap <= 45 ? 30 : 60;
    PlayerPrefs::SetInt(kInvertVertical, invertVertical ? 1 : 0);
    PlayerPrefs::SetInt(kZoomScaledAim, zoomScaledAim ? 1 : 0);
    PlayerPrefs::SetInt(kAimMode, static_cast<int>(aimMode));
    PlayerPrefs::SetInt(kLeftHanded, leftHanded ? 1 : 0);
    PlayerPrefs::SetFloat(kLockAssist, lockAssistStrength);
    PlayerPrefs::SetFloat(kGaugeSpeed, gaugeSpeed);
    PlayerPrefs::SetInt(kFrameRateCap, frameRateCap);
    PlayerPrefs::SetFloat(kRenderScale, renderScale);
    if (!PlayerPrefs::Save())
        engine::Log::Warning("the settings are kept for this run only: the preference store cannot be saved");
    // Because of the copy, a listener added during this round waits for the next Save, and one
    // removed by an earlier listener is still called this time.
    const std::vector<ListenerEntry> listeners = Listeners();  // a listener may remove itself
    for (const auto& l : listeners) l.fn(*this);
}

// Assigning a fresh object also clears loaded_, so the flag is carried across. Without that, the
// next Load would read the store again and undo the reset.
void GameSettings::Reset() {
    const bool wasLoaded = loaded_;
    *this = GameSettings{};
    loaded_ = wasLoaded;
}

void GameSettings::ApplyDisplay(bool windowed) const {
    engine::DisplaySettings::setTargetFrameRate(frameRateCap);
    if (!windowed) return;
    // The base size outlives the call so that scales do not compound: at 0.5 a width of 1000
    // becomes 500, and scaling the current width again would make it 250.
    static int baseW = 0, baseH = 0;
    if (baseW == 0 || engine::DisplaySettings::resolutionVersion() == 0) {
        baseW = engine::Screen::width();
        baseH = engine::Screen::height();
    }
    if (baseW < 1 || baseH < 1) return;
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(baseW) * renderScale)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(baseH) * renderScale)));
    if (w != engine::Screen::width() || h != engine::Screen::height())
        engine::DisplaySettings::SetResolution(w, h, engine::DisplaySettings::fullScreen());
}

float GameSettings::AimScale(float fov, float baseFov) const {
    // The negated comparisons also catch NaN, which a test for <= 0 would let through. A fov of 30
    // over a base of 60 gives 0.5.
    if (!zoomScaledAim || !(fov > 0.0f) || !(baseFov > 0.0f)) return 1.0f;
    return fov / baseFov;
}

// Ids count up from 1 and are not handed out again, so an old id cannot remove a newer listener.
int GameSettings::AddListener(Listener listener) {
    static int next = 1;
    Listeners().push_back({next, std::move(listener)});
    return next++;
}

void GameSettings::RemoveListener(int id) {
    std::erase_if(Listeners(), [id](const ListenerEntry& e) { return e.id == id; });
}
