#pragma once
// 2D trigger shapes for UI objects (the spin wheel's slots and arrow). They live in the x/y plane
// of the world, placed by the object's Transform (rotation about any axis is projected onto x/y).
// Physics2D runs their overlap pass each fixed step; no Bullet involved.

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <vector>

namespace engine {

class Collider2D : public Behaviour {
public:
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger) { isTrigger_ = trigger; }
    Vector2 offset() const { return offset_; }
    void setOffset(const Vector2& o) { offset_ = o; }

    // Overlap at the Transforms' current poses (touching edges count).
    bool Overlaps(const Collider2D& other) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Collider2D() = default;
    // A box gives its four world corners; a circle gives its centre and sets radius.
    virtual void worldShape(std::vector<Vector2>& corners, Vector2& centre, float& radius) const = 0;
    virtual bool isCircle() const = 0;

private:
    friend class Physics2D;
    bool isTrigger_ = false;
    Vector2 offset_{0, 0};
    bool registered_ = false;
};

}  // namespace engine
