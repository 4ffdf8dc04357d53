#pragma once
// A sound emitter on a scene object. Play() starts its clip (restarting it if it was playing);
// PlayOneShot() layers extra voices that overlap freely. Stop() ends the clip and every one-shot
// of this source; so do disabling, deactivating and destroying it, so no voice outlives its
// source. Volume, pitch and mute apply to the one-shots too. isPlaying() is about the clip voice
// only and reads false while paused.
// Main thread only. Works the same with or without an audio device.

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerEngine.h"
#include "engine/core/Component.h"

#include <cstdint>

namespace engine {

class AudioSource : public Behaviour {
public:
    AudioSource();
    ~AudioSource() override;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
    bool isPlaying() const;

    const AudioClipPtr& clip() const { return clip_; }
    // Changing the clip stops the one playing (as a new clip cannot continue the old one).
    void setClip(AudioClipPtr clip);
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    float volume() const { return volume_; }
    void setVolume(float volume);  // clamped to [0, 1]
    float pitch() const { return pitch_; }
    void setPitch(float pitch);  // clamped to the mixer's range
    bool mute() const { return mute_; }
    void setMute(bool mute);
    bool playOnAwake = false;
    MixerGroup outputAudioMixerGroup = MixerGroup::Master;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Voices this source has in the mixer now (its clip and its one-shots).
    size_t voiceCount() const;

private:
    VoiceParams params(float scale, bool loop) const;
    float effectiveVolume() const { return mute_ ? 0.0f : volume_; }

    uint64_t id_;
    uint64_t voice_ = 0;
    AudioClipPtr clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool mute_ = false;
};

}  // namespace engine
