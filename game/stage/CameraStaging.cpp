// The stage controller's camera staging and the player's avatar: skins, scope open and close,
// the three camera filters, the fever aura, the avatar's visibility and animations, and the
// hand-over of play to the two cinematics.

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/BodyParts.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFilters.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "game/controls/GameController.h"
#include "game/data/GameData.h"
#include "game/data/SkinData.h"
#include "game/presentation/DirectManager.h"
#include "game/presentation/GameUI.h"
#include "game/presentation/SimpleTargetIndicator.h"
#include "game/stage/GameManager.h"
#include "game/world/WeaponManager.h"

#include <memory>

using namespace engine;

// During fever the rainbow filter and the aura swap places: the filter shows through the scope,
// the aura only outside it. With no fever time left neither is touched.
void GameManager::OnSniperModeChanged(bool b) {
    if (FeverTime > 0) {
        EnableRanbowFilter(b);
        EnableUserAura(!b);
    }
    if (b && UI && UI->simpleTargetIndicator) UI->simpleTargetIndicator->RemoveAll();
    OnAim(b);
}

void GameManager::OnAim(bool b) {
    Animator* animator = userActor ? userActor->GetComponent<Animator>() : nullptr;
    if (!animator) return;
    if (b) {
        // Starts the clip from time 0, so opening the scope again replays the turn from its
        // beginning.
        animator->Play("Aim Rifle Turn", -1, 0.0f);
    } else {
        animator->CrossFade("Idle", 0.25f);
        if (UI) UI->SetMoveToDrag(false);
    }
}

void GameManager::EnableMangaFlashFilter(bool b) {
    if (mangaFlashFilter) mangaFlashFilter->setEnabled(b);
}

void GameManager::EnableRadialBlurFilter(bool b) {
    if (radialBlurFilter) radialBlurFilter->setEnabled(b);
}

void GameManager::EnableRanbowFilter(bool b) {
    // The filter stays off while the last cinematic is flagged, whatever the caller asks;
    // switching it off works at any time.
    if (rainbowFilter) rainbowFilter->setEnabled(b && !DirectManager::IsLastDirect);
}

void GameManager::EnableUserAura(bool b) {
    // The search includes inactive children, because the aura's object may be switched off when it
    // is first looked up. The result is kept for later calls.
    if (!userAuraPS && userActor) userAuraPS = userActor->GetComponentInChildren<ParticleSystem>(true);
    if (userAuraPS) userAuraPS->gameObject()->SetActive(b);
}

void GameManager::SetUserActorVisible(bool visible) {
    if (!userActor) return;
    // Only the renderers are switched, so the avatar's object stays active while it is hidden.
    for (Renderer* r : userActor->GetComponentsInChildren<Renderer>(true)) r->setEnabled(visible);
}

void GameManager::BasePlayerReloadAnimation() {
    if (Animator* animator = userActor ? userActor->GetComponent<Animator>() : nullptr)
        animator->Play("Reload");
}

void GameManager::SetBasePlayerWeapon(const std::string& name) {
    basePlayerWeapon = name;
    const GameData* catalogue = gameData ? gameData : GameData::Shared();
    WeaponManager* wm = WeaponManager::Instance();
    basePlayerWeapon = name;
    if (!catalogue || !wm) return;
    // The data is set before the object is built and shown, so the weapon manager already holds
    // the new weapon when CreateWeaponObject runs.
    wm->SetWeaponData(catalogue->GetWeapon(name));
    wm->CreateWeaponObject(userActor.get());
    wm->SetShowWeapon(true);
}

// Changes only the group's alpha; the canvas objects stay active and keep their state.
void GameManager::SetUIVisible(bool visible) {
    if (ui::CanvasGroup* group =
            canvasBase ? canvasBase->gameObject()->GetComponent<ui::CanvasGroup>() : nullptr)
        group->alpha = visible ? 1.0f : 0.0f;
}

void GameManager::OnDirectMode() {
    isPaused = true;
    SetActiveAI(false);
    if (gameController) gameController->StopController();
    if (UI) UI->StartDirectMode();
    // Stops tweens still moving the camera, which would otherwise pull against the cinematic.
    if (Camera* cam = Camera::main()) Tween::Kill(cam->transform());
}

// Pauses play like OnDirectMode, but closes the input, intro and result screens one by one and
// leaves camera tweens running.
void GameManager::OnLastDanceMode() {
    isPaused = true;
    SetActiveAI(false);
    if (gameController) gameController->StopController();
    if (UI) {
        UI->CloseInput();
        UI->EndIntro(false);
        UI->CloseResult();
    }
}
