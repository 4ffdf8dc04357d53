/*
 * Turns named parameters into settings of a MixerEngine. Decibel levels become linear gains on the
 * way, while the filter value passes through unchanged. The clamped parameter values stay here for
 * GetFloat and the engine holds what is heard, so SetFloat and reset() must update both sides.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioMixer::AudioMixer(MixerEngine& engine) : engine_(engine) { reset(); }

AudioMixer& AudioMixer::instance() {
    // Never deleted, like the engine it refers to, so it can still be used during static
    // destruction.
    static AudioMixer* mixer = new AudioMixer(MixerEngine::instance());
    return *mixer;
}

AudioMixer* AudioMixer::Load(std::string_view name) {
    if (name == "AudioMixer") return &instance();
    Log::ErrorF("audio: no mixer resource named \"{}\" (there is only \"AudioMixer\")", name);
    return nullptr;
}

float AudioMixer::DbToGain(float db) {
    // The floor is cut to true zero, where the formula would still give 0.0001. Otherwise -20 dB
    // gives 0.1, 0 dB gives 1 and +20 dB gives 10.
    if (db <= kSilentDb) return 0.0f;
    return std::pow(10.0f, std::min(db, kMaxDb) / 20.0f);
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    // Tested before the clamps because std::clamp lets NaN through.
    if (!std::isfinite(value)) {
        Log::ErrorF("audio: mixer parameter \"{}\" set to a non-finite value", name);
        return false;
    }
    if (name == "SFX") {
        sfxDb_ = std::clamp(value, kSilentDb, kMaxDb);
        engine_.setGroupGain(MixerGroup::SFX, DbToGain(sfxDb_));
    } else if (name == "BGM") {
        bgmDb_ = std::clamp(value, kSilentDb, kMaxDb);
        engine_.setGroupGain(MixerGroup::BGM, DbToGain(bgmDb_));
    } else if (name == "BGMEQ") {
        bgmEq_ = std::clamp(value, 0.0f, 1.0f);
        engine_.setMusicFilter(bgmEq_);
    } else {
        Log::ErrorF("audio: the mixer exposes no parameter \"{}\" (SFX, BGM, BGMEQ)", name);
        return false;
    }
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    if (name == "SFX")
        value = sfxDb_;
    else if (name == "BGM")
        value = bgmDb_;
    else if (name == "BGMEQ")
        value = bgmEq_;
    else
        return false;
    return true;
}

void AudioMixer::reset() {
    sfxDb_ = bgmDb_ = 0.0f;
    bgmEq_ = 1.0f;
    engine_.setGroupGain(MixerGroup::SFX, 1.0f);
    engine_.setGroupGain(MixerGroup::BGM, 1.0f);
    engine_.setMusicFilter(1.0f);
}

std::optional<MixerGroup> AudioMixer::FindGroup(std::string_view name) {
    if (name == "SFX") return MixerGroup::SFX;
    if (name == "BGM") return MixerGroup::BGM;
    if (name == "Master") return MixerGroup::Master;
    return std::nullopt;
}

}  // namespace engine
