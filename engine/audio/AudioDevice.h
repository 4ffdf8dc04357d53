#pragma once
// The SDL output device: a stereo float stream whose callback pulls frames from a MixerEngine.
// Opening fails softly (no driver, no device, ALSA refusing): the game then runs silent.

#include <string>

namespace engine {

class MixerEngine;

class AudioDevice {
public:
    AudioDevice() = default;
    ~AudioDevice() { close(); }
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // True when a device is open and pulling from `engine` (whose rate is set to the device's).
    bool open(MixerEngine& engine);
    void close();
    bool isOpen() const { return id_ != 0; }
    // Why the last open failed, or the driver in use.
    const std::string& status() const { return status_; }

private:
    unsigned id_ = 0;
    bool ownsSubsystem_ = false;
    std::string status_;
};

}  // namespace engine
