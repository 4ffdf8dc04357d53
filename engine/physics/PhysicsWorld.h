#pragma once
// PhysicsWorld: the Bullet world behind colliders and bodies, a FrameSystem stepped once per fixed
// step (Time::fixedDeltaTime, gravity (0, -9.81, 0)). Before every step and every query it pushes
// the poses of colliders and bodies whose Transform changed; after a step it pulls dynamic bodies
// back to their Transforms, then delivers contacts.
//
// Contact rules:
// - Collision enter/exit: two solid colliders touching, at least one on a non-kinematic body.
// - Trigger enter/exit: a trigger overlapping another collider (solid or trigger) where at least
//   one side is on a rigid body (kinematic allowed) or is a collider that has been moved through
//   its Transform since it was enabled. Scenery that never moved never triggers anything.
//   Such a pair is only tested while a receiver on either side (see below) hears trigger events:
//   has a ContactListener component or one answering "OnTriggerEnter" or "OnTriggerExit". A
//   receiver that starts listening during an overlap hears its enter at the next step; when the
//   last one stops, the pair ends without an exit.
// - Each is delivered once when the pair starts touching and once when it separates, to the
//   components of each collider's object and, when different, of its body's object: first as
//   ContactListener calls, then as the named messages "OnCollisionEnter" (const Collision&),
//   "OnCollisionExit", "OnTriggerEnter" (Collider*), "OnTriggerExit". A pair whose collider is
//   disabled or destroyed is dropped without an exit. All events of a step are collected before
//   any is delivered, so callbacks may destroy objects or disable colliders freely.

#include "engine/core/World.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collision.h"

#include <unordered_map>
#include <memory>
#include <utility>
#include <vector>

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionWorld;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

class PhysicsWorld final : public FrameSystem {
public:
    // Always there (queries work without install); install() makes the World step it. Idempotent.
    static PhysicsWorld& instance();
    static void install();

    Vector3 gravity() const;
    void setGravity(const Vector3& g);

    // Pushes changed Transforms to Bullet: only the colliders and bodies whose Transform (or an
    // ancestor) was stamped since the last sync are pushed; still scenery costs one stamp check,
    // and a sync when no Transform changed at all costs nothing. `full` pushes every collider and
    // body instead (Physics::SyncTransforms).
    void syncTransforms(bool full = false);
    void syncForQuery() { syncTransforms(false); }
    // One step of `dt` seconds with contacts delivered; onFixedStep calls it with the fixed step.
    void step(float dt);

    void onFixedStep() override;
    void onReset() override;

    // --- for colliders, bodies and queries ---
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void colliderChanged(Collider& c);  // shape size or trigger flag
    void addBody(Rigidbody& b);
    void removeBody(Rigidbody& b);
    void bodyChanged(Rigidbody& b);
    btCollisionWorld& bulletWorld();
    // The collider behind a Bullet object and, for compounds, child index (-1 otherwise).
    static Collider* colliderOf(const btCollisionObject* object, int childIndex);
    size_t colliderCount() const { return colliders_.size(); }
    // Beyond this a collider is refused (logged) rather than slowing every query to a crawl;
    // content that needs more is refused where it is loaded.
    static constexpr size_t kMaxColliders = size_t{1} << 16;

private:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // A kinematic body under another kinematic body (a character's bones) is hosted by the
    // topmost one: their solid colliders form one compound, and the hosted bodies stay out of
    // Bullet until they turn dynamic (a ragdoll's release).
    static Rigidbody* nearestBody(GameObject* g);
    Rigidbody* hostOf(Rigidbody& b);
    void requestRebuild(Rigidbody& b);
    void regroup(Rigidbody& b);
    void placeCollider(Collider& c);
    void detachCollider(Collider& c);
    void rebuildBody(Rigidbody& b);
    void addStandalone(Collider& c);
    void removeStandalone(Collider& c);
    static int kindOf(const Collider& c);
    // Whether a receiver of the collider's events (or of any of the body's colliders) listens
    // for trigger events; pairs with a trigger need one on either side.
    static bool heard(const Collider& c);
    static bool heard(const Rigidbody& b);
    void refreshHearing();
    void syncCollider(Collider& c);
    static constexpr uint64_t kEverything = ~uint64_t{0};
    // `since`: the change stamp of the last sync, or kEverything to check every child.
    void syncBody(Rigidbody& b, uint64_t since);
    void syncChanged();
    void pullBodies();
    void collectContacts();
    void deliver();
    void dropPairsOf(const Collider* c);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::vector<Collider*> colliders_;
    std::vector<Collider*> standalone_;  // the colliders in Bullet as objects of their own
    uint64_t syncedAt_ = 0;              // Transform change counter at the last sync
    uint64_t heardAt_ = 0;               // component change counter at the last refreshHearing
    std::vector<Rigidbody*> bodies_;
    int batching_ = 0;  // rebuilds wait in pendingRebuild_ while regrouping
    std::vector<Rigidbody*> pendingRebuild_;

    struct PairState {
        bool trigger = false;
        uint64_t seen = 0;  // the last contact pass that found it touching
    };
    // First < second by instance id; events go out in that order, so they come in creation
    // order, run after run.
    using PairKey = std::pair<Collider*, Collider*>;
    struct PairLess {
        bool operator()(const PairKey& a, const PairKey& b) const;
    };
    struct PairHash {
        size_t operator()(const PairKey& k) const {
            return std::hash<const void*>()(k.first) * 0x9e3779b97f4a7c15ull ^
                   std::hash<const void*>()(k.second);
        }
    };
    std::unordered_map<PairKey, PairState, PairHash> pairs_;
    uint64_t contactStep_ = 0;
    // A run of manifold points on one pair of colliders, found in this step's contact pass.
    struct Touch {
        PairKey key;
        float minDistance;
        int manifold, from, to;
        bool swapped;  // Bullet's order is (second, first)
    };
    std::vector<Touch> touches_;
    std::vector<const Touch*> starting_;
    std::vector<PairKey> ending_;

    struct Event;
    std::vector<Event> events_;
};

}  // namespace engine
