/*
 * Carries a stage from scene load to the next scene. Initialize gathers the actors, builds the
 * avatar and camera filters and opens the intro, but play waits for the first touch, which starts
 * the spawn delays and the play-time countdown. The end rules, the countdown and lost health all
 * lead to GameFinished, which accepts one result and leaves the waiting, the closing dance and the
 * result screen to a coroutine. The actor lists, currentStage and userActor are shared by nearly
 * all steps, so the stage must be set before the avatar and camera that read it. Scene objects and
 * singletons may be absent and are tested before use.
 */
#include "game/stage/GameManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFilters.h"
#include "engine/render/Material.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/controls/GameAiming.h"
#include "game/controls/GameControlView.h"
#include "game/controls/GameControlZoom.h"
#include "game/controls/GameController.h"
#include "game/data/GameData.h"
#include "game/data/LocalFile.h"
#include "game/data/MinigunData.h"
#include "game/data/StageManager.h"
#include "game/data/TableManager.h"
#include "game/data/TovelFunc.h"
#include "game/presentation/DirectManager.h"
#include "game/presentation/GameSound.h"
#include "game/presentation/GameUI.h"
#include "game/presentation/SimpleTargetIndicator.h"
#include "game/screens/SceneSyncer.h"
#include "game/services/ServiceManager.h"
#include "game/world/Actor.h"
#include "game/world/BodyIKControl.h"
#include "game/world/Enemy.h"
#include "game/world/MovePath.h"
#include "game/world/StaticObject.h"
#include "game/world/Task.h"
#include "game/world/WeaponManager.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

// Angle + 180 modulo 360, minus 180: into -180..180.
float Fold180(float degrees) {
    // For 350 the remainder of 530 is 170, giving -10. For -200, fmod keeps the sign and gives
    // -20, which becomes 340 and then 160; without that correction the result would be -200 again.
    float a = std::fmod(degrees + 180.0f, 360.0f);
    if (a < 0) a += 360.0f;
    return a - 180.0f;
}

// An empty cell or "0" in the stage table means that the stage names no weapon of its own.
bool NamesWeapon(const std::string& cell) { return !cell.empty() && cell != "0"; }

}  // namespace

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

// Keeps the flag and the actors' AI in step; setting isPaused alone would leave the actors
// running.
void GameManager::SetPaused(bool paused) {
    isPaused = paused;
    SetActiveAI(!paused);
}

const WeaponData* GameManager::CurrentWeapon() {
    WeaponManager* wm = WeaponManager::Instance();
    return wm ? wm->WeaponData() : nullptr;
}

// --- lifecycle ----------------------------------------------------------------------------

void GameManager::Awake() {
    Instance = this;
    if (sceneSyncer && !sceneSyncer->activeSelf()) sceneSyncer->SetActive(true);
}

void GameManager::OnDestroy() {
    // Clears the pointer only if it still refers to this object, so a manager that has since
    // registered itself is not wiped out.
    if (Instance.get() == this) Instance = nullptr;
}

void GameManager::Start() {
    CheckServiceManager();
    AdTypeService::Instance().ShowBanner();
    Initialize();
    CheckReviewPopup();
}

void GameManager::CheckServiceManager() {
    // The flag is static, so once it is set, loading another stage does not add a second manager.
    if (ServiceManager::isInitialized) return;
    GameObject::Create("ServiceManager")->AddComponent<ServiceManager>();
}

void GameManager::CheckReviewPopup() {
    StageManager* sm = StageManager::Instance();
    if (sm && sm->rankStage == 7 && UI) UI->PopupReview();
}

// A filter already on the camera keeps its own settings; the values here apply only to one added
// now, which starts switched off.
void GameManager::SetupCameraFilters() {
    Camera* cam = Camera::main();
    if (!cam) return;
    GameObject* g = cam->gameObject();
    if (!g->GetComponent<ComicFlashFilter>()) {
        auto* f = g->AddComponent<ComicFlashFilter>();
        f->size = 4.0f;
        f->setEnabled(false);
    }
    if (!g->GetComponent<FastRadialBlurFilter>()) {
        auto* f = g->AddComponent<FastRadialBlurFilter>();
        f->intensity = 0.1f;
        f->setEnabled(false);
    }
    if (!g->GetComponent<RainbowVisionFilter>()) {
        auto* f = g->AddComponent<RainbowVisionFilter>();
        f->speed = 3.0f;
        f->colors = 1.0f;
        f->vision = 0.8f;
        f->setEnabled(false);
    }
    // Looked up after the additions, so the members are set whether a filter was already there or
    // has just been made.
    mangaFlashFilter = g->GetComponent<ComicFlashFilter>();
    radialBlurFilter = g->GetComponent<FastRadialBlurFilter>();
    rainbowFilter = g->GetComponent<RainbowVisionFilter>();
}

void GameManager::Initialize() {
    SetupCameraFilters();

    StageManager* sm = StageManager::Instance();
    // Stays null without a stage manager, which is why later steps test it.
    currentStage = sm ? sm->Initialized() : nullptr;

    WeaponManager::Initialize();

    for (GameObject* g : GameObject::FindGameObjectsWithTag("Actor")) {
        Actor* actor = g->GetComponent<Actor>();
        if (!actor) {
            Log::Warning("GameManager: \"" + g->name() + "\" is tagged Actor but has no Actor component");
            continue;
        }
        // An enemy goes into both lists: enemys serves the win check and outlines, actors serves
        // spawning, AI and game events.
        if (Enemy* enemy = g->GetComponent<Enemy>()) enemys.emplace_back(enemy);
        actors.emplace_back(actor);
        // Actors that do not start at once are switched off here, and Update wakes them after
        // their delay. The others begin their task now.
        if (!actor->ImmediatelyStart)
            g->SetActive(false);
        else if (actor->task)
            actor->task->OnStart();
    }
    // Moves NPCs to the front and keeps the order within each group, so enemy, NPC, enemy becomes
    // NPC, enemy, enemy. NPCs are then handled first in the loops, and GetVIP finds its match at
    // once.
    std::stable_partition(actors.begin(), actors.end(), [](const Ref<Actor>& a) { return a && a->IsNPC(); });

    LocalFile* file = LocalFile::Instance();
    // Needs currentStage for the start spot and weapon slots, and the weapon manager initialized
    // above.
    CreateUserAvatar(file && file->inventorySaveData.selectSkin ? *file->inventorySaveData.selectSkin : "");
    if (WeaponManager* wm = WeaponManager::Instance()) wm->CreateMinigun();

    for (GameObject* g : GameObject::FindGameObjectsWithTag("StaticObject"))
        if (StaticObject* obj = g->GetComponent<StaticObject>()) staticObjs.emplace_back(obj);

    if (Transform* ui = transform()->Find("GameUI")) UI = ui->gameObject()->GetComponent<GameUI>();
    if (UI) {
        UI->Initialized();
        UI->StartIntro();
        UI->OpenInput();
    }
    if (gameController) gameController->Initialized();
    SetupCameraPosition();
    // Remembers the starting health as the full length of the bar that UpdateHP draws.
    maxHealth = health;

    if (GameSound* sound = GameSound::Instance.get()) {
        if (sm && sm->IsRouletteStage())
            sound->PlaySoundStageStartBonus();
        else
            sound->PlaySoundStageStart();
    }
    // Outlines stay off during the intro; OnFirstTouch turns them on.
    EnableOutline(false);
    const int rank = sm ? sm->rankStage : 1;
    FirebaseService::Instance().AnalyticsStageStart(rank);
    OmbreloService::Instance().AnalyticsStageStart(rank);
}

void GameManager::Update() {
    // Spawn delays do not run during the intro, so each is measured from the first touch.
    if (!isFirstTouch) return;
    if (UI) UI->UpdateVIPPopup(GetVIP());
    const float dt = Time::deltaTime();
    for (const Ref<Actor>& ref : actors) {
        Actor* actor = ref.get();
        if (!actor || actor->ImmediatelyStart) continue;
        // With a delay of 0 the actor appears in the first update after the touch. With a delay of
        // 2 it appears in the frame where the summed frame times reach 2.
        if (actor->currentSpawnTime < actor->spawnDelay) actor->currentSpawnTime += dt;
        // The activeSelf test keeps an actor that is already awake from having its task started
        // again every frame.
        if (actor->currentSpawnTime >= actor->spawnDelay && !actor->gameObject()->activeSelf()) {
            actor->gameObject()->SetActive(true);
            if (actor->task) actor->task->OnStart();
        }
    }
}

// --- first touch ----------------------------------------------------------------------------

void GameManager::OnFirstTouch() {
    if (isFirstTouch) return;
    // True for any weapon that is not a minigun, and also when there is no weapon, since the cast
    // of a null pointer gives null.
    const bool aimactive = dynamic_cast<const MinigunData*>(CurrentWeapon()) == nullptr;
    if (UI) UI->EndIntro(aimactive);
    isFirstTouch = true;

    Stage* stage = currentStage.get();
    Camera* cam = Camera::main();
    // A minigun sends the camera straight to the zoom position, other weapons to the second camera
    // position.
    Transform* target =
        stage ? (aimactive ? stage->secondCameraTrans.get() : stage->zoomCameraTrans.get()) : nullptr;
    if (target && cam) {
        // The tween may outlive this object, so the callback holds a Ref and tests it instead of
        // capturing the bare pointer.
        Ref<GameManager> self = this;
        (void)DOMove(cam->transform(), target->position(), 0.25f).SetEase(Ease::OutCubic).OnComplete([self] {
            if (self) self->OnFirstTouchComplete();
        });
    }
    if (stage && stage->battlefieldTrans && stage->zoomCameraTrans && cam) {
        // The aim is taken from the zoom position to the battlefield, not from where the camera
        // stands now, because the camera is still moving.
        const Vector3 d = stage->battlefieldTrans->position() - stage->zoomCameraTrans->position();
        const Quaternion r = Quat::FromToRotation(cam->transform()->forward(), d);
        // Angles are folded before aiming so that the turn takes the short way: 350 degrees
        // becomes -10. Roll is dropped by passing 0.
        const Vector3 e = Quat::EulerAngles(r);
        if (gameController)
            gameController->GetGameAiming()->DOAim({Fold180(e.x), Fold180(e.y), 0}, 0.25f, Ease::OutCubic,
                                                   gameController.get());
    }
    // Started here so that the time spent in the intro does not count against the play time.
    StartCoroutine(RunPlayTime());
    EnableOutline(true);
    for (const Ref<Actor>& a : actors)
        if (a) a->OnGameStartEvent();

    LocalFile* file = LocalFile::Instance();
    // The target indicator is a help for the very first stage only: both saved numbers must be 1.
    if (file && file->StageSaveData.rankStage == 1 && file->StageSaveData.sceneStage == 1 && UI &&
        UI->simpleTargetIndicator) {
        std::vector<Enemy*> list;
        for (const Ref<Enemy>& e : enemys) list.push_back(e.get());
        UI->simpleTargetIndicator->StartTargeting(list);
    }
    if (gameController) {
        if (auto* view = gameController->GetComponentInChildren<GameControlViewImpl>(true))
            view->SetStopped(false);
        if (auto* zoom = gameController->GetComponentInChildren<GameControlZoom>(true))
            zoom->SetStopped(false);
    }
}

void GameManager::OnFirstTouchComplete() {
    // Runs when the camera has arrived, so minigun mode does not start halfway through the move.
    // Other weapons need nothing more.
    if (dynamic_cast<const MinigunData*>(CurrentWeapon()) && gameController)
        gameController->StartMinigunMode();
}

// A play time of zero or less means no limit. Otherwise frame times are taken off until none is
// left and the stage is lost, unless GameFinished has already accepted a result.
Routine GameManager::RunPlayTime() {
    Stage* stage = currentStage.get();
    if (!stage || stage->playTime <= 0) co_return;
    float left = stage->playTime;
    for (;;) {
        co_await NextFrame();
        left -= Time::deltaTime();
        if (left <= 0) {
            CheckGameEndRule(GameEndRuleType::ImmediatelyGameFinished);
            co_return;
        }
    }
}

// --- end rules and the finish ---------------------------------------------------------------

void GameManager::CheckGameEndRule(GameEndRuleType rule) {
    // In CheckAllEnemy the VIP is tested first, so if the VIP and the last enemy are both dead the
    // stage is lost. If neither condition holds, play goes on.
    switch (rule) {
        case GameEndRuleType::CheckAllEnemy:
            if (IsVIPDead())
                GameFinished(false, 0);
            else if (IsEnemyAllDead())
                GameFinished(true, 0);
            break;
        case GameEndRuleType::EnemyGole:
        case GameEndRuleType::ImmediatelyGameFinished: GameFinished(false, 0); break;
        case GameEndRuleType::HitBoxAllDestroy:
            // A missing stage counts as having no boxes left and therefore loses.
            if (!currentStage || !currentStage->GetBottomHPBox()) GameFinished(false, 0);
            break;
        case GameEndRuleType::CastleHitObjectAllDestroy:
            if (!currentStage || !currentStage->IsLiveCastleHitObjects()) GameFinished(false, 0);
            break;
    }
}

bool GameManager::IsEnemyAllDead() const {
    // Empty references are skipped, so a stage with no enemies in the list counts as cleared when
    // this rule is checked.
    for (const Ref<Enemy>& e : enemys)
        if (e && e->IsLive()) return false;
    return true;
}

bool GameManager::IsVIPDead() const {
    // Any dead NPC is enough. A stage without NPCs gives false and cannot be lost this way.
    for (const Ref<Actor>& a : actors)
        if (a && a->IsNPC() && !a->IsLive()) return true;
    return false;
}

Transform* GameManager::GetVIP() const {
    for (const Ref<Actor>& a : actors)
        if (a && a->IsNPC()) return a->transform();
    return nullptr;
}

// Inactive actors, such as those still waiting for their spawn delay, are passed over as well.
void GameManager::SetActiveAI(bool b) {
    // The dead are left alone both ways: waking a corpse would turn its animator back on and
    // snap the ragdoll upright (or, killed while paused, leave it frozen in the air).
    for (const Ref<Actor>& a : actors)
        if (a && a->gameObject()->activeSelf() && !a->isDead) a->SetActiveAI(b);
}

void GameManager::GameFinished(bool success, float delay) {
    // The first result stands: a later rule, the timer or lost health cannot change it, reopen the
    // result screen or send the analytics twice.
    if (IsGameFinished) return;
    isPaused = true;
    SetActiveAI(false);
    IsGameFinished = true;
    lastGameResult = success ? 1 : 0;
    EnableOutline(false);
    Log::Message(std::string("GameManager: stage ") + (success ? "cleared" : "failed"));
    StartCoroutine(RunGameFinished(success, delay));
    StageManager* sm = StageManager::Instance();
    const int rank = sm ? sm->rankStage : 1;
    FacebookService::Instance().StageClear(success, rank);
    FirebaseService::Instance().AnalyticsStageClear(success, rank);
    OmbreloService::Instance().AnalyticsStageClear(success, rank);
}

// The fever sound stops at once, but the rest waits for the delay, for any running camera tween
// and for the last cinematic, so the result does not cut into them.
Routine GameManager::RunGameFinished(bool success, float delay) {
    if (GameSound* sound = GameSound::Instance.get()) sound->StopSoundFeverEffect();
    co_await Seconds(delay);
    while (TovelFunc::cameraTweener.IsActive() && TovelFunc::cameraTweener.IsPlaying()) co_await NextFrame();
    while (DirectManager::IsLastDirect) co_await NextFrame();

    if (gameController) {
        gameController->StopController();
        if (gameController->targetProgress) gameController->targetProgress->SetActive(false);
    }
    if (Camera* cam = Camera::main()) {
        // Tweens on the camera and on its transform are separate targets, so both are killed. This
        // comes before the field of view is reset, or a running zoom could overwrite it.
        Tween::Kill(cam);
        Tween::Kill(cam->transform());
        if (gameController) cam->fieldOfView = gameController->FovBase();
    }
    // Only a win plays the closing dance and holds for two more seconds. A loss closes the input
    // and goes straight to the result.
    if (success) {
        if (LastDanceManager* dance = LastDanceManager::Instance.get()) {
            dance->Active(userActor.get(), Camera::main(), nullptr);
            while (dance && dance->IsLastDance()) co_await NextFrame();
        }
        co_await Seconds(2.0);
    } else if (UI) {
        UI->CloseInput();
    }
    if (UI) UI->OpenResult(success);
    for (const Ref<Actor>& a : actors)
        if (a) a->OnGameEndEvent();
}

// Damage is passed as a negative number: with 5 of 5 health, -1 leaves 4 and a bar at 0.8. The
// test on maxHealth avoids a division by zero.
void GameManager::UpdateHP(int add) {
    health += add;
    if (UI && UI->hpUI && maxHealth != 0)
        UI->hpUI->setFillAmount(static_cast<float>(health) / static_cast<float>(maxHealth));
    if (health <= 0) GameFinished(false, 0);
}

// --- next stage, replay, inventory -----------------------------------------------------------

void GameManager::NextStage() {
    if (GameSound* sound = GameSound::Instance.get()) sound->PlaySoundPlayButton();
    LocalFile* file = LocalFile::Instance();
    StageManager* sm = StageManager::Instance();
    TableManager* tables = TableManager::Instance();
    // Leaves before any counter changes, so a missing manager cannot advance the saved progress
    // without a scene to load.
    if (!sm || !tables) return;
    if (file) file->currentStageCount += 1;
    // The rank keeps growing while the scene number wraps round. With 20 stages in the table, rank
    // 20 on scene 20 is followed by rank 21 on scene 1.
    sm->rankStage += 1;
    if (file) file->UpdateRankStage(sm->rankStage);
    int next = sm->sceneStage + 1;
    if (next > static_cast<int>(tables->Stages().Count())) next = 1;
    sm->sceneStage = next;
    if (file) file->UpdateSceneStage(next);
    const std::string scene = tables->GetStageScene(next);
    // The syncer kept from an earlier scene wins: this scene's own removes itself.
    SceneSyncer* syncer = SceneSyncer::Instance.get();
    if (!syncer && sceneSyncer) syncer = sceneSyncer->GetComponent<SceneSyncer>();
    if (syncer)
        syncer->LoadScene(scene);
    else
        SceneManager::instance().LoadScene(scene);
}

// Loads the same scene number again and leaves rank, scene and play counters as they are.
void GameManager::Replay() {
    if (GameSound* sound = GameSound::Instance.get()) sound->PlaySoundPlayButton();
    StageManager* sm = StageManager::Instance();
    TableManager* tables = TableManager::Instance();
    if (sm && tables) SceneManager::instance().LoadScene(tables->GetStageScene(sm->sceneStage));
}

void GameManager::OpenInventory() {
    if (gameController) gameController->StopController();
    Camera* cam = Camera::main();
    if (cam) {
        Transform* t = cam->transform();
        // The pose is saved before the camera is detached and moved, because RunCloseInventory
        // returns to it.
        preCameraPos = t->position();
        preCameraRot = t->rotation();
        // Detached with its world pose kept, so the camera does not jump and its old parent no
        // longer moves it during the tween.
        t->SetParent(nullptr, true);
        if (currentStage && currentStage->inventoryCameraTrans) {
            Transform* to = currentStage->inventoryCameraTrans.get();
            (void)DOMove(t, to->position(), 0.5f).SetEase(Ease::Linear);
            (void)DORotateQuaternion(t, to->rotation(), 0.5f).SetEase(Ease::Linear);
        }
    }
    if (BodyIKControl* ik = userActor ? userActor->GetComponentInChildren<BodyIKControl>() : nullptr)
        ik->forward = false;
    // Turns the avatar round for the inventory view; closing the inventory turns it back.
    UseActorQuick180Turn(false);
    if (UI) UI->OpenInventory();
}

// The weapon is shown again at once, while the camera's return and the controller's restart take
// half a second in the coroutine.
void GameManager::CloseInventory() {
    StartCoroutine(RunCloseInventory());
    if (WeaponManager* wm = WeaponManager::Instance()) wm->SetShowWeapon(true);
}

Routine GameManager::RunCloseInventory() {
    if (UI) UI->CloseInventory();
    if (Camera* cam = Camera::main()) {
        (void)DOMove(cam->transform(), preCameraPos, 0.5f).SetEase(Ease::Linear);
        (void)DORotateQuaternion(cam->transform(), preCameraRot, 0.5f).SetEase(Ease::Linear);
    }
    if (BodyIKControl* ik = userActor ? userActor->GetComponentInChildren<BodyIKControl>() : nullptr)
        ik->forward = true;
    UseActorQuick180Turn(true);
    // Matches the length of the two tweens, so the controller is not restarted while the camera is
    // still travelling.
    co_await Seconds(0.5);
    if (gameController) gameController->Initialized();
    if (Camera* cam = Camera::main()) {
        // Writes the saved pose outright, so play resumes from exactly that place however the last
        // tween frame fell.
        cam->transform()->setPosition(preCameraPos);
        cam->transform()->setRotation(preCameraRot);
    }
}

// --- camera staging and the avatar -----------------------------------------------------------

void GameManager::SetupCameraPosition() {
    Camera* cam = Camera::main();
    Stage* stage = currentStage.get();
    if (!userActor || !cam || !stage || !stage->attachCameraTrans) return;
    const Vector3 p = stage->attachCameraTrans->position();
    // The camera faces along its own horizontal offset from the world origin. At (0, 2, -10) the
    // direction is (0, 0, -10), so it looks level towards negative z.
    Vector3 dir{p.x, 0, p.z};
    cam->transform()->setPosition(p);
    // A camera right above the origin has no horizontal direction to normalize, so its rotation is
    // left alone.
    if (glm::length(dir) > 1e-6f) cam->transform()->setRotation(Quat::LookRotation(glm::normalize(dir)));
    EnableUserAura(false);
}

// The search includes inactive objects, since enemies waiting to spawn are switched off when this
// is called.
void GameManager::EnableOutline(bool enable) {
    for (const Ref<Enemy>& e : enemys)
        if (e)
            if (Outline* o = e->GetComponentInChildren<Outline>(true)) o->setEnabled(enable);
}

void GameManager::CreateUserAvatar(const std::string& skinName) {
    Stage* stage = currentStage.get();
    // The avatar is created only if there is none yet, so a later call can change the skin and
    // weapon without adding a second one.
    if (!userActor && userCharacterPrefab && stage && stage->startSpot)
        userActor = Instantiate(userCharacterPrefab.get(), stage->startSpot.get());
    if (!stage) return;

    const GameData* catalogue = gameData ? gameData : GameData::Shared();
    if (!catalogue) return;
    ApplySkin(catalogue->GetSkin(skinName));
    StageManager* sm = StageManager::Instance();
    TableManager* tables = TableManager::Instance();
    LocalFile* file = LocalFile::Instance();
    const std::string equipped = file && file->inventorySaveData.selectWeapon
                                     ? *file->inventorySaveData.selectWeapon
                                     : std::string(LocalFile::DefaultWeapon);
    // The weapon is settled in rising priority: the saved choice or the default, then the stage
    // table's weapon, then playWeapon.
    stage->mainWeaponData = catalogue->GetWeapon(equipped);
    if (sm && tables) {
        const std::string stageWeapon = tables->GetStageWeapon(sm->sceneStage);
        if (NamesWeapon(stageWeapon)) stage->mainWeaponData = catalogue->GetStageWeapon(stageWeapon);
        const std::string bonus = tables->GetBonusWeapon(sm->sceneStage);
        // Set in both cases, so no bonus weapon from an earlier setup is left on the stage.
        stage->bonusWeaponData = NamesWeapon(bonus) ? catalogue->GetStageWeapon(bonus) : nullptr;
    }
    if (!playWeapon.empty()) {
        WeaponData* chosen = catalogue->GetWeapon(playWeapon);
        // playWeapon may name an ordinary or a stage weapon. If neither list has it, the choice
        // made above stands.
        if (!chosen) chosen = catalogue->GetStageWeapon(playWeapon);
        if (chosen) stage->mainWeaponData = chosen;
    }
    if (WeaponManager* wm = WeaponManager::Instance()) wm->CreateWeaponObject(userActor.get());
}

void GameManager::ApplySkin(const SkinData* skin) {
    if (!skin || !userActor) return;
    Transform* meshT = userActor->transform()->Find("mesh");
    Renderer* renderer = meshT ? meshT->gameObject()->GetComponent<Renderer>() : nullptr;
    if (!renderer) return;
    std::vector<std::shared_ptr<Material>> source;
    for (const std::string& name : skin->Materials()) source.push_back(Material::FindOrFallback(name));
    // A skin that lists no materials keeps the ones the mesh already has, though they can still be
    // tinted below.
    if (source.empty()) source = renderer->materials;
    std::vector<std::shared_ptr<Material>> copies;
    for (const auto& m : source) {
        if (!m) continue;
        // The tint goes on a copy, because colouring the shared material would change everything
        // else that uses it.
        auto copy = std::make_shared<Material>(*m);
        // Only materials with "Skin" in their name take the skin colour, so clothes and other
        // parts keep theirs.
        if (copy->name().find("Skin") != std::string::npos) copy->setColor(skin->SkinColor());
        copies.push_back(std::move(copy));
    }
    renderer->materials = std::move(copies);
}

void GameManager::BasePlayerDanceAnimation(const std::string& name) {
    Animator* animator = userActor ? userActor->GetComponentInChildren<Animator>() : nullptr;
    if (animator) animator->Play(name);
    // The weapon is hidden for the dance; BasePlayerIdleAnimation brings it back.
    if (WeaponManager* wm = WeaponManager::Instance()) wm->SetShowWeapon(false);
}

void GameManager::BasePlayerIdleAnimation() {
    Animator* animator = userActor ? userActor->GetComponentInChildren<Animator>() : nullptr;
    // Starts the clip at its end, so the avatar stands in the turned pose at once without playing
    // the turn.
    if (animator) animator->Play("Quick180Turn", 0, 1.0f);
    if (WeaponManager* wm = WeaponManager::Instance()) wm->SetShowWeapon(true);
}

// True returns the avatar to its idle stance and false turns it round, with a short blend either
// way.
void GameManager::UseActorQuick180Turn(bool forward) {
    Animator* animator = userActor ? userActor->GetComponentInChildren<Animator>() : nullptr;
    if (animator) animator->CrossFade(forward ? "Idle" : "Quick180Turn", 0.05f);
}
