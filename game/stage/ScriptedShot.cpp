/*
 * Turns one ray into a complete shot without any trigger input. The aim handler resolves a scene
 * path into a direction from the main camera, and Fire sorts the ray's hits, keeps those that
 * count and subtracts the damage. Only then does the stage controller start the reactions, which
 * read health that is already lowered. The records live in one static list shared with those
 * reactions, because they may run frames after Fire has returned.
 */
#include "game/stage/ScriptedShot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/platform/InputScript.h"
#include "engine/render/Camera.h"
#include "game/data/WeaponData.h"
#include "game/presentation/DirectManager.h"
#include "game/stage/GameManager.h"
#include "game/world/Actor.h"
#include "game/world/StaticObject.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <string>

using namespace engine;

namespace {
std::vector<HitData>& Hits() {
    static std::vector<HitData> hits;
    return hits;
}
}  // namespace

const std::vector<HitData>& ScriptedShot::LastHits() { return Hits(); }

void ScriptedShot::Fire(GameManager& gm, Vector3 origin, Vector3 direction, int damage) {
    std::vector<RaycastHit> rays = Physics::RaycastAll(origin, direction);
    std::sort(rays.begin(), rays.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    std::vector<HitData>& hits = Hits();
    hits.clear();
    for (const RaycastHit& r : rays) {
        if (!r.collider) continue;
        HitData h;
        h.point = r.point;
        h.normal = r.normal;
        h.distance = r.distance;
        h.collider = r.collider;
        h.damage = damage;
        // The collider may sit on a bone or child part, so the owner is looked up through its
        // parents. A plain wall finds neither owner and adds no record, yet what lies behind it
        // still counts.
        h.actor = r.collider->GetComponentInParent<Actor>();
        h.obj = r.collider->GetComponentInParent<StaticObject>();
        // Innocents and the dead let the bullet pass.
        if (h.actor && (!h.actor->IsLive() || h.actor->IsNPC())) h.actor = nullptr;
        if (h.actor || h.obj) hits.push_back(h);
    }
    if (hits.empty()) {
        gm.AddBerserkCount();
        return;
    }
    for (HitData& h : hits) {
        if (h.actor) {
            const bool head = HitPart::IsHead(h.collider.get());
            if (head) gm.GameResultHeadShotCount += 1;
            // With damage 10 a body hit takes 10 and a head hit 20, while running fever time
            // replaces both with 99999.
            h.actor->CalculateDamage(head, gm.FeverTime > 0 ? 99999 : (head ? h.damage * 2 : h.damage));
        } else if (h.obj) {
            h.obj->CalculateDamage(h.damage);
        }
    }
    // The shot that leaves no enemy alive goes to the decisive-shot cinematic, farthest victim first.
    if (gm.IsEnemyAllDead()) {
        std::vector<Actor*> victims;
        const HitData* chosen = nullptr;
        for (const HitData& h : hits) {
            if (!h.actor) continue;
            victims.push_back(h.actor.get());
            // Victims at 12 and 30 units choose the one at 30; a tie keeps the earlier record.
            if (!chosen || h.distance > chosen->distance) chosen = &h;
        }
        if (chosen)
            if (DirectManager* direct = DirectManager::Instance.get())
                direct->Active(victims, Camera::main(), *chosen, [](const HitData& h) {
                    if (h.obj) h.obj->OnTriggerHit(&h);
                });
        gm.PreRunLastShot();
    }
    // A non-empty hit list implies a non-empty ray list, so front() is valid here; it may still be
    // a collider that gave no record.
    gm.OnShot(rays.front(), hits);
}

void ScriptedShot::Install() {
    InputScript::setAimHandler([](std::string_view path) {
        GameManager* gm = GameManager::Instance.get();
        GameObject* target = GameObject::Find(path);
        Camera* cam = Camera::main();
        if (!gm || !target || !cam) return false;
        const Vector3 origin = cam->transform()->position();
        const Vector3 d = target->transform()->position() - origin;
        // Normalising a near-zero vector would divide by almost nothing, so a target at the
        // camera's own position is refused.
        if (glm::length(d) < 1e-4f) return false;
        const WeaponData* weapon = GameManager::CurrentWeapon();
        if (!weapon) Log::Warning("scripted shot: no current weapon, firing with damage 10");
        Fire(*gm, origin, glm::normalize(d), weapon ? weapon->damage : 10);
        return true;
    });
}
