#pragma once
// Wires audio into the run: opens the device unless headless (failing softly to silence) and,
// while there is no device, moves voices on by each frame's real time so sounds still end.
// World::reset() stops every voice and puts the mixer's parameters back to their defaults.

#include "engine/core/World.h"

#include "engine/audio/AudioDevice.h"

namespace engine {

class AudioSystem final : public FrameSystem {
public:
    static AudioSystem& instance();
    // Registers with the World and, unless headless, tries the device. Later calls do nothing.
    static void install(bool headless);
    // Closes the device (before SDL_Quit at exit). The system stays registered and silent.
    static void shutdown();
    bool hasDevice() const { return device_.isOpen(); }
    const std::string& deviceStatus() const { return device_.status(); }

    void onFrameEnd() override;
    void onReset() override;

private:
    AudioSystem() = default;
    AudioDevice device_;
    bool installed_ = false;
};

// AudioSource and the mixer group names for scene files; installs nothing.
void RegisterAudioTypes();

// RegisterAudioTypes, and audio hooked into the app's runs: the device opens at the start of a
// run unless --headless and closes before the window backend does. Call once at start-up.
void InstallAudio();

}  // namespace engine
