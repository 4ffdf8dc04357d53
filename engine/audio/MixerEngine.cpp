/*
 * Mixes voices into stereo float blocks. play() adds a voice, and render() resamples each unpaused
 * one into the main or music bus, filters the music, sums the buses and clamps the result.
 * advance() moves the same positions without producing sound. Public methods that touch mixer
 * state take mutex_ themselves, while the private helpers expect it to be held, since the mutex is
 * not recursive. An id of 0 marks a voice as ended, and removeEnded() must run before the lock is
 * released.
 */
#include "engine/audio/MixerEngine.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

MixerEngine::MixerEngine(int sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : 48000) {
    // play() refuses voices beyond kMaxVoices, so with this room reserved the vector does not
    // reallocate while the audio thread waits for the lock.
    voices_.reserve(kMaxVoices);
}

MixerEngine& MixerEngine::instance() {
    static MixerEngine* engine = new MixerEngine();
    return *engine;
}

int MixerEngine::sampleRate() const {
    std::lock_guard lock(mutex_);
    return sampleRate_;
}

void MixerEngine::setSampleRate(int rate) {
    std::lock_guard lock(mutex_);
    if (rate <= 0) return;
    sampleRate_ = rate;
    // The filter coefficient depends on the rate and has to be worked out again.
    updateFilter();
}

uint64_t MixerEngine::play(const AudioClipPtr& clip, const VoiceParams& params) {
    // Mixing indexes the samples and wraps positions by their count, so an empty clip must not
    // become a voice.
    if (!clip || !clip->loaded() || clip->samples() == 0) {
        Log::WarningF("audio: clip \"{}\" has no samples to play",
                      clip ? clip->name() : std::string("(none)"));
        return 0;
    }
    std::lock_guard lock(mutex_);
    if (voices_.size() >= kMaxVoices) {
        Log::WarningF("audio: all {} voices busy; \"{}\" not played", kMaxVoices, clip->name());
        return 0;
    }
    Voice v;
    v.id = nextId_++;
    v.clip = clip;
    v.p = params;
    v.p.pitch = std::clamp(std::isfinite(params.pitch) ? params.pitch : 1.0f, kMinPitch, kMaxPitch);
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

MixerEngine::Voice* MixerEngine::find(uint64_t id) {
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const MixerEngine::Voice* MixerEngine::find(uint64_t id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

void MixerEngine::stop(uint64_t voice) {
    std::lock_guard lock(mutex_);
    // Voice 0 is harmless here: ended voices are gone before the lock is released, so find(0)
    // gives null.
    if (Voice* v = find(voice)) v->id = 0;
    removeEnded();
}

void MixerEngine::stopOwner(uint64_t owner) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.p.owner == owner) v.id = 0;
    removeEnded();
}

void MixerEngine::stopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

void MixerEngine::setPaused(uint64_t voice, bool paused) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(voice)) v->paused = paused;
}

void MixerEngine::setOwnerPaused(uint64_t owner, bool paused) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.p.owner == owner) v.paused = paused;
}

void MixerEngine::setLoop(uint64_t voice, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(voice)) v->p.loop = loop;
}

void MixerEngine::setOwnerVolume(uint64_t owner, float volume) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.p.owner == owner) v.p.volume = volume;
}

void MixerEngine::setOwnerPitch(uint64_t owner, float pitch) {
    if (!std::isfinite(pitch)) return;
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.p.owner == owner) v.p.pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
}

bool MixerEngine::isActive(uint64_t voice) const {
    std::lock_guard lock(mutex_);
    return voice != 0 && find(voice) != nullptr;
}

bool MixerEngine::isPaused(uint64_t voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = voice ? find(voice) : nullptr;
    return v && v->paused;
}

size_t MixerEngine::voiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

size_t MixerEngine::ownerVoiceCount(uint64_t owner) const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(
        std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.p.owner == owner; }));
}

void MixerEngine::setGroupGain(MixerGroup group, float gain) {
    std::lock_guard lock(mutex_);
    gain = std::isfinite(gain) ? std::max(gain, 0.0f) : 0.0f;
    // Master has no gain of its own; setting it changes nothing and groupGain() reports 1.
    if (group == MixerGroup::SFX)
        sfxGain_ = gain;
    else if (group == MixerGroup::BGM)
        bgmGain_ = gain;
}

float MixerEngine::groupGain(MixerGroup group) const {
    std::lock_guard lock(mutex_);
    return group == MixerGroup::SFX ? sfxGain_ : group == MixerGroup::BGM ? bgmGain_ : 1.0f;
}

float MixerEngine::MusicCutoffHz(float value) {
    float v = std::clamp(value, 0.0f, 1.0f);
    // Equal steps of the value multiply the cutoff equally: 0 gives 200 Hz, 0.5 gives 2000 Hz and
    // 1 gives 20000 Hz.
    return 200.0f * std::pow(100.0f, v);
}

void MixerEngine::setMusicFilter(float value) {
    std::lock_guard lock(mutex_);
    musicFilter_ = std::clamp(std::isfinite(value) ? value : 1.0f, 0.0f, 1.0f);
    updateFilter();
}

float MixerEngine::musicFilter() const {
    std::lock_guard lock(mutex_);
    return musicFilter_;
}

void MixerEngine::updateFilter() {
    if (musicFilter_ >= 1.0f) {
        filterA_ = 1.0f;
        // Clearing the state keeps old music from leaking into the output when the filter is next
        // switched on.
        filterState_ = {};
        return;
    }
    // The cutoff stays below half the sample rate. At 22050 Hz a value of 0.9 asks for about 12600
    // Hz and is held to about 9920 Hz.
    float fc = std::min(MusicCutoffHz(musicFilter_), static_cast<float>(sampleRate_) * 0.45f);
    // Coefficient of a one-pole low-pass: the share of the gap to the input closed per frame. A
    // 2000 Hz cutoff at 48000 Hz gives about 0.23.
    filterA_ = 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * fc / static_cast<float>(sampleRate_));
}

double MixerEngine::stepOf(const Voice& v) const {
    // Clip frames per output frame. A 44100 Hz clip at pitch 1 on a 48000 Hz output steps by
    // 0.91875.
    return static_cast<double>(v.clip->frequency()) / static_cast<double>(sampleRate_) * v.p.pitch;
}

bool MixerEngine::mixVoice(Voice& v, float* bus, size_t frames, float gain) {
    const std::vector<float>& d = v.clip->data();
    const size_t n = v.clip->samples();
    const size_t ch = static_cast<size_t>(v.clip->channels());
    // A mono clip feeds its one channel to both sides; channels after the second are not read.
    const size_t right = ch > 1 ? 1 : 0;
    const double step = stepOf(v);
    const float g = v.p.volume * v.p.scale * gain;
    double pos = v.position;
    for (size_t f = 0; f < frames; ++f) {
        if (pos >= static_cast<double>(n)) {
            if (!v.p.loop) {
                v.position = pos;
                return false;
            }
            // fmod keeps the fraction past the end, so loops do not drift, and it copes with a
            // step longer than the whole clip.
            pos = std::fmod(pos, static_cast<double>(n));
        }
        size_t i = static_cast<size_t>(pos);
        float frac = static_cast<float>(pos - static_cast<double>(i));
        size_t j = i + 1;
        // The last frame has no successor. A looping voice blends towards frame 0 to join up, and
        // any other blends towards silence.
        bool past = j >= n;
        if (past) j = 0;
        float l0 = d[i * ch], r0 = d[i * ch + right];
        float l1 = past && !v.p.loop ? 0.0f : d[j * ch];
        float r1 = past && !v.p.loop ? 0.0f : d[j * ch + right];
        // Linear interpolation: at position 2.25 the output is three quarters of frame 2 and one
        // quarter of frame 3.
        bus[f * 2] += (l0 + (l1 - l0) * frac) * g;
        bus[f * 2 + 1] += (r0 + (r1 - r0) * frac) * g;
        pos += step;
    }
    v.position = pos;
    // Catches a voice that ends exactly with the block, so it is freed now and not one block
    // later.
    if (!v.p.loop && pos >= static_cast<double>(n)) return false;
    return true;
}

void MixerEngine::removeEnded() {
    // Order of voices does not matter, so ended ones are swapped out without shifting.
    for (size_t i = 0; i < voices_.size();) {
        if (voices_[i].id == 0) {
            // The test avoids moving the last voice onto itself. i stays put afterwards because
            // the voice moved in may have ended too.
            if (i + 1 != voices_.size()) voices_[i] = std::move(voices_.back());
            voices_.pop_back();
        } else {
            ++i;
        }
    }
}

void MixerEngine::render(float* out, size_t frames) {
    std::lock_guard lock(mutex_);
    while (frames > 0) {
        // The bus buffers hold kBlock frames, so a request for 1024 frames takes four passes, all
        // under one lock.
        size_t n = std::min(frames, kBlock);
        std::fill(main_.begin(), main_.begin() + static_cast<std::ptrdiff_t>(n * 2), 0.0f);
        std::fill(bgm_.begin(), bgm_.begin() + static_cast<std::ptrdiff_t>(n * 2), 0.0f);
        bool ended = false;
        for (Voice& v : voices_) {
            if (v.paused) continue;
            bool music = v.p.group == MixerGroup::BGM;
            // SFX gain is applied per voice because SFX shares the main bus with unrouted voices.
            // BGM gain waits until after the filter.
            float gain = v.p.group == MixerGroup::SFX ? sfxGain_ : 1.0f;
            if (!mixVoice(v, music ? bgm_.data() : main_.data(), n, gain)) {
                v.id = 0;
                ended = true;
            }
        }
        // Removal reorders voices_, so it has to wait until the loop over them is done.
        if (ended) removeEnded();
        bool filtered = filterA_ < 1.0f;
        for (size_t f = 0; f < n; ++f)
            for (size_t c = 0; c < 2; ++c) {
                float m = bgm_[f * 2 + c];
                // Each channel has its own state, which carries over between blocks and calls;
                // restarting it per block would click.
                if (filtered) m = filterState_[c] += filterA_ * (m - filterState_[c]);
                out[f * 2 + c] = std::clamp(main_[f * 2 + c] + m * bgmGain_, -1.0f, 1.0f);
            }
        out += n * 2;
        frames -= n;
    }
}

void MixerEngine::advance(double seconds) {
    // Written as a negation so that NaN is refused along with zero and negative times.
    if (!(seconds > 0.0)) return;
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.paused) continue;
        double n = static_cast<double>(v.clip->samples());
        // The output rate cancels out: a 44100 Hz clip at pitch 2 moves 44100 frames in half a
        // second.
        v.position += stepOf(v) * seconds * sampleRate_;
        if (v.position >= n) {
            if (v.p.loop)
                v.position = std::fmod(v.position, n);
            else
                v.id = 0;
        }
    }
    removeEnded();
}

}  // namespace engine
