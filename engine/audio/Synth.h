#pragma once
// Building blocks for the sound recipes: oscillators, noise, envelopes, one-pole filters and
// whole tones or sweeps rendered into mono float buffers. Everything is deterministic (noise
// comes from a seeded generator) so a recipe always renders the same samples.

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

enum class Waveform { Sine, Square, Saw, Triangle, Noise };

// Attack, decay and release in seconds; sustain is a level in [0, 1]. Release starts when the
// note ends, so a note lasts its length plus the release.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.01f;

    // Level `t` seconds after the note started, for a note held `held` seconds.
    float level(float t, float held) const;
};

enum class FilterType { None, LowPass, HighPass };

// One-pole filter: cheap, no overshoot, 6 dB per octave, which is all the recipes need.
class OnePoleFilter {
public:
    OnePoleFilter() = default;
    OnePoleFilter(FilterType type, float cutoffHz, float sampleRate) { set(type, cutoffHz, sampleRate); }
    void set(FilterType type, float cutoffHz, float sampleRate);
    float process(float x);
    void reset() { state_ = lastIn_ = 0.0f; }

private:
    FilterType type_ = FilterType::None;
    float a_ = 1.0f;  // low-pass smoothing, or the high-pass's RC / (RC + dt)
    float state_ = 0.0f;
    float lastIn_ = 0.0f;
};

// xorshift32: white noise in [-1, 1] that is the same on every run.
class NoiseSource {
public:
    explicit NoiseSource(uint32_t seed = 0x9e3779b9u) : state_(seed ? seed : 1u) {}
    float next();

private:
    uint32_t state_;
};

class Synth {
public:
    // One period of the waveform at phase in [0, 1) (Noise ignores the phase).
    static float Oscillate(Waveform w, double phase, NoiseSource& noise);
    // A tone whose frequency glides exponentially from `fromHz` to `toHz` over `seconds`.
    static std::vector<float> Sweep(Waveform w, float fromHz, float toHz, float seconds, int sampleRate,
                                    uint32_t seed = 1);
    static std::vector<float> Tone(Waveform w, float hz, float seconds, int sampleRate) {
        return Sweep(w, hz, hz, seconds, sampleRate);
    }
    static std::vector<float> Noise(float seconds, int sampleRate, uint32_t seed = 1);
    // Multiplies by the envelope, for a note held `held` seconds (samples past held + release go
    // silent).
    static void ApplyEnvelope(std::vector<float>& samples, const Envelope& e, float held, int sampleRate);
    static void ApplyFilter(std::vector<float>& samples, FilterType type, float cutoffHz, int sampleRate);
    // Adds `src` times `gain` into `dst` starting at frame `offset`, growing `dst` if needed.
    static void MixInto(std::vector<float>& dst, const std::vector<float>& src, size_t offset, float gain);
    // Scales so the loudest sample is `peak` (a silent buffer stays silent).
    static void Normalize(std::vector<float>& samples, float peak);

    static bool ParseWaveform(std::string_view name, Waveform& out);
    static bool ParseFilter(std::string_view name, FilterType& out);
};

}  // namespace engine
