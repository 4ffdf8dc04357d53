#pragma once
// PCM sound: interleaved float samples, a sample rate and a channel count. Clips come from raw
// samples, from WAV bytes, or from a sound recipe whose samples are rendered on first need
// (LoadAudioData renders them now, for a loading screen). Named clips ("clip:shot" in scene
// files) are found under assets/sounds/ as <name>.sound.json or <name>.wav and cached.
//
// Main thread only, except that a loaded clip's samples are read by the mixer: they never change
// once loaded.

#include "engine/audio/SoundRecipe.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
public:
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> interleaved,
                                                  int sampleRate, int channels);
    // Null with `error` set when the bytes are not a WAV this reader takes.
    static std::shared_ptr<AudioClip> FromWav(std::string name, std::string_view bytes, std::string& error);
    // Parses now, renders on LoadAudioData. Null with `error` naming the bad key.
    static std::shared_ptr<AudioClip> FromRecipe(std::string name, const nlohmann::json& recipe,
                                                 std::string& error);

    // The named clip from assets/sounds/ (cached; one object per name). Null with `error` saying
    // which file was missing or what is wrong in it.
    static std::shared_ptr<AudioClip> Find(std::string_view name, std::string& error);
    static void ClearCache();

    // Makes the samples ready; true when they are (always true after the first success).
    bool LoadAudioData();
    bool loaded() const { return loaded_; }

    const std::string& name() const { return name_; }
    int frequency() const { return sampleRate_; }
    int channels() const { return channels_; }
    // Frames per channel (known before loading for recipes).
    size_t samples() const { return frames_; }
    float length() const {
        return sampleRate_ > 0 ? static_cast<float>(frames_) / static_cast<float>(sampleRate_) : 0.0f;
    }
    // Interleaved samples; empty until loaded.
    const std::vector<float>& data() const { return data_; }

private:
    AudioClip() = default;
    std::string name_;
    int sampleRate_ = 0;
    int channels_ = 1;
    size_t frames_ = 0;
    std::vector<float> data_;
    std::optional<SoundRecipe> recipe_;
    bool loaded_ = false;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
