/*
 * Opens an SDL output whose callback has a MixerEngine fill each buffer. open() starts SDL's audio
 * subsystem if it is not running, requests a format, hands the rate it got to the engine and then
 * unpauses. close() undoes this in reverse, and a failed open calls it too.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/MixerEngine.h"
#include "engine/core/Log.h"

#include <SDL.h>

namespace engine {

namespace {
void Pull(void* user, Uint8* stream, int len) {
    auto* engine = static_cast<MixerEngine*>(user);
    // len counts bytes. A stereo float frame takes 8, so 8192 bytes are 1024 frames.
    size_t frames = static_cast<size_t>(len) / (sizeof(float) * MixerEngine::kChannels);
    engine->render(reinterpret_cast<float*>(stream), frames);
}
}  // namespace

bool AudioDevice::open(MixerEngine& engine) {
    if (isOpen()) return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            status_ = std::string("no audio driver: ") + SDL_GetError();
            Log::WarningF("audio: {}; running silent", status_);
            return false;
        }
        // Remembered so that close() quits only a subsystem started here, not one already in use
        // elsewhere.
        ownsSubsystem_ = true;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = engine.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = MixerEngine::kChannels;
    want.samples = 1024;
    want.callback = Pull;
    want.userdata = &engine;
    // Format and channel count stay ours (SDL converts); only the rate follows the device.
    id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id_ == 0) {
        status_ = std::string("no audio device: ") + SDL_GetError();
        Log::WarningF("audio: {}; running silent", status_);
        close();
        return false;
    }
    // The device opens paused, so the engine has the real rate before the first pull.
    engine.setSampleRate(have.freq);
    const char* driver = SDL_GetCurrentAudioDriver();
    status_ = std::string("driver ") + (driver ? driver : "?");
    SDL_PauseAudioDevice(id_, 0);
    return true;
}

void AudioDevice::close() {
    if (id_ != 0) {
        SDL_CloseAudioDevice(id_);
        id_ = 0;
    }
    if (ownsSubsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem_ = false;
    }
}

}  // namespace engine
