#include "game/presentation/GameUI.h"

#include "engine/input/Input.h"
#include "game/stage/GameManager.h"

using namespace engine;

void GameUI::EndIntro(bool) { introShown = false; }

void GameUI::Update() {
    if (Input::GetKeyDown("escape")) OnClickPaused();
    if (!introShown) return;
    bool tapped = Input::GetKeyDown("space");
    for (const Touch& t : Input::touches())
        if (t.phase == TouchPhase::Began) tapped = true;
    if (tapped) OnTouchToplay();
}

void GameUI::OnTouchToplay() {
    if (GameManager* gm = GameManager::Instance.get()) gm->OnFirstTouch();
}

void GameUI::OnClickPaused() {
    GameManager* gm = GameManager::Instance.get();
    // Once the stage has ended its pause flag belongs to the finish sequence.
    if (!gm || gm->IsGameFinished) return;
    const bool wasPaused = gm->isPaused;
    gm->isPaused = !wasPaused;
    gm->SetActiveAI(wasPaused);
}
