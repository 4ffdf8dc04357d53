// The consequences of a shot (reactions, berserk) and of an explosion, on the stage controller.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Instantiate.h"
#include "game/presentation/DirectManager.h"
#include "game/presentation/GameUI.h"
#include "game/services/ServiceManager.h"
#include "game/stage/GameManager.h"
#include "game/world/Actor.h"
#include "game/world/Enemy.h"
#include "game/world/MovePath.h"
#include "game/world/StaticObject.h"
#include "game/world/WeaponManager.h"

#include <glm/geometric.hpp>

using namespace engine;

// A null collider, or one without a HitPart on its own object, counts as no head.
bool HitPart::IsHead(const Collider* collider) {
    const HitPart* part = collider ? collider->GetComponent<HitPart>() : nullptr;
    return part && part->part == Parts::Head;
}

// The ray hit is copied into the routine, but the record list travels as a pointer, so the caller
// must keep it alive until the reactions have run.
void GameManager::OnShot(const RaycastHit& hit, const std::vector<HitData>& hitDatas) {
    StartCoroutine(RunOnShot(hit, &hitDatas));
}

// Holds the reactions back while the last-shot cinematic runs, then gives each listed actor either
// its own hit or the news that a shot was fired. No health is subtracted here: Actor's
// OnTriggerHit only looks at what the damage pass left.
Routine GameManager::RunOnShot(RaycastHit hit, const std::vector<HitData>* hitDatas) {
    while (DirectManager::IsLastDirect) co_await NextFrame();
    // Copies of the lists: a reaction may end the stage or kill others while we walk.
    const std::vector<Ref<Actor>> actorList = actors;
    for (const Ref<Actor>& ref : actorList) {
        Actor* actor = ref.get();
        if (!actor) continue;
        const HitData* record = nullptr;
        for (const HitData& h : *hitDatas)
            if (h.actor.get() == actor) {
                // The first match wins, which is the nearest one in a list sorted as Fire sorts
                // it, so an actor hit on several colliders reacts once.
                record = &h;
                break;
            }
        if (record)
            actor->OnTriggerHit(*record);
        else
            actor->OnTriggerShot(hit);
    }
    const std::vector<Ref<StaticObject>> objList = staticObjs;
    for (const Ref<StaticObject>& ref : objList) {
        StaticObject* obj = ref.get();
        if (!obj) continue;
        for (const HitData& h : *hitDatas)
            if (h.obj.get() == obj) {
                obj->OnTriggerHit(&h);
                break;
            }
    }
}

// With berserkCount 2 the first miss only counts, the second multiplies the enemies' speed, and a
// third finds useBerserkMode set and returns, so the speed is never multiplied twice here.
void GameManager::AddBerserkCount() {
    currentBerserkCount += 1;
    if (currentBerserkCount < berserkCount || useBerserkMode) return;
    for (const Ref<Enemy>& ref : enemys) {
        Enemy* enemy = ref.get();
        // Enemies that follow a MovePath keep their speed and get no effect.
        if (!enemy || enemy->GetComponent<MovePath>()) continue;
        enemy->speed *= berserkSpeedRate;
        if (berserkModeEffectPrefab)
            enemy->berserkEffectInst = Instantiate(berserkModeEffectPrefab.get(), enemy->transform());
    }
    useBerserkMode = true;
}

void GameManager::ExplosionDamage(StaticObject* self, Vector3 pos, float radius, int damage, bool npc) {
    const std::vector<Ref<Actor>> actorList = actors;
    for (const Ref<Actor>& ref : actorList) {
        Actor* actor = ref.get();
        // An actor still waiting to spawn is not in the world yet: a blast would kill it unseen.
        if (!actor || !actor->gameObject()->activeInHierarchy()) continue;
        if (!npc && actor->IsNPC() && !actor->IsLive()) continue;
        // Bodies count by their edge: an actor of radius 0.5 and a blast of radius 3 meet below
        // 3.5 units, and exactly 3.5 is spared.
        if (glm::distance(actor->GetPosition(), pos) >= actor->GetRadius() + radius) continue;
        actor->OnTriggerDamage(damage);
        if (actor->IsNPC())
            if (Rigidbody* body = actor->GetComponentInChildren<Rigidbody>()) {
                // Locked axes would resist the push, so the constraints are lifted before the
                // force is applied.
                body->setConstraints(kConstraintsNone);
                body->AddExplosionForce(800.0f, pos, radius);
            }
    }
    const std::vector<Ref<StaticObject>> objList = staticObjs;
    for (const Ref<StaticObject>& ref : objList) {
        StaticObject* obj = ref.get();
        if (!obj || obj == self) continue;
        // Objects are measured to their origin, without a radius of their own. The null record
        // tells them that no bullet struck, so an OnTriggerHit override must accept null.
        if (radius > glm::distance(obj->transform()->position(), pos)) obj->OnTriggerHit(nullptr);
    }
    if (UI && UI->hitEffectTextUI) UI->hitEffectTextUI->PlayBoomEffect(pos);
    // Actor's OnTriggerDamage dies without checking the end rule, so one check after the whole
    // blast covers its victims together.
    CheckGameEndRule(GameEndRuleType::CheckAllEnemy);
}

// Tells whether no other enemy is alive; the given actor's own state is not looked at, and an
// empty enemy list gives true.
bool GameManager::IsLastTarget(const Actor* actor) const {
    for (const Ref<Enemy>& e : enemys)
        if (e && e.get() != actor && e->IsLive()) return false;
    return true;
}

// Finds the closest living NPC other than the given actor, or null when there is none; at equal
// distances the earlier one in the list stays.
Actor* GameManager::GetNearNPC(const Actor* actor) const {
    Actor* best = nullptr;
    float bestDistance = 999999.0f;
    if (!actor) return nullptr;
    for (const Ref<Actor>& ref : actors) {
        Actor* a = ref.get();
        if (!a || a == actor || !a->IsNPC() || !a->IsLive()) continue;
        const float d = glm::distance(a->transform()->position(), actor->transform()->position());
        if (d < bestDistance) {
            bestDistance = d;
            best = a;
        }
    }
    return best;
}

// Fire calls this once no enemy is left alive, before it starts the reactions.
void GameManager::PreRunLastShot() {
    if (WeaponManager* wm = WeaponManager::Instance()) wm->DestroyMinigun();
    AdTypeService::Instance().InitVideoAds();
}
