#pragma once
// Scene queries. Every query first pushes the Transforms changed since the last push to the
// physics world (only those, so still scenery costs nothing), and sees this frame's poses. Rays
// and sweeps of "unlimited" length (infinity or anything longer) are clamped to
// kMaxQueryDistance, far beyond any stage. The all-hits queries return one hit per collider
// (several per body when the body has several colliders), in no particular order.

#include "engine/math/Ray.h"
#include "engine/math/Vector.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace engine {

enum class QueryTriggerInteraction { Ignore, Collide };

class Physics {
public:
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr uint32_t kAllLayers = 0xffffffffu;
    static constexpr uint32_t kDefaultRaycastLayers = kAllLayers & ~(1u << kIgnoreRaycastLayer);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr float kMaxQueryDistance = 1.0e5f;

private:
    inline static int observers_ = 0;
    static void syncForQuery();

public:
    // Checks every collider's and body's Transform now; queries and steps never need it.
    static void SyncTransforms();

    static Vector3 gravity();
    static void setGravity(const Vector3& g);

    // While one lives, queries see the world as of its last sync instead of syncing it first:
    // for observers (the autoplay bot) whose questions must not change when the physics world
    // takes in moved Transforms, since that order shapes the simulation and a replayed run
    // without the observer would play out differently.
    class ObserverQueries {
    public:
        ObserverQueries() { ++observers_; }
        ~ObserverQueries() { --observers_; }
        ObserverQueries(const ObserverQueries&) = delete;
        ObserverQueries& operator=(const ObserverQueries&) = delete;
    };

    // Closest hit. A zero or non-finite direction is an error (logged, no hit).
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    static std::vector<RaycastHit> RaycastAll(
        const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
        uint32_t layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static std::vector<RaycastHit> RaycastAll(
        const Ray& ray, float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    // A sphere swept along the ray. A collider the sphere already overlaps at the start is
    // reported with distance 0, point (0, 0, 0) and normal -direction.
    static std::vector<RaycastHit> SphereCastAll(
        const Vector3& origin, float radius, const Vector3& direction, float maxDistance = kInfinity,
        uint32_t layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static std::vector<RaycastHit> SphereCastAll(
        const Ray& ray, float radius, float maxDistance = kInfinity,
        uint32_t layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
};

}  // namespace engine
