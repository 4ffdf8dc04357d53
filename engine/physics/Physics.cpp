/*
 * Answers ray and sphere-cast queries against the Bullet world and reports the hits as colliders.
 * A query checks and normalises its input, brings the world up to date through syncForQuery, and
 * then runs Bullet tests with a callback struct that gathers the hits. The callbacks share one
 * filter, applied coarsely to whole objects before the exact test and again to the collider found
 * by a hit. Raycast stops at the nearest hit, while the cast-all queries keep one hit per
 * collider, in no particular order.
 */
#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

namespace engine {

namespace {

// Decides which colliders a query may report, by layer and trigger flag. A null collider is
// refused, so callbacks can pass on a failed lookup unchecked.
struct Filter {
    uint32_t mask;
    QueryTriggerInteraction triggers;

    bool accepts(const Collider* c) const {
        if (!c) return false;
        int layer = c->gameObject()->layer();
        // The range test must come before the shift, because shifting a 32-bit value by a negative
        // count or by 32 or more is undefined. Layer 3 is tested against 1 << 3 = 8.
        if (layer < 0 || layer > 31 || !(mask & (1u << layer))) return false;
        return !c->isTrigger() || triggers == QueryTriggerInteraction::Collide;
    }
    // Early out for whole objects; compounds are filtered per child when a child is hit.
    bool acceptsProxy(const btBroadphaseProxy* proxy) const {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Any other user index passes here and is judged in the callback, once the hit says which
        // collider it belongs to.
        if (o->getUserIndex() != 1) return true;
        return accepts(PhysicsWorld::colliderOf(o, -1));
    }
};

// Bullet uses the same field for the child number in a compound and the triangle number in a mesh;
// -1 stands for a hit without shape info.
int childIndexOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

// Direction normalised and length clamped; false (with an error logged) for unusable input.
bool prepare(const char* query, const Vector3& origin, const Vector3& direction, float maxDistance,
             Vector3& unit, float& length) {
    bool finite = std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z) &&
                  std::isfinite(direction.x) && std::isfinite(direction.y) && std::isfinite(direction.z);
    // Input that isn't finite becomes a zero vector, so the single test below catches it together
    // with a zero direction.
    unit = finite ? Vec3::Normalized(direction) : Vec3::Zero();
    if (Vec3::SqrMagnitude(unit) == 0) {
        Log::ErrorF("Physics::{}: direction ({}, {}, {}) or origin is zero or not finite", query, direction.x,
                    direction.y, direction.z);
        return false;
    }
    // A distance that is NaN, zero or negative makes an empty query, not an error, so nothing is
    // logged. Infinity passes and is clamped below.
    if (std::isnan(maxDistance) || maxDistance <= 0) return false;
    length = std::min(maxDistance, Physics::kMaxQueryDistance);
    return true;
}

void fill(RaycastHit& hit, Collider* c, const Vector3& point, const Vector3& normal, float distance) {
    hit.point = point;
    hit.normal = normal;
    hit.distance = distance;
    hit.collider = c;
    hit.transform = c->transform();
    hit.rigidbody = c->attachedRigidbody();
}

// Narrows [begin, length] along the ray to the part inside the bounds of everything in the
// world; false when the ray misses them, so a shot into open sky costs one box test.
bool clipToWorld(PhysicsWorld& w, const Vector3& origin, const Vector3& unit, float& begin, float& length) {
    btVector3 lo, hi;
    w.bulletWorld().getBroadphase()->getBroadphaseAabb(lo, hi);
    for (int axis = 0; axis < 3; ++axis) {
        float o = origin[axis], d = unit[axis], a = static_cast<float>(lo[axis]),
              b = static_cast<float>(hi[axis]);
        if (d == 0) {
            // A ray parallel to this pair of faces would divide by zero below. It lies between
            // them for its whole length or not at all.
            if (o < a || o > b) return false;
            continue;
        }
        // Distances at which the ray crosses the two faces of this axis. With o = 10, d = -0.5, a
        // = 0 and b = 4 they are 20 and 12, swapped so that t0 is the entry. The range common to
        // all three axes is the part inside the box.
        float t0 = (a - o) / d, t1 = (b - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        begin = std::max(begin, t0);
        length = std::min(length, t1);
    }
    // Bounds that lie wholly behind the origin give a negative t1, and as Raycast starts begin at
    // 0, the range comes out empty.
    return begin <= length;
}

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    Filter filter;
    Collider* collider = nullptr;
    ClosestRay(const btVector3& from, const btVector3& to, Filter f)
        : ClosestRayResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.acceptsProxy(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        Collider* c = PhysicsWorld::colliderOf(r.m_collisionObject, childIndexOf(r.m_localShapeInfo));
        // Returning the fraction unchanged keeps the ray at its present length, so a collider
        // behind the rejected one can still be found.
        if (!filter.accepts(c)) return m_closestHitFraction;
        // Noted here because the base class keeps only the collision object, which can't tell the
        // children of a compound apart. Bullet shortens the ray with each accepted hit, so the
        // last one noted is the nearest.
        collider = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
};

// Keeps the nearest hit of every collider: a mesh reports each triangle crossed.
struct HitsPerCollider {
    std::unordered_map<Collider*, RaycastHit> hits;
    void add(Collider* c, const Vector3& point, const Vector3& normal, float distance) {
        auto it = hits.find(c);
        // Distances 7, 4 and 9 for one collider leave 4; on a tie the first hit stays.
        if (it != hits.end() && it->second.distance <= distance) return;
        fill(hits[c], c, point, normal, distance);
    }
    std::vector<RaycastHit> take() {
        std::vector<RaycastHit> out;
        out.reserve(hits.size());
        for (auto& [c, h] : hits) out.push_back(h);
        return out;
    }
};

struct AllRay : btCollisionWorld::RayResultCallback {
    Filter filter;
    btVector3 from, to;
    float length;
    HitsPerCollider hits;
    AllRay(const btVector3& f, const btVector3& t, float len, Filter flt)
        : filter(flt), from(f), to(t), length(len) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.acceptsProxy(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        Collider* c = PhysicsWorld::colliderOf(r.m_collisionObject, childIndexOf(r.m_localShapeInfo));
        if (!filter.accepts(c)) return m_closestHitFraction;
        // A normal given in the object's frame is rotated into world space; only the basis is
        // applied, since a direction has no position.
        btVector3 n = normalInWorld
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        btVector3 p = from.lerp(to, r.m_hitFraction);
        hits.add(c, bt::vec(p), Vec3::Normalized(bt::vec(n)), r.m_hitFraction * length);
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;  // stays 1: keep collecting
    }
};

struct AllSweep : btCollisionWorld::ConvexResultCallback {
    Filter filter;
    float length;
    HitsPerCollider hits;
    const std::unordered_map<Collider*, RaycastHit>* skip = nullptr;
    AllSweep(float len, Filter f) : filter(f), length(len) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.acceptsProxy(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        Collider* c = PhysicsWorld::colliderOf(r.m_hitCollisionObject, childIndexOf(r.m_localShapeInfo));
        // Colliders already touched at the start have their entry from the overlap test, and a
        // second one from the sweep would list them twice.
        if (!filter.accepts(c) || (skip && skip->count(c))) return m_closestHitFraction;
        btVector3 n = normalInWorld
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Bullet names it local, but the hit point of a convex sweep is in world space.
        hits.add(c, bt::vec(r.m_hitPointLocal), Vec3::Normalized(bt::vec(n)), r.m_hitFraction * length);
        return m_closestHitFraction;
    }
};

// Collects the colliders that touch a probe shape. An overlap has no entry point, so each is
// recorded at distance 0 with a zero point and the normal passed in.
struct Overlaps : btCollisionWorld::ContactResultCallback {
    Filter filter;
    const btCollisionObject* probe;
    Vector3 normal;
    HitsPerCollider hits;
    Overlaps(const btCollisionObject* p, const Vector3& n, Filter f) : filter(f), probe(p), normal(n) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.acceptsProxy(proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports contact points for shapes that are merely close; a positive distance
        // means there is still a gap.
        if (cp.getDistance() > 0) return 0;
        // The probe can be on either side of the pair, so it is found by comparison, and the
        // object and child index are taken from the other side.
        bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = PhysicsWorld::colliderOf(other, probeFirst ? index1 : index0);
        if (filter.accepts(c)) hits.add(c, Vec3::Zero(), normal, 0.0f);
        return 0;
    }
};

}  // namespace

void Physics::SyncTransforms() { PhysicsWorld::instance().syncTransforms(true); }

void Physics::syncForQuery() {
    // With a nonzero observer count no sync happens here, and the query sees the world as it was
    // last synced.
    if (observers_ == 0) PhysicsWorld::instance().syncForQuery();
}

Vector3 Physics::gravity() { return PhysicsWorld::instance().gravity(); }
void Physics::setGravity(const Vector3& g) { PhysicsWorld::instance().setGravity(g); }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
    Vector3 unit;
    float length;
    if (!prepare("Raycast", origin, direction, maxDistance, unit, length)) return false;
    PhysicsWorld& w = PhysicsWorld::instance();
    syncForQuery();
    // Bullet tests every collider along the whole ray even after a near hit, so one long shot
    // across a crowded stage would cost as much as a ray-cast-all. Segments doubling in length
    // stop at the first one with a hit: the cost follows the hit's distance, not the stage.
    // Bullet can miss a surface right at a ray's start or end, so every segment begins a metre
    // before the previous one ended, and the ray is cut to the world's bounds with a metre to spare.
    constexpr float kFirstSegment = 4.0f, kOverlap = 1.0f;
    float begin = 0, end = length;
    if (!clipToWorld(w, origin, unit, begin, end)) return false;
    // The margin never reaches outside the requested ray: a length of 100 clipped to 20..30 is
    // searched from 19 to 31, but one clipped to 0..30 still starts at 0.
    begin = std::max(0.0f, begin - kOverlap);
    end = std::min(length, end + kOverlap);
    const Filter filter{layerMask, triggers};
    // From begin 0 to end 30 the segments are 0..4, 3..11, 10..26 and 25..30. Each is longer than
    // the overlap, so near moves forward every round and the loop ends when far reaches end.
    for (float near = begin, segment = kFirstSegment;; segment *= 2) {
        float far = std::min(end, near + segment);
        btVector3 from = bt::vec(origin + unit * near), to = bt::vec(origin + unit * far);
        ClosestRay cb(from, to, filter);
        w.bulletWorld().rayTest(from, to, cb);
        if (cb.hasHit() && cb.collider) {
            // The fraction is relative to the segment, so it is scaled by the segment's length and
            // added to near: 0.5 on 10..26 gives a distance of 18 from the origin.
            fill(hit, cb.collider, bt::vec(cb.m_hitPointWorld),
                 Vec3::Normalized(bt::vec(cb.m_hitNormalWorld)),
                 near + cb.m_closestHitFraction * (far - near));
            return true;
        }
        if (far >= end) return false;
        near = far - kOverlap;
    }
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin(), ray.direction(), hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
    Vector3 unit;
    float length;
    if (!prepare("RaycastAll", origin, direction, maxDistance, unit, length)) return {};
    PhysicsWorld& w = PhysicsWorld::instance();
    syncForQuery();
    // Every collider along the ray is wanted, so there is no early stop to gain from segments and
    // one test covers the full length.
    btVector3 from = bt::vec(origin), to = bt::vec(origin + unit * length);
    AllRay cb(from, to, length, Filter{layerMask, triggers});
    w.bulletWorld().rayTest(from, to, cb);
    return cb.hits.take();
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
    return RaycastAll(ray.origin(), ray.direction(), maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, uint32_t layerMask,
                                               QueryTriggerInteraction triggers) {
    Vector3 unit;
    float length;
    if (!prepare("SphereCastAll", origin, direction, maxDistance, unit, length)) return {};
    if (!(radius > 0) || !std::isfinite(radius)) {
        Log::ErrorF("Physics::SphereCastAll: radius {} must be a finite value > 0", radius);
        return {};
    }
    PhysicsWorld& w = PhysicsWorld::instance();
    syncForQuery();
    Filter filter{layerMask, triggers};
    btSphereShape sphere(radius);

    // Bullet's sweep misses shapes it starts inside; find those with an overlap test first.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt::vec(origin)));
    // The reversed cast direction serves as the normal for shapes touched at the start, so it
    // faces back against the movement as for a head-on hit.
    Overlaps inside(&probe, -unit, filter);
    w.bulletWorld().contactTest(&probe, inside);

    AllSweep sweep(length, filter);
    // Only borrowed: inside must outlive the sweep, and its map must be filled before the sweep
    // starts.
    sweep.skip = &inside.hits.hits;
    btTransform from(btQuaternion::getIdentity(), bt::vec(origin));
    btTransform to(btQuaternion::getIdentity(), bt::vec(origin + unit * length));
    // The distance is how far the sphere's centre travels until contact: radius 1 cast from x = 0
    // at a wall at x = 10 reports about 9, while the hit point lies on the wall.
    w.bulletWorld().convexSweepTest(&sphere, from, to, sweep);

    // Hits from the start position come first, then those met on the way; callers that need the
    // swept ones by distance have to sort them.
    std::vector<RaycastHit> out = inside.hits.take();
    std::vector<RaycastHit> swept = sweep.hits.take();
    out.insert(out.end(), swept.begin(), swept.end());
    return out;
}

std::vector<RaycastHit> Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance,
                                               uint32_t layerMask, QueryTriggerInteraction triggers) {
    return SphereCastAll(ray.origin(), radius, ray.direction(), maxDistance, layerMask, triggers);
}

}  // namespace engine
