#pragma once
// Transform: position, rotation and scale of an object relative to its parent. World values are
// derived on demand from the parent chain and kept until this transform or one of its ancestors
// changes: a change marks the subtree below it stale (stopping where it already is, since what is
// stale has a stale subtree), so a read of a fresh pose is one flag test and a bone's world matrix
// is computed once per change. Conventions: left-handed, y up, +z forward, +x right; degrees;
// Euler angles apply z, then x, then y and read back in [0, 360).

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <glm/mat4x4.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
public:
    ~Transform() override;
    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(const Vector3& p) {
        localPosition_ = p;
        touch();
    }
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(const Quaternion& q);
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(const Vector3& s) {
        localScale_ = s;
        touch();
    }
    Vector3 localEulerAngles() const;
    void setLocalEulerAngles(const Vector3& e);

    Vector3 position() const;
    void setPosition(const Vector3& p);
    Quaternion rotation() const;
    void setRotation(const Quaternion& q);
    Vector3 eulerAngles() const;
    void setEulerAngles(const Vector3& e);
    Vector3 lossyScale() const;

    Vector3 forward() const { return Quat::Rotate(rotation(), {0, 0, 1}); }
    Vector3 right() const { return Quat::Rotate(rotation(), {1, 0, 0}); }
    Vector3 up() const { return Quat::Rotate(rotation(), {0, 1, 0}); }
    // Setting forward is a look rotation with world up.
    void setForward(const Vector3& v) { setRotation(Quat::LookRotation(v, {0, 1, 0})); }
    void setRight(const Vector3& v) { setRotation(Quat::FromToRotation({1, 0, 0}, v)); }
    void setUp(const Vector3& v) { setRotation(Quat::FromToRotation({0, 1, 0}, v)); }

    Transform* parent() const { return parent_; }
    // Keeps the world pose by default; null makes it a root of its scene.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    void setParent(Transform* p) { SetParent(p, true); }
    Transform* root() const;
    int childCount() const;
    Transform* GetChild(int index) const;  // null when out of range
    // A descendant by "a/b/c" path of direct-child names (active or not).
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();
    bool IsChildOf(const Transform* parent) const;  // true for itself too

    void Translate(const Vector3& v, Space relativeTo = Space::Self);
    void Rotate(const Vector3& euler, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = {0, 1, 0});
    void LookAt(const Transform* target, const Vector3& worldUp = {0, 1, 0});

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;  // rotation only
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;  // rotation and scale
    Vector3 InverseTransformVector(const Vector3& v) const;
    glm::mat4 localToWorldMatrix() const;
    // TransformPoint(localPoint), rotation() and lossyScale() at once.
    void WorldPose(const Vector3& localPoint, Vector3& point, Quaternion& rotation, Vector3& scale) const;
    glm::mat4 worldToLocalMatrix() const;

    // Change tracking, so per-frame consumers (the physics push) visit only what moved. Every
    // write to the local values and every SetParent stamps this transform with the next value of
    // a global counter.
    uint64_t version() const { return version_; }
    static uint64_t changeCounter() { return counter_; }
    // True when this transform or one of its ancestors changed after `stamp`.
    bool changedSince(uint64_t stamp) const;
    // The same answer without the chain walk, but also true for a pose stale since before
    // `stamp` that nobody has read since: for consumers that read every pose they are told moved.
    bool worldChangedSince(uint64_t stamp) const { return worldStale_ || worldAt_ > stamp; }
    // Whether something strictly below this transform changed after `stamp`. Exact for stamps
    // at or after the last MarkSeen (older ones may read false): the physics push, its one
    // consumer, calls MarkSeen at each push, which is what keeps a change's walk up short.
    bool changedBelowSince(uint64_t stamp) const { return below_ > stamp; }
    static void MarkSeen(uint64_t stamp) { seen_ = stamp; }

private:
    friend class GameObject;  // adopting a child and placing a root are changes too
    friend class World;
    int childCountOfOwner() const;
    void touch();

    static inline uint64_t counter_ = 0;
    static inline uint64_t seen_ = 0;
    // The world matrix with the world rotation and scale (parent's value times the local one),
    // computed at change counter worldAt_ and good until worldStale_ is set again.
    const glm::mat4& worldMatrix() const { return worldStale_ ? computeWorld() : world_; }
    const glm::mat4& computeWorld() const;  // brings the stale part of the chain up to date
    void markStale();
    void relink(Transform* parent);  // sets parent_ and keeps both child lists in step
    // Laid out by use, in 64-byte lines: the chain beside the component's own fields; then what
    // marking a subtree stale and an animator's write touch (the stale mark, the child links,
    // the stamps, the local rotation); then the other local values and the derived world ones.
    Transform* parent_ = nullptr;  // mirrors the owner's parent object, for short chain walks
    // The children, in no particular order (the owner's list keeps the order): marking a subtree
    // stale then reads transforms only.
    Transform* firstChild_ = nullptr;
    Transform* nextSibling_ = nullptr;
    mutable bool worldStale_ = true;
    uint64_t version_ = 0;
    uint64_t below_ = 0;  // the stamp of a change below, newer than seen_ whenever one happened
    mutable uint64_t worldAt_ = 0;
    Quaternion localRotation_ = Quat::Identity();
    Vector3 localPosition_{0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    Transform* previousSibling_ = nullptr;
    mutable Quaternion worldRotation_ = Quat::Identity();
    mutable Vector3 worldScale_{1, 1, 1};
    mutable glm::mat4 world_{1.0f};
};

}  // namespace engine
