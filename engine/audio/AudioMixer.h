#pragma once
// The mixer resource "AudioMixer": groups SFX and BGM and three exposed parameters.
//   "SFX", "BGM"  levels in decibels: -80 (or lower) is silent, 0 is full, up to +20
//   "BGMEQ"       the music filter value in [0, 1]: 1 leaves the music as it is, 0.3 muffles it
// Values outside the ranges are clamped; an unknown name or a non-finite value is refused
// (false, logged).

#include "engine/audio/MixerEngine.h"

#include <optional>
#include <string_view>

namespace engine {

class AudioMixer {
public:
    static constexpr float kSilentDb = -80.0f;
    static constexpr float kMaxDb = 20.0f;

    // Drives `engine`; the process's mixer drives MixerEngine::instance().
    explicit AudioMixer(MixerEngine& engine);
    static AudioMixer& instance();
    // The named mixer resource; null (with an error logged) for any name but "AudioMixer".
    static AudioMixer* Load(std::string_view name);

    bool SetFloat(std::string_view name, float value);
    bool GetFloat(std::string_view name, float& value) const;
    // Back to 0 dB and an open filter.
    void reset();

    // "SFX", "BGM" or "Master" (the mixer's root); nullopt for anything else.
    static std::optional<MixerGroup> FindGroup(std::string_view name);
    static float DbToGain(float db);

private:
    MixerEngine& engine_;
    float sfxDb_ = 0.0f, bgmDb_ = 0.0f, bgmEq_ = 1.0f;
};

}  // namespace engine
