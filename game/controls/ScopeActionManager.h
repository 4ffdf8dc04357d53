#pragma once
// Holds one scope overlay per style and drives the one a weapon's `scopeIndex` picks. Telling the
// stage controller when the scope opens and closes is part of opening and closing.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

class ScopeActionBase;

class ScopeActionManager : public engine::Behaviour {
public:
    std::vector<engine::Ref<ScopeActionBase>> listScopeActions;
    int currentActionIndex = -1;

    bool IsAim() const { return currentActionIndex != -1; }

    void Start() override;
    // Nothing when the index is outside the list or an overlay is already open.
    void Open(int index);
    void Close(bool immediate);
    void Shot();
    void SetScale(int index, float scale);

private:
    ScopeActionBase* At(int index) const;
};
