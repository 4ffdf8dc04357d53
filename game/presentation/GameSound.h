#pragma once
// The stage's sounds: one pre-placed audio source per sound, each holding its clip. Effects obey
// the player's sound option (a one-shot or a loop does not start while it is off; a stop always
// stops); volumes are the mixer's, set from the options. WeaponSound holds the current weapon's
// sounds; PlaySoundScript plays a clip when its animator state is entered.

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {
class AudioSource;
}

class GameSound : public engine::Behaviour {
public:
    inline static engine::Ref<GameSound> Instance;

    engine::Ref<engine::AudioSource> bgm, progressBar, boxHit, spin, maleScreams, stageSuccess, stageFailed,
        stageStart, stageStartBonus, headShot, bodyHit, lastShot, playButton, reward, buttonSuccess,
        buttonFailed, popupOpen, boxDestroy, explosionNodelay, buyFailed, coinEffect, gaugeFill,
        gaugeComplete, rouletteSpin, rouletteHit, feverStart, feverEffect;

    void Awake() override { Instance = this; }
    void Start() override;
    void OnDestroy() override;

    // The player's sound-effect option (on when there is no options record).
    static bool SoundEffectOn();
    static void PlayOnce(engine::AudioSource* source);
    static void PlayLoop(engine::AudioSource* source);
    static void StopSound(engine::AudioSource* source);

    void PlayProgressBar() { PlayOnce(progressBar.get()); }
    void PlaySoundBoxHit() { PlayOnce(boxHit.get()); }
    void PlaySoundSpin() { PlayOnce(spin.get()); }
    void PlaySoundMaleScreams() { PlayOnce(maleScreams.get()); }
    void PlaySoundStageSuccess() { PlayOnce(stageSuccess.get()); }
    void PlaySoundStageFailed() { PlayOnce(stageFailed.get()); }
    void PlaySoundStageStart() { PlayOnce(stageStart.get()); }
    void PlaySoundStageStartBonus() { PlayOnce(stageStartBonus.get()); }
    void PlaySoundHeadShot() { PlayOnce(headShot.get()); }
    void PlaySoundBodyHit() { PlayOnce(bodyHit.get()); }
    void PlaySoundLastShot() { PlayOnce(lastShot.get()); }
    void PlaySoundPlayButton() { PlayOnce(playButton.get()); }
    void PlaySoundReward() { PlayOnce(reward.get()); }
    void PlaySoundButtonSuccess() { PlayOnce(buttonSuccess.get()); }
    void PlaySoundButtonFailed() { PlayOnce(buttonFailed.get()); }
    void PlaySoundPopupOpen() { PlayOnce(popupOpen.get()); }
    void PlaySoundBoxDestroy() { PlayOnce(boxDestroy.get()); }
    void PlaySoundExplosionNodelay() { PlayOnce(explosionNodelay.get()); }
    void PlaySoundBuyFailed() { PlayOnce(buyFailed.get()); }
    void PlaySoundCoinEffect() { PlayOnce(coinEffect.get()); }
    // Once, stopped again `duration` seconds later (a later call restarts the sound; the
    // earlier stop still comes on its own time).
    void PlaySoundGaugeFill(float duration);
    void PlaySoundGaugeComplete() { PlayOnce(gaugeComplete.get()); }
    void PlaySoundRouletteSpin() { PlayLoop(rouletteSpin.get()); }
    void StopSoundRouletteSpin() { StopSound(rouletteSpin.get()); }
    void PlaySoundRouletteHit() { PlayOnce(rouletteHit.get()); }
    void PlaySoundFeverStart() {
        PlayOnce(feverStart.get());
        PlayLoop(feverEffect.get());
    }
    void StopSoundFeverEffect() { StopSound(feverEffect.get()); }

private:
    engine::Routine RunGaugeFillStop(float duration);
};

// The current weapon's sounds.
class WeaponSound : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> soundFire, soundAimin, soundZoomin, soundZoomout, soundBoltAction,
        soundReload;

    void PlaySoundFire() { GameSound::PlayOnce(soundFire.get()); }
    void PlaySoundAimin() { GameSound::PlayOnce(soundAimin.get()); }
    void PlaySoundZoomin() { GameSound::PlayOnce(soundZoomin.get()); }
    void PlaySoundZoomout() { GameSound::PlayOnce(soundZoomout.get()); }
    void PlaySoundBoltAction() { GameSound::PlayOnce(soundBoltAction.get()); }
    void PlaySoundReload() { GameSound::PlayOnce(soundReload.get()); }
    // Entering the scope: aim-in, then zoom-in 0.21 s later.
    void PlaySoundAiminZoomin();

private:
    engine::Routine RunAiminZoomin();
};

// On an animator state: plays its clip on the animator's audio source when the state is entered.
// It does not consult the sound option; the effects mixer level still applies.
class PlaySoundScript : public engine::StateMachineBehaviour {
public:
    engine::AudioClipPtr soundClip;
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
};
