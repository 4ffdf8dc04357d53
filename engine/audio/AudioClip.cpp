/*
 * Builds clips from samples, WAV bytes or a recipe, and caches those found by name. Sample and WAV
 * clips are loaded from the start, while a recipe clip knows its frame count but has no samples
 * until LoadAudioData renders them. Find reports failures through its error string and caches only
 * clips that were made.
 */
#include "engine/audio/AudioClip.h"
#include "engine/core/JsonGuard.h"

#include "engine/audio/WavFile.h"
#include "engine/core/ContentError.h"
#include "engine/core/Resources.h"

#include <map>

namespace engine {

namespace {
std::map<std::string, AudioClipPtr, std::less<>>& Cache() {
    static std::map<std::string, AudioClipPtr, std::less<>> cache;
    return cache;
}
}  // namespace

AudioClipPtr AudioClip::FromSamples(std::string name, std::vector<float> interleaved, int sampleRate,
                                    int channels) {
    if (sampleRate <= 0 || channels <= 0) return nullptr;
    AudioClipPtr c(new AudioClip());
    c->name_ = std::move(name);
    c->sampleRate_ = sampleRate;
    c->channels_ = channels;
    // Counts whole frames only: 7 samples in 2 channels give 3 frames, and the resize below drops
    // the seventh sample.
    c->frames_ = interleaved.size() / static_cast<size_t>(channels);
    interleaved.resize(c->frames_ * static_cast<size_t>(channels));
    c->data_ = std::move(interleaved);
    c->loaded_ = true;
    return c;
}

AudioClipPtr AudioClip::FromWav(std::string name, std::string_view bytes, std::string& error) {
    std::optional<WavData> wav = WavFile::Parse(bytes, error);
    if (!wav) return nullptr;
    return FromSamples(std::move(name), std::move(wav->samples), wav->sampleRate, wav->channels);
}

// Recipe clips are mono, so one rendered sample is one frame.
AudioClipPtr AudioClip::FromRecipe(std::string name, const nlohmann::json& recipe, std::string& error) {
    std::optional<SoundRecipe> r = SoundRecipe::Parse(recipe, error);
    if (!r) return nullptr;
    AudioClipPtr c(new AudioClip());
    c->name_ = std::move(name);
    c->sampleRate_ = r->sampleRate();
    c->channels_ = 1;
    c->frames_ = r->frames();
    c->recipe_ = std::move(r);
    return c;
}

AudioClipPtr AudioClip::Find(std::string_view name, std::string& error) {
    auto it = Cache().find(name);
    if (it != Cache().end()) return it->second;
    std::string resource = "sounds/" + std::string(name);
    AudioClipPtr clip;
    try {
        // The recipe is looked for first, so it wins over a WAV of the same name.
        if (Resources::Exists(resource, ".sound.json")) {
            std::string text = Resources::ReadText(resource, ".sound.json");
            std::string file = Resources::PathOf(resource, ".sound.json").string();
            nlohmann::json j = ParseJsonGuarded(text, file);
            clip = FromRecipe(std::string(name), j, error);
            if (!clip) error = file + ": " + error;
        } else if (Resources::Exists(resource, ".wav")) {
            clip = FromWav(std::string(name), Resources::ReadText(resource, ".wav"), error);
            if (!clip) error = Resources::PathOf(resource, ".wav").string() + ": " + error;
        } else {
            error = "no sound named \"" + std::string(name) + "\" (looked for assets/" + resource +
                    ".sound.json and .wav)";
        }
    } catch (const ContentError& e) {
        error = e.what();
        return nullptr;
    }
    // A failed lookup is not remembered, so a later call tries the files again.
    if (clip) Cache().emplace(std::string(name), clip);
    return clip;
}

// Clips still held elsewhere live on through their shared pointers; the next Find makes a new
// object.
void AudioClip::ClearCache() { Cache().clear(); }

bool AudioClip::LoadAudioData() {
    if (loaded_) return true;
    if (!recipe_) return false;
    data_ = recipe_->Render();
    // The rendered size replaces the count the recipe announced, so frames_ matches data_.
    frames_ = data_.size();
    loaded_ = true;
    return true;
}

}  // namespace engine
