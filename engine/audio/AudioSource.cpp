/*
 * Drives the shared mixer on behalf of one scene object. Each source has a unique owner id that it
 * stamps on its voices, so volume, pitch, pause and stop reach them all at once. The clip's own
 * voice is also tracked in voice_, which restart, loop and isPlaying() use.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

namespace {
// Counting starts at 1 because 0 is the default owner in VoiceParams.
uint64_t NextSourceId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
MixerEngine& Mixer() { return MixerEngine::instance(); }
}  // namespace

AudioSource::AudioSource() : id_(NextSourceId()) {}

AudioSource::~AudioSource() { Mixer().stopOwner(id_); }

VoiceParams AudioSource::params(float scale, bool loop) const {
    VoiceParams p;
    p.volume = effectiveVolume();
    p.scale = scale;
    p.pitch = pitch_;
    p.loop = loop;
    // The group is copied when a voice starts, so changing it later affects only voices started
    // afterwards.
    p.group = outputAudioMixerGroup;
    p.owner = id_;
    return p;
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::WarningF("audio: {} cannot play while its object or source is disabled", name());
        return;
    }
    // The old voice stops before the clip is checked, so Play() with a missing or unloadable clip
    // still ends the previous sound.
    Mixer().stop(voice_);
    voice_ = 0;
    if (!clip_) return;
    if (!clip_->LoadAudioData()) return;
    voice_ = Mixer().play(clip_, params(1.0f, loop_));
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip) {
        Log::WarningF("audio: {}: PlayOneShot without a clip", name());
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::WarningF("audio: {} cannot play while its object or source is disabled", name());
        return;
    }
    if (!clip->LoadAudioData()) return;
    float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
    // The returned id is dropped: a one-shot can be reached only through the owner id.
    Mixer().play(clip, params(scale, false));
}

void AudioSource::Stop() {
    Mixer().stopOwner(id_);
    voice_ = 0;
}

// Only voices that exist now are paused; one started afterwards plays at once.
void AudioSource::Pause() { Mixer().setOwnerPaused(id_, true); }
void AudioSource::UnPause() { Mixer().setOwnerPaused(id_, false); }

// voice_ may name a voice that has ended. Mixer ids count upward, so a stale one does not match a
// newer voice.
bool AudioSource::isPlaying() const { return Mixer().isActive(voice_) && !Mixer().isPaused(voice_); }

size_t AudioSource::voiceCount() const { return Mixer().ownerVoiceCount(id_); }

void AudioSource::setClip(AudioClipPtr clip) {
    if (clip == clip_) return;
    Mixer().stop(voice_);
    voice_ = 0;
    clip_ = std::move(clip);
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    Mixer().setLoop(voice_, loop);
}

void AudioSource::setVolume(float volume) {
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    Mixer().setOwnerVolume(id_, effectiveVolume());
}

void AudioSource::setPitch(float pitch) {
    pitch_ = std::isfinite(pitch) ? std::clamp(pitch, MixerEngine::kMinPitch, MixerEngine::kMaxPitch) : 1.0f;
    Mixer().setOwnerPitch(id_, pitch_);
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    Mixer().setOwnerVolume(id_, effectiveVolume());
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
