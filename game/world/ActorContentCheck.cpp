/*
 * Walks an object tree and gathers readable warnings about content the actor and drone behaviour
 * relies on. ActorContentWarnings runs CheckActor on each actor it finds, then tests the drone
 * patrols. CheckActor goes from checks shared by all actors to those for enemies, where flyers and
 * walkers part. The helpers append to one shared vector, so warnings come in the order they are
 * found, and the scene itself is only read. An empty result means that no check fired.
 */
#include "game/world/ActorContentCheck.h"

#include "game/world/HitData.h"
#include "game/world/Actor.h"
#include "game/world/ActorAnimationEvent.h"
#include "game/world/Drone.h"
#include "game/world/Enemy.h"
#include "game/world/FlyEnemy.h"
#include "game/world/GizmoPosition.h"

#include "engine/anim/Animator.h"
#include "engine/anim/RuntimeAnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

#include <cctype>
#include <initializer_list>

using namespace engine;

namespace {

// The same test as the actor's body lookup, which a template never ran.
bool HasHead(const Transform* t) {
    std::string n = t->gameObject()->name();
    // Case is ignored but the whole name must match: "HEAD" passes, "head_end" does not. The cast
    // through unsigned char is needed because tolower is undefined for the negative values a plain
    // char can hold.
    for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (n == "head") return true;
    for (int i = 0; i < t->childCount(); ++i)
        if (HasHead(t->GetChild(i))) return true;
    return false;
}

bool HasState(const RuntimeAnimatorController& c, const char* state) {
    // One layer with the state is enough. Index 0 is a valid hit, so the test is for zero or more.
    for (const auto& layer : c.layers())
        if (layer.stateIndex(state) >= 0) return true;
    return false;
}

bool HasClip(const RuntimeAnimatorController& c, const char* clip) {
    for (const auto& k : c.animationClips())
        if (k && k->name() == clip) return true;
    return false;
}

// A missing controller gives a single warning and ends the check, as there is nothing to look the
// names up in. Otherwise each missing state is reported separately. A null clip skips the clip
// test.
void CheckController(const Animator& animator, std::initializer_list<const char*> states, const char* clip,
                     const std::string& where, std::vector<std::string>& out) {
    if (!animator.hasController()) {
        out.push_back(where + ": its Animator has no controller");
        return;
    }
    const auto& c = animator.runtimeAnimatorController();
    for (const char* s : states)
        if (!HasState(c, s))
            out.push_back(where + ": controller \"" + c.name() + "\" has no state \"" + s + "\"");
    if (clip && !HasClip(c, clip))
        out.push_back(where + ": controller \"" + c.name() + "\" has no clip \"" + clip + "\"");
}

// The shot stops at boxes and meshes and reads the part from the marker; a character with parts
// but no head part can never be shot in the head. Any other collider of a character (the radius
// capsule, the target sphere) must be off the shot's casts, or the shot records the actor there
// as a body hit and never reaches its head.
void CheckBodyParts(const GameObject& g, const std::string& where, std::vector<std::string>& out) {
    // anyPart keeps the head warning away from characters without a single tagged part.
    bool anyPart = false, anyHead = false;
    for (const Collider* col : g.GetComponentsInChildren<Collider>(true)) {
        const GameObject& part = *col->gameObject();
        if (part.tag() != "ActorPart") {
            if (part.layer() != Physics::kIgnoreRaycastLayer)
                out.push_back(part.path() + ": a collider that is no body part must be on layer " +
                              std::to_string(Physics::kIgnoreRaycastLayer) + " (ignore ray casts)");
            continue;
        }
        anyPart = true;
        if (!col->isCapsule() && !col->isSphere())
            out.push_back(part.path() +
                          ": a body part must be a capsule or a sphere (a box or mesh stops the bullet)");
        // A part without a marker still counts for anyPart, so a character whose parts all lack
        // HitPart gets one warning for each part and the head warning as well.
        const HitPart* marker = part.GetComponent<HitPart>();
        if (!marker)
            out.push_back(part.path() + ": body part without HitPart (it counts as a body hit)");
        else if (marker->part == HitPart::Parts::Head)
            anyHead = true;
    }
    if (anyPart && !anyHead) out.push_back(where + ": no body part marked Head (no head shot is possible)");
}

void CheckActor(const Actor& a, std::vector<std::string>& out) {
    const GameObject& g = *a.gameObject();
    // The type name is added to the path because one object can carry several components.
    const std::string where = g.path() + " / " + a.typeInfo().name;
    auto* animator = g.GetComponentInChildren<Animator>(true);
    if (!animator) out.push_back(where + ": no Animator among its children");
    if (!HasHead(g.transform()))
        out.push_back(where + ": no bone named \"head\" (the HP bar anchors at the actor)");
    for (size_t i = 0; i < a.rigidbodys.size(); ++i)
        if (!a.rigidbodys[i]) out.push_back(where + ".rigidbodys[" + std::to_string(i) + "]: empty");
    CheckBodyParts(g, where, out);

    // Actors that are not enemies are done here; what follows concerns attacks.
    const auto* enemy = dynamic_cast<const Enemy*>(&a);
    if (!enemy) return;
    bool hasEvents = false;
    // The component must point back at this very actor. One that sits below the enemy but has
    // another owner, or none, does not count.
    for (auto* e : g.GetComponentsInChildren<ActorAnimationEvent>(true))
        if (e->owner.get() == &a) hasEvents = true;
    if (!hasEvents)
        out.push_back(where + ": no ActorAnimationEvent whose owner is this enemy (its attacks do nothing)");

    if (const auto* fly = dynamic_cast<const FlyEnemy*>(&a)) {
        if (animator)
            CheckController(*animator, {"Projectile_Attack", "Idle"}, "Projectile_Attack", where, out);
        if (fly->routes.empty()) out.push_back(where + ".routes: empty (it never flies)");
        // An empty route is caught before its children are counted. Three children give a warning,
        // while four or more pass.
        for (size_t i = 0; i < fly->routes.size(); ++i)
            if (!fly->routes[i] || fly->routes[i]->childCount() < 4)
                out.push_back(where + ".routes[" + std::to_string(i) +
                              "]: needs four control points as children");
        if (!g.GetComponentInChildren<GizmoPosition>(true))
            out.push_back(where + ": no GizmoPosition launch point");
        if (!fly->projectilePrefab) out.push_back(where + ".projectilePrefab: none");
        // A FlyEnemy is an Enemy too, so without this return it would also be asked for the
        // walking states and the ZombieAttack clip.
        return;
    }
    if (animator)
        CheckController(*animator, {"Walking", "Attack", "Hit Blend Tree"}, "ZombieAttack", where, out);
}

}  // namespace

std::vector<std::string> ActorContentWarnings(const GameObject& root) {
    std::vector<std::string> out;
    for (const Actor* a : root.GetComponentsInChildren<Actor>(true)) CheckActor(*a, out);
    // Lists of zero or one target are reported. The test is on the length of the list, not on
    // whether its entries are set.
    for (const DroneEx* d : root.GetComponentsInChildren<DroneEx>(true))
        if (d->targets.size() < 2)
            out.push_back(d->gameObject()->path() + " / DroneEx.targets: " +
                          std::to_string(d->targets.size()) + " (a patrol needs at least two)");
    return out;
}
