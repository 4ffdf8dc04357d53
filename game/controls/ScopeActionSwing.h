#pragma once
// The two swinging styles, independent of the time scale (late-update tweens, real-time waits):
// `ScopeAction13` grows the scope from a dot in the lower right; `ScopeActionOutBack` grows it
// with an overshoot, kicks it with every shot (and rolls it for slow weapons) and takes the
// weapon's scope scale once.

#include "game/controls/ScopeActionBase.h"

class ScopeAction13 : public ScopeActionBase {
public:
    engine::Ref<engine::ui::Image> scope;
    engine::Ref<engine::ui::Image> alphaBack;
    engine::Ref<engine::ui::Image> scopeFinal;

    void Open() override;
    void Close() override;

private:
    engine::Routine RunOpen();
    engine::Routine RunClose();
};

class ScopeActionOutBack : public ScopeActionBase {
public:
    engine::Ref<engine::ui::Image> scope;
    engine::Ref<engine::ui::Image> scopeEffect;
    engine::Ref<engine::ui::Image> scopeUnmask;
    engine::Ref<engine::ui::Image> alphaBack;
    engine::Vector2 scopeSize{0, 0};
    engine::Vector2 scopeEffectSize{0, 0};
    engine::Vector2 scopeUnmaskSize{0, 0};
    float opentime = 0.4f;
    float closetime = 0.15f;
    bool IsInitialize = false;

    void Initialize() override;
    void Open() override;
    void Close() override;
    void Shot() override;
    void SetScopeScale(float scale) override;

private:
    void KillTweens();
    void SizeAll(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c, float duration,
                 bool outBack = false);
    engine::Routine RunOpen();
    engine::Routine RunClose();
    engine::Routine RunKick();
    engine::Routine RunRoll();
};
