#pragma once
// The current weapon's sounds: one audio source per sound on the weapon's sound object, each
// played once, and only while the player's sound-effect option is on.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {
class AudioSource;
}

class WeaponSound : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> soundFire;
    engine::Ref<engine::AudioSource> soundAimin;
    engine::Ref<engine::AudioSource> soundZoomin;
    engine::Ref<engine::AudioSource> soundZoomout;
    engine::Ref<engine::AudioSource> soundBoltAction;
    engine::Ref<engine::AudioSource> soundReload;

    // How often each sound was started this stage (read by the dump and the tests).
    int fireCount = 0;
    int reloadCount = 0;
    int boltActionCount = 0;

    void PlaySoundFire();
    void PlaySoundAimin();
    void PlaySoundZoomin();
    void PlaySoundZoomout();
    void PlaySoundBoltAction();
    void PlaySoundReload();
    // The aim-in sound, then 0.21 s later the zoom-in sound.
    void PlaySoundAiminZoomin();

private:
    engine::Routine RunAiminZoomin();
};
