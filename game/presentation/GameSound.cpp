/*
 * Starts and stops sounds on pre-placed sources, with coroutines for the timed ones. One-shots and
 * loops go through PlayOnce and PlayLoop, which WeaponSound also uses, so the option check sits
 * there; a null source is ignored.
 */
#include "game/presentation/GameSound.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/data/LocalFile.h"
#include "game/data/TovelFunc.h"

using namespace engine;

bool GameSound::SoundEffectOn() {
    LocalFile* file = LocalFile::Instance();
    return !file || file->GameOptionData.isSoundEffect;
}

void GameSound::PlayOnce(AudioSource* source) {
    if (!source || !SoundEffectOn()) return;
    source->PlayOneShot(source->clip());
}

void GameSound::PlayLoop(AudioSource* source) {
    if (!source || !SoundEffectOn()) return;
    source->setLoop(true);
    source->Play();
}

void GameSound::StopSound(AudioSource* source) {
    if (source) source->Stop();
}

void GameSound::Start() { TovelFunc::SetBGMEQValue(false); }

void GameSound::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void GameSound::PlaySoundGaugeFill(float duration) {
    AudioSource* s = gaugeFill.get();
    if (!s || !SoundEffectOn()) return;
    // Uses the source's own playback instead of PlayOnce, so the option has to be checked here as
    // well.
    s->Play();
    StartCoroutine(RunGaugeFillStop(duration));
}

Routine GameSound::RunGaugeFillStop(float duration) {
    co_await Seconds(duration);
    StopSound(gaugeFill.get());
}

void WeaponSound::PlaySoundAiminZoomin() { StartCoroutine(RunAiminZoomin()); }

Routine WeaponSound::RunAiminZoomin() {
    PlaySoundAimin();
    co_await Seconds(0.21f);
    PlaySoundZoomin();
}

void PlaySoundScript::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
    AudioSource* source = animator.GetComponent<AudioSource>();
    if (!source || !soundClip) return;
    // The clip must be set before Play, which plays whatever clip the source holds; the source
    // keeps this clip afterwards.
    source->setClip(soundClip);
    source->Play();
}
