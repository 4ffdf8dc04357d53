#pragma once
// Offline helpers: clips made of plain tones and measurements of rendered stereo frames.

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerEngine.h"
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::test {

inline AudioClipPtr ToneClip(float hz, float seconds, int rate = 48000, float amplitude = 0.5f) {
    std::vector<float> s = Synth::Tone(Waveform::Sine, hz, seconds, rate);
    for (float& x : s) x *= amplitude;
    return AudioClip::FromSamples("tone", std::move(s), rate, 1);
}

// A constant level, so resampling and filters cannot blur what a test reads.
inline AudioClipPtr DcClip(float level, size_t frames, int rate = 48000) {
    return AudioClip::FromSamples("dc", std::vector<float>(frames, level), rate, 1);
}

inline std::vector<float> Render(MixerEngine& m, size_t frames) {
    std::vector<float> out(frames * 2);
    m.render(out.data(), frames);
    return out;
}

inline float Peak(const std::vector<float>& s, size_t from = 0) {
    float p = 0.0f;
    for (size_t i = from; i < s.size(); ++i) p = std::max(p, std::abs(s[i]));
    return p;
}

inline double Energy(const std::vector<float>& s, size_t from = 0) {
    double e = 0.0;
    for (size_t i = from; i < s.size(); ++i) e += double(s[i]) * s[i];
    return e;
}

}  // namespace engine::test
