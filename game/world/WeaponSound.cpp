/*
 * Plays the weapon's sounds through one shared helper, which stays silent when the option is off
 * or a source or clip is missing.
 */
#include "game/world/WeaponSound.h"

#include "engine/audio/AudioSource.h"
#include "game/data/LocalFile.h"

using namespace engine;

namespace {
void PlayOnce(AudioSource* source) {
    LocalFile* file = LocalFile::Instance();
    // With no LocalFile instance the sound still plays.
    if (file && !file->GameOptionData.isSoundEffect) return;
    if (source && source->clip()) source->PlayOneShot(source->clip());
}
}  // namespace

void WeaponSound::PlaySoundFire() {
    // Counted before the option is tested, so muted shots count too.
    ++fireCount;
    PlayOnce(soundFire.get());
}
void WeaponSound::PlaySoundAimin() { PlayOnce(soundAimin.get()); }
void WeaponSound::PlaySoundZoomin() { PlayOnce(soundZoomin.get()); }
void WeaponSound::PlaySoundZoomout() { PlayOnce(soundZoomout.get()); }
void WeaponSound::PlaySoundBoltAction() {
    ++boltActionCount;
    PlayOnce(soundBoltAction.get());
}
void WeaponSound::PlaySoundReload() {
    ++reloadCount;
    PlayOnce(soundReload.get());
}

void WeaponSound::PlaySoundAiminZoomin() {
    // The coroutine is started just on an active object; otherwise neither sound plays.
    if (gameObject()->activeInHierarchy()) StartCoroutine(RunAiminZoomin());
}

Routine WeaponSound::RunAiminZoomin() {
    PlaySoundAimin();
    co_await Seconds(0.21);
    PlaySoundZoomin();
}
