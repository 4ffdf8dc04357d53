/*
 * Describes the stage components to the reflection system, so that scene files can name their
 * types and fill their fields. Each registration ties a text key to a member pointer, and the base
 * class given beside the type places it in the component hierarchy. The keys are the contract with
 * saved scenes: a member can be renamed in C++ as long as its string stays the same.
 * RegisterStageTypes therefore has to run before a scene that uses these types is loaded.
 */
#include "game/stage/StageTypes.h"

#include "engine/physics/Collider.h"
#include "engine/render/ImageFilters.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderFields.h"
#include "engine/scene/Reflect.h"
#include "game/controls/GameController.h"
#include "game/data/StageManager.h"
#include "game/presentation/GameUI.h"
#include "game/stage/GameManager.h"
#include "game/world/Actor.h"
#include "game/world/Enemy.h"
#include "game/world/StaticObject.h"
#include "game/world/WeaponManager.h"

#include "game/world/HPBox.h"

using namespace engine;

void RegisterStageTypes() {
    // Body parts are stored by name, not by number, so the enum can be reordered without touching
    // scenes. The Head entry matters for play, since HitPart::IsHead decides on it whether a shot
    // counts double.
    EnumNames<HitPart::Parts>::set({{"None", HitPart::Parts::None},
                                    {"Hips", HitPart::Parts::Hips},
                                    {"Body", HitPart::Parts::Body},
                                    {"Shoulder", HitPart::Parts::Shoulder},
                                    {"Elbow", HitPart::Parts::Elbow},
                                    {"Head", HitPart::Parts::Head},
                                    {"UpperLeg", HitPart::Parts::UpperLeg},
                                    {"LowerLeg", HitPart::Parts::LowerLeg}});
    // The key radgoll_ID must keep this spelling, as it is the text a scene is matched against.
    Reflect<HitPart, Component>("HitPart")
        .field("part", &HitPart::part)
        .field("radgoll_ID", &HitPart::radgoll_ID);
    Reflect<GasTankProp, Behaviour>("GasTankProp").field("isHit", &GasTankProp::isHit);

    // The registration is kept in a variable so that the two list fields below can be added in
    // statements of their own.
    auto stage = Reflect<Stage, Behaviour>("Stage");
    stage.field("startSpot", &Stage::startSpot)
        .field("lastDanceCameraTrans", &Stage::lastDanceCameraTrans)
        .field("zoomCameraTrans", &Stage::zoomCameraTrans)
        .field("attachCameraTrans", &Stage::attachCameraTrans)
        .field("secondCameraTrans", &Stage::secondCameraTrans)
        .field("battlefieldTrans", &Stage::battlefieldTrans)
        .field("inventoryCameraTrans", &Stage::inventoryCameraTrans)
        .field("playTime", &Stage::playTime);
    stage.field("hpBoxs", &Stage::hpBoxs);
    stage.field("castleHitObjects", &Stage::castleHitObjects);

    // Tuning values and running state are both exposed here, so a scene can override a header
    // default such as berserkCount 2. The gameData pointer and basePlayerWeapon have no key, so
    // they must be set from code.
    Reflect<GameManager, Behaviour>("GameManager")
        .field("gameController", &GameManager::gameController)
        .field("canvasBase", &GameManager::canvasBase)
        .field("allwaysVisible", &GameManager::allwaysVisible)
        .field("sceneSyncer", &GameManager::sceneSyncer)
        .field("deadMaterial", &GameManager::deadMaterial)
        .field("actors", &GameManager::actors)
        .field("enemys", &GameManager::enemys)
        .field("staticObjs", &GameManager::staticObjs)
        .field("currentStage", &GameManager::currentStage)
        .field("UI", &GameManager::UI)
        .field("feverTimeCount", &GameManager::feverTimeCount)
        .field("userCharacterPrefab", &GameManager::userCharacterPrefab)
        .field("health", &GameManager::health)
        .field("berserkCount", &GameManager::berserkCount)
        .field("berserkSpeedRate", &GameManager::berserkSpeedRate)
        .field("berserkModeEffectPrefab", &GameManager::berserkModeEffectPrefab)
        .field("mangaFlashFilter", &GameManager::mangaFlashFilter)
        .field("radialBlurFilter", &GameManager::radialBlurFilter)
        .field("rainbowFilter", &GameManager::rainbowFilter)
        .field("FeverTime", &GameManager::FeverTime)
        .field("GameResultHeadShotCount", &GameManager::GameResultHeadShotCount)
        .field("lastGameResult", &GameManager::lastGameResult)
        .field("bulletCount", &GameManager::bulletCount)
        .field("isFirstTouch", &GameManager::isFirstTouch)
        .field("maxHealth", &GameManager::maxHealth)
        .field("userActor", &GameManager::userActor)
        .field("isPaused", &GameManager::isPaused)
        .field("IsGameFinished", &GameManager::IsGameFinished)
        .field("userAuraPS", &GameManager::userAuraPS)
        .field("preCameraPos", &GameManager::preCameraPos)
        .field("preCameraRot", &GameManager::preCameraRot)
        .field("useBerserkMode", &GameManager::useBerserkMode)
        .field("currentBerserkCount", &GameManager::currentBerserkCount);
}
