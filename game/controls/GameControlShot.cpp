/*
 * Turns trigger events into shots and shots into damage. OnShotButtonClick is the gate: once a
 * shot is accepted it starts the recoil, sound and effects and launches RunShot, which fixes the
 * aim ray, waits a frame and goes on to RocketCast or HitTest. HitTest fills hitList through
 * CastAndRecord, then runs the damage pass and the last-shot check over that same list, so these
 * steps must keep their order. The ray and hitList are shared by the methods and overwritten by
 * later shots.
 */
#include "game/controls/GameControlShot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/platform/services/Vibration.h"
#include "engine/render/Camera.h"
#include "game/controls/GameControlZoom.h"
#include "game/controls/GameController.h"
#include "game/controls/GameRecoil.h"
#include "game/controls/RollingBoltAction.h"
#include "game/controls/ScopeActionManager.h"
#include "game/data/LocalFile.h"
#include "game/data/RifleData.h"
#include "game/data/RocketLauncherData.h"
#include "game/data/SniperData.h"
#include "game/presentation/DirectManager.h"
#include "game/presentation/GameEffect.h"
#include "game/presentation/GameSound.h"
#include "game/presentation/GameUI.h"
#include "game/screens/RouletteStage.h"
#include "game/stage/GameManager.h"
#include "game/world/Actor.h"
#include "game/world/BulletProjectile.h"
#include "game/world/StaticObject.h"
#include "game/world/TargetProgress.h"
#include "game/world/WeaponManager.h"

#include <algorithm>

using namespace engine;

namespace {
// No stage, no weapon (a rig on its own); in a stage the manager exists from its set-up on.
const WeaponData* Weapon() { return GameManager::Instance ? GameManager::CurrentWeapon() : nullptr; }
}  // namespace

// The controller owns both objects and this component borrows raw pointers to them. Without a
// controller they stay null, and the firing code tests them before use.
void GameControlShot::Start() {
    if (GameController* gc = GetComponent<GameController>()) {
        rollingBoltAction = gc->GetRollingBoltAction();
        gameRecoil = gc->GetGameRecoil();
    }
}

void GameControlShot::Update() {
    if (currentShotDelay <= 0) return;
    currentShotDelay -= Time::deltaTime();
    // Frame times summed in floats fall a hair short of the delay; without this slack a weapon of
    // 600 rounds a minute at 60 frames a second would fire every seventh frame, not every sixth.
    if (currentShotDelay < 1e-4f) currentShotDelay = 0;
}

// --- trigger --------------------------------------------------------------------------------

void GameControlShot::OnShotButtonPressed() {
    const WeaponData* w = Weapon();
    // A weapon without a bolt, or a rig without a weapon, tries a shot on both press and release,
    // and the shot delay thins these out. A bolt-action weapon answers just the event that matches
    // dShotType.
    if (!w || !w->isBoltAction || dShotType == SHOT_BUTTON_PRESSED) OnShotButtonClick();
}

void GameControlShot::OnShotButtonUp() {
    const WeaponData* w = Weapon();
    if (!w || !w->isBoltAction || dShotType == SHOT_BUTTON_UP) OnShotButtonClick();
}

// Asking also arms: a true answer starts the delay to the next shot, so this must be called once
// per shot and only when nothing else can refuse it. Without a weapon the delay is 1 second.
bool GameControlShot::CheckShotDelay() {
    if (currentShotDelay > 0) return false;
    const WeaponData* w = Weapon();
    currentShotDelay = w ? w->ShotDelay() : 1.0f;
    return true;
}

void GameControlShot::OnShotButtonClick(const std::function<void()>& callback) {
    // A paused stage takes no shot, not even target tracking's: a shot during the last-shot
    // cinematic would clear the records it is flying to and the stage would never end.
    if (const GameManager* gm = GameManager::Instance.get(); gm && gm->isPaused) return;
    // The bolt is tested before the delay because CheckShotDelay arms the delay. In the other
    // order a click refused by the bolt would still hold back the next one.
    if (rollingBoltAction && !rollingBoltAction->isComplete) return;
    if (!CheckShotDelay()) return;
    const WeaponData* w = Weapon();
    ++shotCount;

    // The recoil scale is the y of the current zoom step, whose x is the field of view. Unzoomed
    // (index -1), or with an index outside the list, the scale stays 1.
    float scale = 1.0f;
    GameControlZoom* zoom = GetComponent<GameControlZoom>();
    if (w && zoom && zoom->ZoomIndex() >= 0 && zoom->ZoomIndex() < static_cast<int>(w->zoomFovList.size()))
        scale = w->zoomFovList[static_cast<size_t>(zoom->ZoomIndex())].y;
    if (gameRecoil) gameRecoil->OnShot(this, scale);
    if (WeaponManager* wm = WeaponManager::Instance())
        if (WeaponSound* sound = wm->WeaponSound()) sound->PlaySoundFire();
    if (GameEffect* fx = GameEffect::Instance.get()) fx->PlayMuzzleEffect();
    GameController* gc = GetComponent<GameController>();
    if (gc && gc->scopeActionManager) gc->scopeActionManager->Shot();
    if (gameObject()->activeInHierarchy()) StartCoroutine(RunShot());
    GameManager* gm = GameManager::Instance.get();
    // With a bullet count of 0 no bolt cycle is started after the shot.
    if (w && w->isBoltAction && gm && gm->bulletCount != 0 && rollingBoltAction)
        rollingBoltAction->OnShot(this);
    if (callback) callback();
    if (RouletteStage* roulette = RouletteStage::Instance.get()) roulette->OnShotComplete();
}

// --- casting --------------------------------------------------------------------------------

Routine GameControlShot::RunShot() {
    // The ray is stored before the wait, so the test a frame later uses the aim from before it,
    // wherever recoil or a swipe has moved the camera since.
    if (Camera* cam = Camera::main())
        ray = cam->ScreenPointToRay({Screen::width() * 0.5f, Screen::height() * 0.5f, 0.0f});
    co_await NextFrame();
    // Fired in the frame the last shot's cinematic began: the records belong to that shot now.
    if (const GameManager* gm = GameManager::Instance.get(); gm && gm->isPaused) co_return;
    if (dynamic_cast<const RocketLauncherData*>(Weapon()))
        RocketCast();
    else
        HitTest();
    co_await NextFrame();
}

// Aims at the first thing the ray meets, or at a point TargtDistance along it when it meets
// nothing. This path hands the target to the projectile and runs neither the damage pass nor the
// last-shot check.
void GameControlShot::RocketCast() {
    Vector3 target = ray.GetPoint(TargetProgress::TargtDistance());
    RaycastHit hit;
    if (Physics::Raycast(ray, hit)) target = hit.point;
    LauncherProjectile::CreateLauncherProjectile(target);
}

int GameControlShot::CastAndRecord(std::vector<RaycastHit>& hits) {
    hitList.clear();
    const WeaponData* w = Weapon();
    hits = w && w->bulletRedius > 0 ? Physics::SphereCastAll(ray, w->bulletRedius, Physics::kInfinity)
                                    : Physics::RaycastAll(ray, Physics::kInfinity);
    // HitScan relies on ascending distance: it makes the first record of an owner the nearest one
    // and lets a solid hide what lies behind it. The stable sort keeps hits at equal distance in
    // the order the cast gave them.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return HitScan(hits);
}

void GameControlShot::HitTest() {
    ++hitTestCount;
    const WeaponData* w = Weapon();
    std::vector<RaycastHit> hits;
    const int blocker = CastAndRecord(hits);
    LocalFile* file = LocalFile::Instance();
    if (file && file->GameOptionData.isHaptic) Vibration::Vibrate();

    // Damage comes first so that the last-shot check sees the deaths this shot caused.
    CalculateDamageUpdate();
    CheckLastDirect();

    GameManager* gm = GameManager::Instance.get();
    if (gm && !hits.empty()) gm->OnShot(hits.front(), hitList);
    if (hitList.empty()) {
        GameEffect* fx = GameEffect::Instance.get();
        // No record and no blocker means the shot met nothing that counts, so the miss effect goes
        // 50 units ahead of the camera. With a blocker, a solid that earned no record, the effects
        // go to the point where it was struck.
        if (blocker == -1) {
            if (Camera* cam = Camera::main(); cam && fx)
                fx->PlayFxBulletMissEffect(cam->transform()->position() +
                                           cam->transform()->forward() * 50.0f);
        } else if (fx) {
            const RaycastHit& b = hits[static_cast<size_t>(blocker)];
            fx->PlayHitImpactEffect(b);
            fx->PlayFxBulletMissEffect(b.point);
        }
        if (gm) gm->AddBerserkCount();
    }
    if (dynamic_cast<const SniperData*>(w) || dynamic_cast<const RifleData*>(w))
        BulletProjectile::CreateBulletProjectile(hits.empty() ? ray.GetPoint(TargetProgress::TargtDistance())
                                                              : hits.front().point);
}

// Walks the sorted hits and answers the index of the solid that stopped the shot, or -1. Example:
// an enemy's capsules at 10 and 10.2, an ownerless box at 15 and a second enemy at 20 give one
// record, for the capsule at 10, and the answer 2; the second enemy is never reached.
int GameControlShot::HitScan(const std::vector<RaycastHit>& hits) {
    for (size_t i = 0; i < hits.size(); ++i) {
        Collider* c = hits[i].collider;
        if (!c) continue;
        // The owners are looked up once per hit: the bones of a character sit deep in its tree.
        Owners o{c->GetComponentInParent<GasTankProp>(), c->GetComponentInParent<Actor>(),
                 c->GetComponentInParent<StaticObject>()};
        const bool seen = std::any_of(hitList.begin(), hitList.end(), [&](const HitData& h) {
            return (o.prop && h.gasTankScript.get() == o.prop) || (o.actor && h.actor.get() == o.actor) ||
                   (o.obj && h.obj.get() == o.obj);
        });
        if (seen) continue;
        AddHitData(hits[i], o);
        // The solid test follows AddHitData, so a solid that belongs to an object is recorded
        // before it ends the scan. A struck gas tank ends it too but answers -1; its record keeps
        // hitList from being empty, so HitTest does not take it for a miss.
        if (dynamic_cast<MeshCollider*>(c) || dynamic_cast<BoxCollider*>(c)) return static_cast<int>(i);
        if (c->GetComponent<GasTankProp>()) return -1;
    }
    return -1;
}

// A gas tank takes precedence and its record names no actor or object. Otherwise a record needs a
// live actor that is not an NPC, or a static object; with neither, nothing is added and the answer
// is false.
bool GameControlShot::AddHitData(const RaycastHit& hit, const Owners& o) {
    HitData h;
    h.gasTankScript = o.prop;
    if (!o.prop) {
        const bool liveEnemy = o.actor && o.actor->IsLive() && !o.actor->IsNPC();
        if (!liveEnemy && !o.obj) return false;
        h.actor = liveEnemy ? o.actor : nullptr;
        h.obj = o.obj;
    }
    h.collider = hit.collider;
    h.point = hit.point;
    h.normal = hit.normal;
    h.distance = hit.distance;
    const WeaponData* w = Weapon();
    h.damage = w ? w->damage : 0;
    hitList.push_back(h);
    return true;
}

// --- outcome --------------------------------------------------------------------------------

void GameControlShot::CalculateDamageUpdate() {
    GameManager* gm = GameManager::Instance.get();
    const int feverTimeCount = gm ? gm->feverTimeCount : 3;
    bool anyHead = false;
    for (HitData& h : hitList) {
        if (Actor* actor = h.actor.get()) {
            const bool headShot = HitPart::IsHead(h.collider.get());
            if (headShot) {
                if (gm) gm->GameResultHeadShotCount += 1;
                headShotCount += 1;
                // The text is updated before the series wraps. With a fever count of 3, three head
                // shots in a row show 1, 2 and 3, and the counter then returns to 0.
                if (gm && gm->UI) gm->UI->UpdateFeverText(headShotCount);
                if (headShotCount >= feverTimeCount) headShotCount = 0;
                anyHead = true;
            }
            const bool fever = gm && gm->FeverTime > 0;
            // A weapon damage of 40 becomes 80 on a head and stays 40 elsewhere; during fever
            // 99999 replaces both.
            const int damage = fever ? 99999 : (headShot ? h.damage * 2 : h.damage);
            actor->CalculateDamage(headShot, damage);
            // IsLive is read after the damage was applied, so this reports a head shot that
            // killed.
            if (headShot && !actor->IsLive() && gm && gm->UI) gm->UI->OnHeadShot(actor);
            if (GameEffect* fx = GameEffect::Instance.get()) fx->PlayFxBulletHitEffect(h.point);
        } else if (StaticObject* obj = h.obj.get()) {
            obj->CalculateDamage(h.damage);
            if (GameEffect* fx = GameEffect::Instance.get()) fx->PlayFxBulletHitEffect(h.point);
        } else if (GasTankProp* prop = h.gasTankScript.get()) {
            prop->isHit = true;
        }
    }
    // A shot without a head hit, a complete miss included, breaks the series. One head among
    // several records is enough to keep it.
    if (!anyHead) headShotCount = 0;
}

void GameControlShot::CheckLastDirect() {
    GameManager* gm = GameManager::Instance.get();
    if (!gm || !gm->IsEnemyAllDead()) return;
    std::vector<Actor*> actors;
    const HitData* chosen = nullptr;
    for (const HitData& h : hitList) {
        if (!h.actor) continue;
        actors.push_back(h.actor.get());
        // Picks the farthest actor record; on equal distances the first one stays. The pointer
        // refers into hitList, which must not change before Active has been given the record.
        if (!chosen || h.distance > chosen->distance) chosen = &h;
    }
    if (chosen)
        if (DirectManager* direct = DirectManager::Instance.get()) {
            // The callback may run later, so it holds a Ref and tests it instead of capturing a
            // bare this.
            Ref<GameControlShot> self = this;
            direct->Active(actors, Camera::main(), *chosen, [self](const HitData& h) {
                if (self) self->OnBulletHit(h);
            });
        }
    // Runs even when no actor was recorded, for example when the last enemy did not die from a
    // direct hit.
    gm->PreRunLastShot();
}

// Reached through the callback given to DirectManager. A record without a static object needs no
// reaction here.
void GameControlShot::OnBulletHit(const HitData& hit) {
    if (StaticObject* obj = hit.obj.get()) obj->OnTriggerHit(&hit);
}
