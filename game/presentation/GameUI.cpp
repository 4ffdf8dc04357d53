#include "game/presentation/GameUI.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/core/GameObject.h"
#include "game/data/LocalFile.h"
#include "game/screens/InventoryUI.h"
#include "game/screens/ResultUI.h"
#include "game/stage/GameManager.h"

using namespace engine;

void GameUI::EndIntro(bool) { introShown = false; }

void GameUI::Update() {
    if (Input::GetKeyDown("escape")) OnClickPaused();
    if (!introShown) return;
    bool tapped = Input::GetKeyDown("space");
    const ui::EventSystem* events = ui::EventSystem::current();
    for (const Touch& t : Input::touches())
        if (t.phase == TouchPhase::Began && !(events && events->IsPointerOverGameObject(t.fingerId))) tapped = true;
    if (tapped) OnTouchToplay();
}

void GameUI::OnTouchToplay() {
    if (GameManager* gm = GameManager::Instance.get()) gm->OnFirstTouch();
}

void GameUI::OnClickPaused() {
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return;
    const bool wasPaused = gm->isPaused;
    gm->isPaused = !wasPaused;
    gm->SetActiveAI(wasPaused);
}

void GameUI::OpenResult(bool success) {
    resultShown = success ? 1 : 0;
    if (resultUI && !resultUI->gameObject()->activeSelf()) resultUI->Open(success);
}

void GameUI::CloseResult() {
    if (resultUI && resultUI->gameObject()->activeSelf()) resultUI->Close();
}

void GameUI::SetCoins(int gold) {
    LocalFile* file = LocalFile::Instance();
    file->GameOptionData.gold = gold;
    file->GameOptionSave();
}

void GameUI::OnClickInventory() {
    LocalFile::Instance()->newItem = false;
    if (inventoryUI) inventoryUI->Open();
}
