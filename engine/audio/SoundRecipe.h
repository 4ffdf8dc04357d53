#pragma once
// A sound described as data (assets/sounds/<name>.sound.json) and rendered by Synth:
//
//   { "sampleRate": 44100, "length": 2.0, "loop": true, "gain": 0.8,
//     "layers": [ { "oscillator": "saw", "frequency": 220, "sweepTo": 110, "start": 0,
//                   "duration": 0.3, "gain": 0.5, "seed": 7,
//                   "envelope": { "attack": 0.01, "decay": 0.1, "sustain": 0.4, "release": 0.2 },
//                   "filter": { "type": "lowpass", "cutoff": 1500 },
//                   "notes": [220, 0, 330], "step": 0.25 } ] }
//
// Only "layers", and per layer "oscillator", are required. A layer with "notes" plays one note per
// step (0 rests; "frequency" is then unused and "sweepTo" is a ratio applied to each note).
// "length" cuts or pads the result; without it the sound lasts until the last release ends.
// With "loop", tails that run past the end wrap round to the start so the loop seam is smooth.
// Unknown keys are errors, so a typo never silently becomes a default.

#include "engine/audio/Synth.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct SoundLayer {
    Waveform oscillator = Waveform::Sine;
    float frequency = 440.0f;
    std::optional<float> sweepTo;
    float start = 0.0f;
    float duration = 0.1f;
    float gain = 1.0f;
    uint32_t seed = 1;
    Envelope envelope;
    FilterType filter = FilterType::None;
    float cutoff = 1000.0f;
    std::vector<float> notes;
    float step = 0.25f;
};

class SoundRecipe {
public:
    static constexpr float kMaxSeconds = 60.0f;

    // The recipe, or nullopt with `error` naming the key that is wrong.
    static std::optional<SoundRecipe> Parse(const nlohmann::json& j, std::string& error);

    int sampleRate() const { return sampleRate_; }
    bool loop() const { return loop_; }
    // Frames the rendered sound will have.
    size_t frames() const;
    std::vector<float> Render() const;  // mono

    std::vector<SoundLayer> layers;

private:
    int sampleRate_ = 44100;
    std::optional<float> length_;
    bool loop_ = false;
    float gain_ = 1.0f;
};

}  // namespace engine
