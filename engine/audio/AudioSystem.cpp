/*
 * Connects the mixer to the application's run, the world's frame loop and the scene format.
 * InstallAudio() registers the types and adds a run hook that calls install() and shutdown(). From
 * then on time in the mixer has one of two drivers: the device callback while a device is open, or
 * onFrameEnd() otherwise.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioClipField.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"

namespace engine {

AudioSystem& AudioSystem::instance() {
    static AudioSystem system;
    return system;
}

void AudioSystem::install(bool headless) {
    AudioSystem& s = instance();
    if (s.installed_) return;
    s.installed_ = true;
    World::instance().addSystem(&s);
    if (!headless) s.device_.open(MixerEngine::instance());
}

void AudioSystem::shutdown() { instance().device_.close(); }

void AudioSystem::onFrameEnd() {
    // The callback already moves voices while a device is open; advancing here as well would make
    // them run ahead of the sound.
    if (!device_.isOpen()) MixerEngine::instance().advance(Time::unscaledDeltaTimeD());
}

void AudioSystem::onReset() {
    // Sources keep their old voice ids after this, but those match nothing in the mixer any more.
    MixerEngine::instance().stopAll();
    AudioMixer::instance().reset();
}

void RegisterAudioTypes() {
    EnumNames<MixerGroup>::set(
        {{"Master", MixerGroup::Master}, {"SFX", MixerGroup::SFX}, {"BGM", MixerGroup::BGM}});
    // Properties go through the setters, so values from a scene file are clamped and reach voices
    // already playing. The last two are plain members that are read when a sound starts.
    Reflect<AudioSource, Behaviour>("AudioSource")
        .property<AudioClipPtr>(
            "clip", [](const AudioSource& s) { return s.clip(); },
            [](AudioSource& s, const AudioClipPtr& c) { s.setClip(c); })
        .property<bool>(
            "loop", [](const AudioSource& s) { return s.loop(); },
            [](AudioSource& s, const bool& v) { s.setLoop(v); })
        .property<float>(
            "volume", [](const AudioSource& s) { return s.volume(); },
            [](AudioSource& s, const float& v) { s.setVolume(v); })
        .property<float>(
            "pitch", [](const AudioSource& s) { return s.pitch(); },
            [](AudioSource& s, const float& v) { s.setPitch(v); })
        .property<bool>(
            "mute", [](const AudioSource& s) { return s.mute(); },
            [](AudioSource& s, const bool& v) { s.setMute(v); })
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup);
}

void InstallAudio() {
    RegisterAudioTypes();
    // Only the hook is guarded; the types are registered again on each call.
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    Application::addRunHook(
        {[](const AppOptions& o) { AudioSystem::install(o.headless); }, [] { AudioSystem::shutdown(); }});
}

}  // namespace engine
