/*
 * Renders mono tones in the time domain and shapes them. Sweep steps an oscillator through its
 * phase to fill a buffer, ApplyEnvelope and ApplyFilter change that buffer in place, and MixInto
 * adds it to a longer mix that Normalize can scale at the end. The buffer functions keep nothing
 * between calls: the running state lives in the noise generator and filter created inside each
 * call. The two parsers turn recipe words into the enums used here.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

// Release fades from the level actually reached at held, not from sustain. With attack 0.1 and
// held 0.05 the note ends at 0.5, and halfway through its release it is at 0.25, so short notes
// end without a jump.
float Envelope::level(float t, float held) const {
    if (t < 0.0f) return 0.0f;
    auto sustained = [&](float at) {
        if (attack > 0.0f && at < attack) return at / attack;
        float d = at - attack;
        if (decay > 0.0f && d < decay) return 1.0f + (sustain - 1.0f) * (d / decay);
        return sustain;
    };
    if (t < held) return sustained(t);
    float r = t - held;
    if (release <= 0.0f || r >= release) return 0.0f;
    return sustained(held) * (1.0f - r / release);
}

// With no usable sample rate the coefficient is 1, which makes either formula in process pass its
// input through from a cleared state. Filter state is kept, so changing the cutoff midway does not
// restart the filter.
void OnePoleFilter::set(FilterType type, float cutoffHz, float sampleRate) {
    type_ = type;
    if (type == FilterType::None || sampleRate <= 0.0f) {
        a_ = 1.0f;
        return;
    }
    // Keeps the cutoff just under half the sample rate, so at 44100 a request for 30000 becomes
    // 21609.
    float fc = std::clamp(cutoffHz, 1.0f, sampleRate * 0.49f);
    float w = 2.0f * std::numbers::pi_v<float> * fc / sampleRate;
    // The high-pass is the RC differentiator, which passes the top of the band at full level
    // (x minus the low-pass would leave a dip near Nyquist).
    a_ = type == FilterType::LowPass ? 1.0f - std::exp(-w) : 1.0f / (1.0f + w);
}

// The high-pass reacts to the change since the last input, so a constant input fades to zero,
// while the low-pass moves a fraction a_ of the way towards it.
float OnePoleFilter::process(float x) {
    switch (type_) {
        case FilterType::None: return x;
        case FilterType::LowPass: return state_ += a_ * (x - state_);
        case FilterType::HighPass:
            state_ = a_ * (state_ + x - lastIn_);
            lastIn_ = x;
            return state_;
    }
    return x;
}

// The shifts never turn a non-zero state into zero, which is why the constructor replaces a zero
// seed. Dividing by 2^31 gives 0 to 2, then 1 is taken off.
float NoiseSource::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

float Synth::Oscillate(Waveform w, double phase, NoiseSource& noise) {
    // Wraps any phase into one period, negative ones too: -0.25 becomes 0.75.
    double p = phase - std::floor(phase);
    switch (w) {
        case Waveform::Sine: return static_cast<float>(std::sin(2.0 * std::numbers::pi * p));
        case Waveform::Square: return p < 0.5 ? 1.0f : -1.0f;
        case Waveform::Saw: return static_cast<float>(2.0 * p - 1.0);
        case Waveform::Triangle: return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
        case Waveform::Noise: return noise.next();
    }
    return 0.0f;
}

std::vector<float> Synth::Sweep(Waveform w, float fromHz, float toHz, float seconds, int sampleRate,
                                uint32_t seed) {
    size_t n =
        seconds > 0.0f && sampleRate > 0 ? static_cast<size_t>(seconds * static_cast<float>(sampleRate)) : 0;
    std::vector<float> out(n);
    NoiseSource noise(seed);
    // Phase is summed step by step instead of computed as frequency times time, so the wave stays
    // continuous while the pitch moves.
    double phase = 0.0;
    // The floor keeps the ratio finite and positive for pow. From 220 to 110 the ratio is 0.5, so
    // the midpoint is about 155.6 Hz.
    double f0 = std::max(fromHz, 0.01f), f1 = std::max(toHz, 0.01f);
    double ratio = f1 / f0;
    for (size_t i = 0; i < n; ++i) {
        out[i] = Oscillate(w, phase, noise);
        double t = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0.0;
        phase += f0 * std::pow(ratio, t) / sampleRate;
    }
    return out;
}

std::vector<float> Synth::Noise(float seconds, int sampleRate, uint32_t seed) {
    return Sweep(Waveform::Noise, 1.0f, 1.0f, seconds, sampleRate, seed);
}

void Synth::ApplyEnvelope(std::vector<float>& samples, const Envelope& e, float held, int sampleRate) {
    float dt = 1.0f / static_cast<float>(sampleRate);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] *= e.level(static_cast<float>(i) * dt, held);
}

void Synth::ApplyFilter(std::vector<float>& samples, FilterType type, float cutoffHz, int sampleRate) {
    if (type == FilterType::None) return;
    OnePoleFilter f(type, cutoffHz, static_cast<float>(sampleRate));
    for (float& s : samples) s = f.process(s);
}

// Sums are not clipped, so overlapping sounds can exceed 1.
void Synth::MixInto(std::vector<float>& dst, const std::vector<float>& src, size_t offset, float gain) {
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[offset + i] += src[i] * gain;
}

void Synth::Normalize(std::vector<float>& samples, float peak) {
    float m = 0.0f;
    for (float s : samples) m = std::max(m, std::abs(s));
    // Leaves before dividing by zero.
    if (m <= 0.0f) return;
    float k = peak / m;
    for (float& s : samples) s *= k;
}

// Matching is case-sensitive, and out keeps its old value when the name is unknown.
bool Synth::ParseWaveform(std::string_view name, Waveform& out) {
    static constexpr std::pair<std::string_view, Waveform> kNames[] = {{"sine", Waveform::Sine},
                                                                       {"square", Waveform::Square},
                                                                       {"saw", Waveform::Saw},
                                                                       {"triangle", Waveform::Triangle},
                                                                       {"noise", Waveform::Noise}};
    for (const auto& [n, w] : kNames)
        if (n == name) {
            out = w;
            return true;
        }
    return false;
}

bool Synth::ParseFilter(std::string_view name, FilterType& out) {
    if (name == "lowpass")
        out = FilterType::LowPass;
    else if (name == "highpass")
        out = FilterType::HighPass;
    else if (name == "none")
        out = FilterType::None;
    else
        return false;
    return true;
}

}  // namespace engine
