#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A body's compound whose bounds are refreshed from each child's bounding sphere, kept when the
// child is added: an animated character moves every child every frame, and the spheres cost
// neither a virtual call nor a look at the child shapes. The box is a little looser than the
// tight one, which only lets a few more candidates reach the exact per-child tests.
class BodyCompound final : public btCompoundShape {
public:
    BodyCompound(bool tree, int capacity) : btCompoundShape(tree, capacity) { spheres_.reserve(capacity); }

    void addChild(const btTransform& pose, btCollisionShape* shape) {
        btVector3 center;
        btScalar radius;
        shape->getBoundingSphere(center, radius);
        spheres_.push_back({center, radius});
        addChildShape(pose, shape);
    }

    void recalculateLocalAabb() override {
        if (spheres_.size() != static_cast<size_t>(m_children.size())) {
            btCompoundShape::recalculateLocalAabb();
            return;
        }
        m_localAabbMin = btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        m_localAabbMax = -m_localAabbMin;
        for (int i = 0; i < m_children.size(); ++i) {
            const Sphere& s = spheres_[static_cast<size_t>(i)];
            const btVector3 c = m_children[i].m_transform * s.center;
            const btVector3 r(s.radius, s.radius, s.radius);
            m_localAabbMin.setMin(c - r);
            m_localAabbMax.setMax(c + r);
        }
    }

    void removeChildShape(btCollisionShape* shape) override {
        spheres_.clear();  // the child order changes: back to the exact bounds
        btCompoundShape::removeChildShape(shape);
    }

private:
    struct Sphere {
        btVector3 center;
        btScalar radius;
    };
    std::vector<Sphere> spheres_;
};

// Bullet user index telling what the user pointer of a collision object is.
constexpr int kOwnerCollider = 1;
constexpr int kOwnerBody = 2;

// Broadphase groups. The masks encode most of the contact rules: scenery that never moved pairs
// only with dynamic bodies and moving triggers, so thousands of static colliders cost nothing.
// Each kind comes twice: as itself, and shifted by kHeard when a receiver of its events listens
// for trigger events. A pair with a trigger in it raises nothing but those events, so two
// colliders nobody listens to never pair: a crowd's sensors cost nothing against each other.
constexpr int kStatic = 1 << 6;  // scenery, never moved
constexpr int kMoved = 1 << 7;   // scenery moved through its Transform
constexpr int kDynamic = 1 << 8;
constexpr int kKinematic = 1 << 9;
constexpr int kTriggerStill = 1 << 10;   // trigger without body that never moved
constexpr int kTriggerMoving = 1 << 11;  // trigger on a body, or moved
constexpr int kNone = 0;
constexpr int kHeard = 6;
constexpr int kKinds = kStatic | kMoved | kDynamic | kKinematic | kTriggerStill | kTriggerMoving;
constexpr int kTriggers = kTriggerStill | kTriggerMoving;

int heardAs(int kind, bool heard) { return heard ? kind << kHeard : kind; }

int partnersOf(int kind) {
    switch (kind) {
        case kStatic: return kDynamic | kTriggerMoving;
        case kMoved: return kDynamic | kTriggerStill | kTriggerMoving;
        case kDynamic: return kStatic | kMoved | kDynamic | kKinematic | kTriggerStill | kTriggerMoving;
        case kKinematic: return kDynamic | kTriggerStill | kTriggerMoving;
        case kTriggerStill: return kMoved | kDynamic | kKinematic | kTriggerMoving;
        case kTriggerMoving: return kStatic | kMoved | kDynamic | kKinematic | kTriggerStill | kTriggerMoving;
        default: return kNone;
    }
}

int maskOf(int group) {
    const bool heard = (group & kKinds) == 0;
    const int kind = heard ? group >> kHeard : group;
    const int partners = partnersOf(kind);
    // Heard partners always; unheard ones only where neither side is a trigger, or this side is heard.
    const int unheard = heard ? partners : (kind & kTriggers) ? kNone : partners & ~kTriggers;
    return (partners << kHeard) | unheard;
}

// Whether a component of `g` hears trigger events, as a listener or by a named message. Components
// waiting to be destroyed count: the listener calls still reach them.
bool HearsTriggers(const GameObject& g) {
    for (const auto& c : g.components()) {
        if (dynamic_cast<const ContactListener*>(c.get())) return true;
        for (const TypeInfo* t = &c->typeInfo(); t; t = t->base)
            if (t->messages.count("OnTriggerEnter") || t->messages.count("OnTriggerExit")) return true;
    }
    return false;
}

// Bodies without colliders still fall; they get a shape that pairs with nothing.
btEmptyShape& emptyShape() {
    static btEmptyShape* shape = new btEmptyShape();
    return *shape;
}

bool isDynamic(const Rigidbody* b) { return b && !b->isKinematic(); }

// The step refreshes the bounds of dynamic bodies only: everything else moves through the
// transform push, which refreshes its bounds there, so kinematic bones and moved scenery are
// not bounded twice per step.
class StepWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isActive() && !body->isStaticOrKinematicObject()) updateSingleAabb(body);
        }
    }
};

}  // namespace

struct PhysicsWorld::Event {
    enum Type { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit } type;
    Ref<Collider> a, b;
    Ref<Rigidbody> bodyA, bodyB;
    Collision forA, forB;  // collision data as each side sees it
};

PhysicsWorld& PhysicsWorld::instance() {
    // Never freed: components may unregister while other statics are torn down at exit.
    static PhysicsWorld* world = new PhysicsWorld();
    return *world;
}

void PhysicsWorld::install() {
    PhysicsWorld& w = instance();
    World::instance().addSystem(&w);  // the World ignores a second add
}

PhysicsWorld::PhysicsWorld() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<StepWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->setGravity(btVector3(0, -9.81f, 0));
    // Bounds are refreshed only for what moved (see syncCollider), not for all scenery per step.
    world_->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() = default;

btCollisionWorld& PhysicsWorld::bulletWorld() { return *world_; }

Vector3 PhysicsWorld::gravity() const { return bt::vec(world_->getGravity()); }

void PhysicsWorld::setGravity(const Vector3& g) {
    world_->setGravity(bt::vec(g));
    for (Rigidbody* b : bodies_)
        if (b->useGravity_ && b->inWorld_) b->body_->setGravity(bt::vec(g));
}

Collider* PhysicsWorld::colliderOf(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    if (object->getUserIndex() == kOwnerCollider) return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex() != kOwnerBody) return nullptr;
    auto* body = static_cast<Rigidbody*>(object->getUserPointer());
    const auto& list = body->colliders_;
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < list.size()) return list[childIndex];
    return list.size() == 1 ? list[0] : nullptr;
}

// ---- registration ----------------------------------------------------------------------------

void PhysicsWorld::addCollider(Collider& c) {
    if (c.registered_) return;
    if (colliders_.size() >= kMaxColliders) {
        Log::ErrorF("collider on '{}' left out of physics: the world holds at most {} colliders",
                    c.gameObject()->path(), kMaxColliders);
        return;
    }
    c.registered_ = true;
    c.slot_ = colliders_.size();
    colliders_.push_back(&c);
    placeCollider(c);
}

void PhysicsWorld::removeCollider(Collider& c) {
    if (!c.registered_) return;
    detachCollider(c);
    c.registered_ = false;
    c.attached_ = nullptr;
    c.moved_ = false;
    Collider* last = colliders_.back();
    colliders_[c.slot_] = last;
    last->slot_ = c.slot_;
    colliders_.pop_back();
    dropPairsOf(&c);
}

void PhysicsWorld::colliderChanged(Collider& c) {
    if (!c.registered_) return;
    detachCollider(c);
    placeCollider(c);
}

Rigidbody* PhysicsWorld::nearestBody(GameObject* g) {
    for (; g; g = g->parent()) {
        Rigidbody* b = g->GetComponent<Rigidbody>();
        if (b && b->registered_) return b;
    }
    return nullptr;
}

Rigidbody* PhysicsWorld::hostOf(Rigidbody& b) {
    Rigidbody* host = &b;
    while (host->isKinematic_) {
        GameObject* up = host->gameObject()->parent();
        Rigidbody* parent = up ? nearestBody(up) : nullptr;
        if (!parent || !parent->isKinematic_) break;
        host = parent;
    }
    return host;
}

void PhysicsWorld::placeCollider(Collider& c) {
    Rigidbody* body = nearestBody(c.gameObject());
    c.attached_ = body;
    if (body && !c.isTrigger() && c.kind() != ColliderKind::Mesh) {
        Rigidbody* host = hostOf(*body);
        c.body_ = host;
        host->colliders_.push_back(&c);
        requestRebuild(*host);
    } else {
        addStandalone(c);
    }
}

void PhysicsWorld::requestRebuild(Rigidbody& b) {
    if (batching_ == 0) {
        rebuildBody(b);
        return;
    }
    if (std::find(pendingRebuild_.begin(), pendingRebuild_.end(), &b) == pendingRebuild_.end())
        pendingRebuild_.push_back(&b);
}

void PhysicsWorld::regroup(Rigidbody& b) {
    // Which body hosts a collider depends on every kinematic flag between it and its nearest
    // dynamic body: what sits below `b` is placed again, each host rebuilt once.
    ++batching_;
    std::vector<Collider*> below;
    for (Collider* c : b.gameObject()->GetComponentsInChildren<Collider>(true))
        if (c->registered_) below.push_back(c);
    for (Collider* c : below) detachCollider(*c);
    for (Rigidbody* r : b.gameObject()->GetComponentsInChildren<Rigidbody>(true))
        if (r->registered_) requestRebuild(*r);
    for (Collider* c : below) placeCollider(*c);
    --batching_;
    std::vector<Rigidbody*> pending;
    pending.swap(pendingRebuild_);
    for (Rigidbody* r : pending)
        if (r->registered_) rebuildBody(*r);
}

void PhysicsWorld::detachCollider(Collider& c) {
    if (Rigidbody* b = c.body_) {
        auto& list = b->colliders_;
        list.erase(std::remove(list.begin(), list.end(), &c), list.end());
        c.body_ = nullptr;
        c.childIndex_ = -1;
        requestRebuild(*b);
    }
    removeStandalone(c);
    c.shape_.reset();
}

int PhysicsWorld::kindOf(const Collider& c) {
    if (c.isTrigger()) return (c.attached_ || c.moved_) ? kTriggerMoving : kTriggerStill;
    if (c.attached_) return c.attached_->isKinematic() ? kKinematic : kDynamic;
    return c.moved_ ? kMoved : kStatic;
}

bool PhysicsWorld::heard(const Collider& c) {
    // The receivers are the collider's object and its body's object (see deliver).
    const GameObject* g = c.gameObject();
    if (HearsTriggers(*g)) return true;
    return c.attached_ && c.attached_->gameObject() != g && HearsTriggers(*c.attached_->gameObject());
}

bool PhysicsWorld::heard(const Rigidbody& b) {
    for (const Collider* c : b.colliders_)
        if (heard(*c)) return true;
    return false;
}

void PhysicsWorld::refreshHearing() {
    // Only objects whose components changed since the last look are asked again, and nothing at
    // all when no component was added or removed anywhere.
    const uint64_t now = GameObject::componentChangeCounter();
    if (now == heardAt_) return;
    const uint64_t since = heardAt_;
    heardAt_ = now;
    auto changed = [since](const Collider& c) {
        return c.gameObject()->componentsChangedAt() > since ||
               (c.attached_ && c.attached_->gameObject()->componentsChangedAt() > since);
    };
    // Backwards: a collider taken out and put back goes to the end of the list.
    for (size_t i = standalone_.size(); i-- > 0;) {
        Collider& c = *standalone_[i];
        if (changed(c) && heard(c) != c.heard_) {
            removeStandalone(c);
            addStandalone(c);
        }
    }
    for (Rigidbody* b : bodies_) {
        if (!b->inWorld_ || b->colliders_.empty()) continue;
        if (std::none_of(b->colliders_.begin(), b->colliders_.end(),
                         [&](Collider* c) { return changed(*c); }))
            continue;
        if (heard(*b) == b->heard_) continue;
        b->heard_ = !b->heard_;
        const int group = heardAs(b->isKinematic_ ? kKinematic : kDynamic, b->heard_);
        world_->removeRigidBody(b->body_.get());
        world_->addRigidBody(b->body_.get(), group, maskOf(group));
    }
}

void PhysicsWorld::addStandalone(Collider& c) {
    Vector3 pos, scale;
    Quaternion rot;
    c.worldPose(pos, rot, scale);
    c.shape_ = c.createShape(scale);
    c.cachedPos_ = pos;
    c.cachedRot_ = rot;
    c.cachedScale_ = scale;
    if (!c.shape_) return;  // e.g. a mesh collider with no triangles yet
    if (!c.object_) c.object_ = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.object_;
    o.setCollisionShape(c.shape_.get());
    o.setUserPointer(&c);
    o.setUserIndex(kOwnerCollider);
    o.setWorldTransform(bt::pose(pos, rot));
    c.heard_ = heard(c);
    const int kind = kindOf(c);
    c.group_ = heardAs(kind, c.heard_);
    int flags = o.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (kind == kStatic || kind == kTriggerStill) {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        o.setCollisionFlags(flags);
        // Sleeping scenery is skipped by the per-step bounds update; it never wakes by itself.
        o.forceActivationState(ISLAND_SLEEPING);
    } else {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        o.setCollisionFlags(flags);
        o.forceActivationState(DISABLE_DEACTIVATION);
    }
    world_->addCollisionObject(&o, c.group_, maskOf(c.group_));
    c.inWorld_ = true;
    c.standaloneSlot_ = standalone_.size();
    standalone_.push_back(&c);
}

void PhysicsWorld::removeStandalone(Collider& c) {
    if (!c.inWorld_) return;
    world_->removeCollisionObject(c.object_.get());
    c.inWorld_ = false;
    Collider* last = standalone_.back();
    standalone_[c.standaloneSlot_] = last;
    last->standaloneSlot_ = c.standaloneSlot_;
    standalone_.pop_back();
}

void PhysicsWorld::addBody(Rigidbody& b) {
    if (b.registered_) return;
    b.registered_ = true;
    b.slot_ = bodies_.size();
    bodies_.push_back(&b);
    // Colliders already enabled on this object or below now belong to it (or to the kinematic
    // body hosting it), unless a nearer body sits between them. Only this subtree can hold
    // them, so a spawn costs its own size.
    regroup(b);
}

void PhysicsWorld::removeBody(Rigidbody& b) {
    if (!b.registered_) return;
    b.registered_ = false;
    if (b.inWorld_) {
        world_->removeRigidBody(b.body_.get());
        b.inWorld_ = false;
    }
    Rigidbody* last = bodies_.back();
    bodies_[b.slot_] = last;
    last->slot_ = b.slot_;
    bodies_.pop_back();
    // Its colliders (and the bodies it hosted) fall back to a body further up, or become scenery.
    ++batching_;
    std::vector<Collider*> moved(b.colliders_);
    for (Collider* c : colliders_)
        if (c->attached_ == &b && std::find(moved.begin(), moved.end(), c) == moved.end()) moved.push_back(c);
    for (Collider* c : moved) {
        detachCollider(*c);
        c->attached_ = nullptr;
    }
    b.colliders_.clear();
    for (Rigidbody* r : b.gameObject()->GetComponentsInChildren<Rigidbody>(true))
        if (r->registered_) requestRebuild(*r);
    for (Collider* c : moved) placeCollider(*c);
    --batching_;
    std::vector<Rigidbody*> pending;
    pending.swap(pendingRebuild_);
    for (Rigidbody* r : pending)
        if (r->registered_) rebuildBody(*r);
    b.body_->setCollisionShape(&emptyShape());
    b.compound_.reset();
}

void PhysicsWorld::bodyChanged(Rigidbody& b) {
    if (!b.registered_) return;
    // Triggers and meshes of the body change group with the kinematic flag.
    for (Collider* c : colliders_)
        if (c->attached_ == &b && c->inWorld_ && c->group_ != heardAs(kindOf(*c), c->heard_)) {
            removeStandalone(*c);
            addStandalone(*c);
        }
    if (b.isKinematic_ != b.wasKinematic_)
        regroup(b);  // joins or leaves the compound of a kinematic body above
    else
        rebuildBody(*hostOf(b));
}

void PhysicsWorld::rebuildBody(Rigidbody& b) {
    btRigidBody& rb = *b.body_;
    if (b.inWorld_) {
        world_->removeRigidBody(&rb);
        b.inWorld_ = false;
    }
    if (!b.registered_) return;
    if (hostOf(b) != &b) {
        // Hosted: its solid colliders are children of the host's compound.
        rb.setCollisionShape(&emptyShape());
        b.compound_.reset();
        rb.setIslandTag(-1);
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        b.wasKinematic_ = true;
        return;
    }

    const Transform* t = b.transform();
    Vector3 pos = t->position();
    Quaternion rot = t->rotation();
    Quaternion inv = Quat::Inverse(rot);
    b.cachedPos_ = pos;
    b.cachedRot_ = rot;
    b.cachedScale_ = t->lossyScale();

    // A character's dozen children are cheaper to scan than to keep in a tree of their own.
    const bool tree = b.colliders_.size() > 16;
    auto compound = std::make_unique<BodyCompound>(tree, static_cast<int>(b.colliders_.size()));
    for (size_t i = 0; i < b.colliders_.size(); ++i) {
        Collider& c = *b.colliders_[i];
        Vector3 cpos, cscale;
        Quaternion crot;
        c.worldPose(cpos, crot, cscale);
        if (!c.shape_ || cscale != c.cachedScale_) c.shape_ = c.createShape(cscale);
        c.cachedScale_ = cscale;
        c.cachedPos_ = inv * (cpos - pos);
        c.cachedRot_ = inv * crot;
        c.childIndex_ = static_cast<int>(i);
        compound->addChild(bt::pose(c.cachedPos_, c.cachedRot_), c.shape_.get());
    }
    bool hasShape = compound->getNumChildShapes() > 0;
    rb.setCollisionShape(hasShape ? static_cast<btCollisionShape*>(compound.get()) : &emptyShape());
    b.compound_ = std::move(compound);
    rb.setUserPointer(&b);
    rb.setUserIndex(kOwnerBody);
    rb.setWorldTransform(bt::pose(pos, rot));
    rb.setInterpolationWorldTransform(rb.getWorldTransform());
    rb.setDamping(0, 0);  // drag is applied before each step with the engine's formula

    int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    int group;
    if (b.isKinematic_) {
        rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.setMassProps(0, btVector3(0, 0, 0));
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        rb.forceActivationState(DISABLE_DEACTIVATION);
        group = kKinematic;
    } else {
        rb.setCollisionFlags(flags);
        btVector3 inertia(0, 0, 0);
        if (hasShape) {
            b.compound_->calculateLocalInertia(b.mass_, inertia);
        } else {
            float i = 0.1f * b.mass_;  // a 0.5 m solid sphere
            inertia = btVector3(i, i, i);
        }
        rb.setMassProps(b.mass_, inertia);
        if (b.wasKinematic_) {
            // Released from animation: it starts at rest rather than with the last keyed motion.
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
        }
        rb.forceActivationState(ACTIVE_TAG);
        rb.activate(true);
        group = kDynamic;
    }
    b.wasKinematic_ = b.isKinematic_;
    rb.updateInertiaTensor();

    uint32_t k = b.constraints_;
    rb.setLinearFactor(btVector3((k & kFreezePositionX) ? 0 : 1, (k & kFreezePositionY) ? 0 : 1,
                                 (k & kFreezePositionZ) ? 0 : 1));
    rb.setAngularFactor(btVector3((k & kFreezeRotationX) ? 0 : 1, (k & kFreezeRotationY) ? 0 : 1,
                                  (k & kFreezeRotationZ) ? 0 : 1));

    int rbFlags = rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    if (!b.useGravity_) rbFlags |= BT_DISABLE_WORLD_GRAVITY;
    rb.setFlags(rbFlags);
    rb.setGravity(b.useGravity_ ? world_->getGravity() : btVector3(0, 0, 0));

    b.heard_ = heard(b);
    group = heardAs(group, b.heard_);
    world_->addRigidBody(&rb, hasShape ? group : kNone, hasShape ? maskOf(group) : kNone);
    b.inWorld_ = true;
}

// ---- transforms ------------------------------------------------------------------------------

void PhysicsWorld::syncTransforms(bool full) {
    if (!full) {
        syncChanged();
        return;
    }
    // syncCollider may re-add a collider, which keeps its slot: indices stay valid.
    for (size_t i = 0; i < colliders_.size(); ++i)
        if (colliders_[i]->inWorld_) syncCollider(*colliders_[i]);
    for (Rigidbody* b : bodies_) syncBody(*b, kEverything);
    syncedAt_ = Transform::changeCounter();
    Transform::MarkSeen(syncedAt_);
}

void PhysicsWorld::syncChanged() {
    // What moved is found from the transforms' own marks: a collider or body may have moved when
    // its world pose went stale or was recomputed after the last sync (every pose pushed is read,
    // so nothing stays stale across a sync for long), and a body's children only when something
    // below it changed. No allocation, no type tests, and nothing at all when no Transform changed.
    const uint64_t now = Transform::changeCounter();
    if (now == syncedAt_) return;
    const uint64_t since = syncedAt_;
    syncedAt_ = now;
    // Backwards: syncCollider may take a collider out and put it back at the end, which moves
    // only entries already visited.
    for (size_t i = standalone_.size(); i-- > 0;) {
        Collider& c = *standalone_[i];
        if (c.transform()->worldChangedSince(since)) syncCollider(c);
    }
    for (Rigidbody* b : bodies_)
        if (b->inWorld_) syncBody(*b, since);
    Transform::MarkSeen(now);
}

void PhysicsWorld::syncCollider(Collider& c) {
    Vector3 pos, scale;
    Quaternion rot;
    c.worldPose(pos, rot, scale);
    if (pos == c.cachedPos_ && rot == c.cachedRot_ && scale == c.cachedScale_) return;
    if (!c.moved_ || scale != c.cachedScale_) {
        // Moved scenery changes group (and joins the per-query list); a new scale a new shape.
        removeStandalone(c);
        c.moved_ = true;
        addStandalone(c);
        return;
    }
    c.cachedPos_ = pos;
    c.cachedRot_ = rot;
    c.object_->setWorldTransform(bt::pose(pos, rot));
    world_->updateSingleAabb(c.object_.get());
}

namespace {

// Whether a local value between `t` and `top` (exclusive) changed after `stamp`: the only way a
// collider's pose relative to its body changes (a new size or center rebuilds the body).
bool ChangedBelow(const Transform* t, const Transform* top, uint64_t stamp) {
    for (; t && t != top; t = t->parent())
        if (t->version() > stamp) return true;
    return false;
}

}  // namespace

void PhysicsWorld::syncBody(Rigidbody& b, uint64_t since) {
    if (!b.inWorld_) return;
    const Transform* t = b.transform();
    // A child's pose relative to the body is cached: it needs a look only when something between
    // it and the body changed. A character carried by its script moves as one, and only its
    // body's pose is pushed.
    const bool full = since == kEverything;
    auto needsLook = [&](const Collider* c) { return full || ChangedBelow(c->transform(), t, since); };
    const bool bodyMoved = full || t->worldChangedSince(since);
    const bool below = full || t->changedBelowSince(since);
    if (!bodyMoved && (!below || std::none_of(b.colliders_.begin(), b.colliders_.end(), needsLook))) return;
    Vector3 pos = t->position();
    Quaternion rot = t->rotation();
    if (t->lossyScale() != b.cachedScale_) {
        rebuildBody(b);
        return;
    }
    btRigidBody& rb = *b.body_;
    bool moved = pos != b.cachedPos_ || rot != b.cachedRot_;
    if (moved) {
        b.cachedPos_ = pos;
        b.cachedRot_ = rot;
        rb.setWorldTransform(bt::pose(pos, rot));
        // A kinematic body keeps its previous pose as the interpolation start, so the step turns
        // the move into a velocity; a dynamic body set by hand is teleported.
        if (!b.isKinematic_) {
            rb.setInterpolationWorldTransform(rb.getWorldTransform());
            rb.activate(true);
        }
    }
    Quaternion inv = Quat::Inverse(rot);
    bool childMoved = false;
    for (Collider* c : b.colliders_) {
        if (!below || !needsLook(c)) continue;
        Vector3 cpos, cscale;
        Quaternion crot;
        c->worldPose(cpos, crot, cscale);
        if (cscale != c->cachedScale_) {
            rebuildBody(b);
            return;
        }
        Vector3 lp = inv * (cpos - pos);
        Quaternion lr = inv * crot;
        if (lp == c->cachedPos_ && lr == c->cachedRot_) continue;
        c->cachedPos_ = lp;
        c->cachedRot_ = lr;
        b.compound_->updateChildTransform(c->childIndex_, bt::pose(lp, lr), false);
        childMoved = true;
    }
    if (childMoved) b.compound_->recalculateLocalAabb();
    if (moved || childMoved) world_->updateSingleAabb(&rb);
}

void PhysicsWorld::pullBodies() {
    for (Rigidbody* b : bodies_) {
        if (b->isKinematic_ || !b->inWorld_ || !b->body_->isActive()) continue;
        const btTransform& w = b->body_->getWorldTransform();
        Transform* t = b->transform();
        t->setPosition(bt::vec(w.getOrigin()));
        t->setRotation(bt::quat(w.getRotation()));
        // Cache what the Transform reads back, so rounding in its parent chain is not a "move".
        b->cachedPos_ = t->position();
        b->cachedRot_ = t->rotation();
    }
}

// ---- step and contacts -----------------------------------------------------------------------

void PhysicsWorld::onFixedStep() { step(Time::fixedDeltaTime()); }

void PhysicsWorld::step(float dt) {
    if (!(dt > 0)) return;
    refreshHearing();
    syncTransforms();
    for (Rigidbody* b : bodies_) {
        btRigidBody& rb = *b->body_;
        if (b->isKinematic_ || !b->inWorld_) continue;
        b->stepStartVelocity_ = bt::vec(rb.getLinearVelocity());
        if (b->drag_ > 0) rb.setLinearVelocity(rb.getLinearVelocity() / (1.0f + dt * b->drag_));
        if (b->angularDrag_ > 0)
            rb.setAngularVelocity(rb.getAngularVelocity() / (1.0f + dt * b->angularDrag_));
    }
    world_->stepSimulation(dt, 0, dt);
    pullBodies();
    collectContacts();
    deliver();
}

bool PhysicsWorld::PairLess::operator()(const PairKey& a, const PairKey& b) const {
    uint64_t a1 = a.first->GetInstanceID(), b1 = b.first->GetInstanceID();
    if (a1 != b1) return a1 < b1;
    return a.second->GetInstanceID() < b.second->GetInstanceID();
}

void PhysicsWorld::collectContacts() {
    // One touch per run of manifold points on the same two colliders (a manifold holds one child
    // pair of a compound); the pair table is looked up by hash, and only what starts or ends a
    // pair is sorted into the order the events go out in.
    touches_.clear();
    int count = dispatcher_->getNumManifolds();
    for (int m = 0; m < count; ++m) {
        btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
        int n = manifold->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        for (int j = 0; j < n;) {
            const btManifoldPoint& first = manifold->getContactPoint(j);
            int end = j + 1;
            float minDistance = first.getDistance();
            while (end < n && manifold->getContactPoint(end).m_index0 == first.m_index0 &&
                   manifold->getContactPoint(end).m_index1 == first.m_index1) {
                minDistance = std::min(minDistance, manifold->getContactPoint(end).getDistance());
                ++end;
            }
            Collider* c0 = colliderOf(o0, first.m_index0);
            Collider* c1 = colliderOf(o1, first.m_index1);
            const int from = j;
            j = end;
            if (!c0 || !c1 || c0 == c1) continue;
            if (c0->attached_ && c0->attached_ == c1->attached_) continue;  // same body
            bool swapped = c1->GetInstanceID() < c0->GetInstanceID();
            touches_.push_back(
                {swapped ? PairKey{c1, c0} : PairKey{c0, c1}, minDistance, m, from, end, swapped});
        }
    }

    auto qualifies = [](const PairKey& k) {
        Collider* a = k.first;
        Collider* b = k.second;
        if (a->isTrigger() || b->isTrigger()) return a->attached_ || a->moved_ || b->attached_ || b->moved_;
        return isDynamic(a->attached_) || isDynamic(b->attached_);
    };
    auto velocityOf = [](const Rigidbody* b) {
        if (!b) return Vec3::Zero();
        return b->isKinematic_ ? b->velocity() : b->stepStartVelocity_;
    };
    auto makeEvent = [&](Event::Type type, Collider* a, Collider* b, const std::vector<ContactPoint>* pts) {
        Event e{type, a, b, a->attached_, b->attached_, {}, {}};
        e.forA.collider = b;
        e.forA.gameObject = b->gameObject();
        e.forA.transform = b->transform();
        e.forA.rigidbody = b->attached_;
        e.forB.collider = a;
        e.forB.gameObject = a->gameObject();
        e.forB.transform = a->transform();
        e.forB.rigidbody = a->attached_;
        if (type == Event::CollisionEnter || type == Event::CollisionExit) {
            Vector3 rel = velocityOf(b->attached_) - velocityOf(a->attached_);
            e.forA.relativeVelocity = rel;
            e.forB.relativeVelocity = -rel;
        }
        if (pts) {
            for (const ContactPoint& p : *pts) {
                e.forA.contacts.push_back(p);
                ContactPoint q = p;
                q.normal = -p.normal;
                std::swap(q.thisCollider, q.otherCollider);
                e.forB.contacts.push_back(q);
            }
        }
        return e;
    };

    auto pointsOf = [&](const Touch& t, std::vector<ContactPoint>& out) {
        // Bullet's normal points from body 1 to body 0.
        btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(t.manifold);
        for (int j = t.from; j < t.to; ++j) {
            const btManifoldPoint& p = manifold->getContactPoint(j);
            Vector3 normal = bt::vec(p.m_normalWorldOnB);
            ContactPoint cp;
            cp.point = (bt::vec(p.getPositionWorldOnA()) + bt::vec(p.getPositionWorldOnB())) * 0.5f;
            cp.normal = t.swapped ? -normal : normal;
            cp.separation = p.getDistance();
            cp.thisCollider = t.key.first;
            cp.otherCollider = t.key.second;
            out.push_back(cp);
        }
    };

    // Kept pairs are marked; the rest of what touches may start one.
    ++contactStep_;
    starting_.clear();
    for (const Touch& t : touches_) {
        auto found = pairs_.find(t.key);
        if (found != pairs_.end() && qualifies(t.key) &&
            (t.key.first->isTrigger() || t.key.second->isTrigger()) == found->second.trigger)
            found->second.seen = contactStep_;
        else
            starting_.push_back(&t);
    }
    // Separated pairs, and pairs that stopped qualifying (a body turned kinematic).
    ending_.clear();
    for (auto& [key, state] : pairs_)
        if (state.seen != contactStep_) ending_.push_back(key);
    PairLess less;
    std::sort(ending_.begin(), ending_.end(), less);
    for (const PairKey& key : ending_) {
        auto type = pairs_[key].trigger ? Event::TriggerExit : Event::CollisionExit;
        events_.push_back(makeEvent(type, key.first, key.second, nullptr));
        pairs_.erase(key);
    }
    // New pairs start only on actual touch; once started, any kept manifold point keeps them, so
    // a resting contact hovering around zero distance does not flicker.
    std::stable_sort(starting_.begin(), starting_.end(),
                     [&](const Touch* a, const Touch* b) { return less(a->key, b->key); });
    std::vector<ContactPoint> points;
    for (size_t i = 0; i < starting_.size();) {
        const PairKey key = starting_[i]->key;
        size_t end = i;
        float minDistance = 1e30f;
        for (; end < starting_.size() && starting_[end]->key == key; ++end)
            minDistance = std::min(minDistance, starting_[end]->minDistance);
        const size_t from = i;
        i = end;
        if (pairs_.count(key) || minDistance > 0 || !qualifies(key)) continue;
        bool trigger = key.first->isTrigger() || key.second->isTrigger();
        pairs_[key] = PairState{trigger, contactStep_};
        points.clear();
        if (!trigger)
            for (size_t k = from; k < end; ++k) pointsOf(*starting_[k], points);
        events_.push_back(makeEvent(trigger ? Event::TriggerEnter : Event::CollisionEnter, key.first,
                                    key.second, trigger ? nullptr : &points));
    }
}

namespace {

// Snapshot of the listeners first: a callback may add or destroy components.
void notify(GameObject* g, const std::function<void(ContactListener&)>& call) {
    std::vector<Ref<Component>> targets;
    for (const auto& c : g->components())
        if (dynamic_cast<ContactListener*>(c.get())) targets.emplace_back(c.get());
    for (auto& r : targets)
        if (Component* c = r.get()) call(*dynamic_cast<ContactListener*>(c));
}

}  // namespace

void PhysicsWorld::deliver() {
    std::vector<Event> events;
    events.swap(events_);
    for (Event& e : events) {
        for (int side = 0; side < 2; ++side) {
            Ref<Collider>& self = side == 0 ? e.a : e.b;
            Ref<Collider>& other = side == 0 ? e.b : e.a;
            Ref<Rigidbody>& body = side == 0 ? e.bodyA : e.bodyB;
            const Collision& data = side == 0 ? e.forA : e.forB;
            if (!self || !other) break;
            std::vector<Ref<GameObject>> receivers{self->gameObject()};
            if (body && body->gameObject() != self->gameObject()) receivers.emplace_back(body->gameObject());
            for (Ref<GameObject>& g : receivers) {
                if (!g || !other) continue;
                switch (e.type) {
                    case Event::CollisionEnter:
                        notify(g, [&](ContactListener& l) { l.OnCollisionEnter(data); });
                        if (g && other) g->SendMessage("OnCollisionEnter", data);
                        break;
                    case Event::CollisionExit:
                        notify(g, [&](ContactListener& l) { l.OnCollisionExit(data); });
                        if (g && other) g->SendMessage("OnCollisionExit", data);
                        break;
                    case Event::TriggerEnter: {
                        Collider* o = other.get();
                        notify(g, [&](ContactListener& l) {
                            if (other) l.OnTriggerEnter(*other);
                        });
                        if (g && other) g->SendMessage("OnTriggerEnter", o);
                        break;
                    }
                    case Event::TriggerExit: {
                        Collider* o = other.get();
                        notify(g, [&](ContactListener& l) {
                            if (other) l.OnTriggerExit(*other);
                        });
                        if (g && other) g->SendMessage("OnTriggerExit", o);
                        break;
                    }
                }
            }
        }
    }
}

void PhysicsWorld::dropPairsOf(const Collider* c) {
    for (auto it = pairs_.begin(); it != pairs_.end();)
        it = (it->first.first == c || it->first.second == c) ? pairs_.erase(it) : std::next(it);
}

void PhysicsWorld::onReset() {
    for (Collider* c : colliders_) {
        removeStandalone(*c);
        c->registered_ = false;
        c->body_ = nullptr;
        c->attached_ = nullptr;
        c->moved_ = false;
        c->shape_.reset();
    }
    for (Rigidbody* b : bodies_) {
        if (b->inWorld_) world_->removeRigidBody(b->body_.get());
        b->inWorld_ = false;
        b->registered_ = false;
        b->colliders_.clear();
        b->body_->setCollisionShape(&emptyShape());
        b->compound_.reset();
    }
    colliders_.clear();
    standalone_.clear();
    bodies_.clear();
    pairs_.clear();
    events_.clear();
    world_->setGravity(btVector3(0, -9.81f, 0));
}

}  // namespace engine
