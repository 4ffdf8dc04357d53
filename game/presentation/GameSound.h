#pragma once
// The stage's sound, as far as the stage asks for it. A placeholder until its clips exist.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class GameSound : public engine::Behaviour {
public:
    inline static engine::Ref<GameSound> Instance;
    void Awake() override { Instance = this; }
    void PlaySoundStageStart() {}
    void PlaySoundStageStartBonus() {}
    void PlaySoundPlayButton() {}
    void StopSoundFeverEffect() {}
    void PlaySoundBodyHit() {}
    void PlaySoundMaleScreams() {}
    void PlaySoundExplosionNodelay() {}
    void PlaySoundBoxHit() {}
    void PlaySoundBoxDestroy() {}
    void PlaySoundReward() {}
    void PlaySoundStageFailed() {}
    void PlaySoundButtonSuccess() {}
    void PlaySoundBuyFailed() {}
    void PlaySoundGaugeFill(float) {}
    void PlaySoundGaugeComplete() {}
    void PlaySoundSpin() {}
    void PlaySoundRouletteSpin() {}
    void StopSoundRouletteSpin() {}
    void PlaySoundRouletteHit() {}
};
