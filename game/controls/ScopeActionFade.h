#pragma once
// The three fade styles: the screen dips to black for half a second and the scope picture is
// switched on (or off) behind the dip. `ScopeAction02` also slides the scope in from the left,
// `ScopeAction03` swings it in from the lower right. Waits and fades run in game time, so slow
// motion stretches them.

#include "game/controls/ScopeActionBase.h"

class ScopeAction01 : public ScopeActionBase {
public:
    engine::Ref<engine::ui::Image> fade;
    engine::Ref<engine::ui::Image> scope;

    void Open() override;
    void Close() override;

protected:
    virtual void Prepare();
    virtual void OnOpenStep2() {}
    virtual void OnCloseStep1() {}
    virtual void OnCloseStep2() {}
    virtual float OpenFadeOutTime() const { return 0.5f; }

private:
    engine::Routine RunOpen();
    engine::Routine RunClose();
};

class ScopeAction02 : public ScopeAction01 {
public:
    engine::Ref<engine::ui::Image> alphaBack;

protected:
    void Prepare() override;
    void OnOpenStep2() override;
    void OnCloseStep2() override;
};

class ScopeAction03 : public ScopeAction01 {
public:
    engine::Ref<engine::ui::Image> alphaBack;

protected:
    void Prepare() override;
    void OnOpenStep2() override;
    void OnCloseStep1() override;
    void OnCloseStep2() override;
    float OpenFadeOutTime() const override { return 1.5f; }
};
