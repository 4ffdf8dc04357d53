/*
 * Keeps at most one scope overlay open, with -1 in `currentActionIndex` meaning none. `Start`
 * initializes the overlays and hides them; `Open`, `Shot` and `Close` then forward to the chosen
 * one through `At`, which turns a bad index or an empty slot into null.
 */
#include "game/controls/ScopeActionManager.h"

#include "engine/core/GameObject.h"
#include "game/controls/ScopeActionBase.h"
#include "game/stage/GameManager.h"

using namespace engine;

ScopeActionBase* ScopeActionManager::At(int index) const {
    if (index < 0 || index >= static_cast<int>(listScopeActions.size())) return nullptr;
    return listScopeActions[static_cast<size_t>(index)].get();
}

void ScopeActionManager::Start() {
    for (const Ref<ScopeActionBase>& action : listScopeActions) {
        if (!action) continue;
        action->Initialize();
        action->gameObject()->SetActive(false);
    }
}

void ScopeActionManager::Open(int index) {
    ScopeActionBase* action = At(index);
    if (!action || currentActionIndex != -1) return;
    action->Open();
    currentActionIndex = index;
    if (GameManager* gm = GameManager::Instance.get()) gm->OnSniperModeChanged(true);
}

void ScopeActionManager::Close(bool immediate) {
    if (currentActionIndex == -1) return;
    if (ScopeActionBase* action = At(currentActionIndex)) {
        if (immediate)
            action->CloseImmediate();
        else
            action->Close();
    }
    // Cleared before the stage controller is told, so `IsAim` already answers false inside
    // `OnSniperModeChanged`.
    currentActionIndex = -1;
    if (GameManager* gm = GameManager::Instance.get()) gm->OnSniperModeChanged(false);
}

void ScopeActionManager::Shot() {
    // With no scope open the index is -1, `At` returns null and the shot is ignored.
    if (ScopeActionBase* action = At(currentActionIndex)) action->Shot();
}

void ScopeActionManager::SetScale(int index, float scale) {
    if (ScopeActionBase* action = At(index)) action->SetScopeScale(scale);
}
