#pragma once
// The software mixer: voices (a clip, a position, pitch by resampling, volume, loop, pause)
// summed into three buses: unrouted, SFX and BGM. SFX and BGM each have a gain; BGM also passes
// a low-pass filter driven by the music filter value (1 leaves it as it is, lower muffles it).
// Output is interleaved stereo float at sampleRate().
//
// Thread-safe: the main thread starts and changes voices while the audio device's thread pulls
// frames with render(); one lock guards both. Without a device, advance() moves voices along in
// real time so one-shots still end and isPlaying reads as it would with sound.
// Game time (timeScale) never reaches here.

#include "engine/audio/AudioClip.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

namespace engine {

enum class MixerGroup { Master, SFX, BGM };

struct VoiceParams {
    float volume = 1.0f;  // the owner's volume (0 when muted)
    float scale = 1.0f;   // this voice's own factor (a one-shot's volumeScale)
    float pitch = 1.0f;   // playback rate; 2 plays an octave up in half the time
    bool loop = false;
    MixerGroup group = MixerGroup::Master;
    uint64_t owner = 0;  // who may stop or change it as a group (an AudioSource)
};

class MixerEngine {
public:
    static constexpr int kChannels = 2;
    static constexpr size_t kMaxVoices = 128;
    static constexpr float kMinPitch = 0.01f;
    static constexpr float kMaxPitch = 8.0f;

    explicit MixerEngine(int sampleRate = 48000);
    MixerEngine(const MixerEngine&) = delete;
    MixerEngine& operator=(const MixerEngine&) = delete;

    // The process's mixer, used by AudioSource and fed to the device. Never destroyed, so
    // sources that die during static destruction still find it.
    static MixerEngine& instance();

    int sampleRate() const;
    void setSampleRate(int rate);

    // Starts a voice; 0 (with a warning) for an unloaded or empty clip or when every voice is busy.
    uint64_t play(const AudioClipPtr& clip, const VoiceParams& params);
    void stop(uint64_t voice);
    void stopOwner(uint64_t owner);
    void stopAll();
    void setPaused(uint64_t voice, bool paused);
    void setOwnerPaused(uint64_t owner, bool paused);
    void setLoop(uint64_t voice, bool loop);
    void setOwnerVolume(uint64_t owner, float volume);
    void setOwnerPitch(uint64_t owner, float pitch);
    bool isActive(uint64_t voice) const;  // started and not yet ended (paused counts)
    bool isPaused(uint64_t voice) const;
    size_t voiceCount() const;
    size_t ownerVoiceCount(uint64_t owner) const;

    void setGroupGain(MixerGroup group, float gain);
    float groupGain(MixerGroup group) const;
    // BGMEQ: 1 bypasses the filter; below it the cutoff falls log-wise to 200 Hz at 0.
    void setMusicFilter(float value);
    float musicFilter() const;
    static float MusicCutoffHz(float value);

    // Mixes `frames` stereo frames into `out` (overwritten).
    void render(float* out, size_t frames);
    // Moves every playing voice on by `seconds` without mixing (silent runs).
    void advance(double seconds);

private:
    struct Voice {
        uint64_t id = 0;
        AudioClipPtr clip;
        VoiceParams p;
        double position = 0.0;  // in clip frames
        bool paused = false;
    };
    static constexpr size_t kBlock = 256;

    Voice* find(uint64_t id);
    const Voice* find(uint64_t id) const;
    double stepOf(const Voice& v) const;
    // Adds one block of `v` into `bus`; false when the voice ended.
    bool mixVoice(Voice& v, float* bus, size_t frames, float gain);
    void removeEnded();
    void updateFilter();

    mutable std::mutex mutex_;
    int sampleRate_;
    std::vector<Voice> voices_;
    uint64_t nextId_ = 1;
    float sfxGain_ = 1.0f, bgmGain_ = 1.0f;
    float musicFilter_ = 1.0f;
    float filterA_ = 1.0f;
    std::array<float, kChannels> filterState_{};
    std::array<float, kBlock * kChannels> main_{}, bgm_{};
};

}  // namespace engine
