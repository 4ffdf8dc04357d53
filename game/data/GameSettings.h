#pragma once
// The player's settings beyond the options record: kept in the preference store (PlayerPrefs,
// keys "settings.*") so the five save files keep their format. The look and aim sensitivities,
// sound, music, vibration and language stay in the options record (LocalFile). Every default is
// the game as designed; a stored value out of range is clamped and logged, never fatal.

#include <functional>
#include <string_view>

class GameSettings {
public:
    enum class AimMode { Hold = 0, Toggle = 1 };

    static constexpr float kMinAssist = 0.0f, kMaxAssist = 1.0f;
    static constexpr float kMinGaugeSpeed = 0.5f, kMaxGaugeSpeed = 2.0f;
    static constexpr float kMinRenderScale = 0.5f, kMaxRenderScale = 1.0f;

    bool invertVertical = false;
    // Aim swipes scaled by the field of view over the base one, so a deep zoom aims finer.
    bool zoomScaledAim = false;
    // Hold: the scope stays up while a finger is down. Toggle: the aim button opens and closes it.
    AimMode aimMode = AimMode::Hold;
    // The control buttons mirrored left to right.
    bool leftHanded = false;
    // How strongly the lock assistance pulls the aim: 1 as designed, 0 none.
    float lockAssistStrength = 1.0f;
    // Multiplies how fast the lock gauge fills: 1 as designed.
    float gaugeSpeed = 1.0f;
    int frameRateCap = 60;  // 30 or 60
    float renderScale = 1.0f;

    static GameSettings& Instance();

    // Reads the store (once per data folder; Reload forces it). Values out of range are clamped
    // and logged with their key.
    void Load();
    void Reload();
    // Writes every value to the store and saves it.
    void Save();
    // Back to the defaults (not saved).
    void Reset();

    // The frame-rate cap always; the render scale only when `windowed` (a headless run keeps the
    // screen its input scripts were written for). The scale is taken of the size the window had
    // before any scale was applied.
    void ApplyDisplay(bool windowed) const;

    // The field-of-view factor aim swipes are multiplied by: fov / baseFov when zoomScaledAim is
    // on (and both are positive), else 1.
    float AimScale(float fov, float baseFov) const;
    // A swipe's vertical delta with invertVertical applied.
    float Vertical(float dy) const { return invertVertical ? -dy : dy; }

    // Called after every Save, so the parts that hold a setting pick up the new value.
    using Listener = std::function<void(const GameSettings&)>;
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    // Key names in the store.
    static constexpr std::string_view kInvertVertical = "settings.invertVertical";
    static constexpr std::string_view kZoomScaledAim = "settings.zoomScaledAim";
    static constexpr std::string_view kAimMode = "settings.aimMode";
    static constexpr std::string_view kLeftHanded = "settings.leftHanded";
    static constexpr std::string_view kLockAssist = "settings.lockAssistStrength";
    static constexpr std::string_view kGaugeSpeed = "settings.gaugeSpeed";
    static constexpr std::string_view kFrameRateCap = "settings.frameRateCap";
    static constexpr std::string_view kRenderScale = "settings.renderScale";

private:
    bool loaded_ = false;
};
