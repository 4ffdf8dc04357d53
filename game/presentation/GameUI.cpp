#include "game/presentation/GameUI.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/stage/GameManager.h"

using namespace engine;

void GameUI::EndIntro(bool) { introShown = false; }

void GameUI::UpdateFeverText(int headShots) {
    feverText = headShots;
    GameManager* gm = GameManager::Instance.get();
    if (!gm || gm->feverTimeCount <= 0) return;
    if (static_cast<float>(headShots) / static_cast<float>(gm->feverTimeCount) < 1.0f) return;
    gm->EnableRanbowFilter(true);
    gm->FeverTime += 10.0f;
}

void GameUI::Update() {
    if (GameManager* gm = GameManager::Instance.get(); gm && gm->FeverTime > 0) {
        gm->FeverTime -= Time::deltaTime();
        if (gm->FeverTime < 0) {
            gm->FeverTime = 0;
            gm->EnableRanbowFilter(false);
            gm->EnableUserAura(false);
        }
    }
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
    if (!gm) return;
    const bool wasPaused = gm->isPaused;
    gm->isPaused = !wasPaused;
    gm->SetActiveAI(wasPaused);
}
