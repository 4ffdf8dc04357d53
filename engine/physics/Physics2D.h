#pragma once
// The 2D overlap pass: brute force over the enabled 2D colliders (tens of them), run after each
// fixed step once installed. A pair where at least one side is a trigger raises
// "OnTriggerEnter2D" once when it starts overlapping and "OnTriggerExit2D" when it stops, on both
// objects, with the other Collider2D (ContactListener calls first, then the named message with a
// Collider2D*). Events are collected before any is delivered.

#include "engine/core/World.h"

#include <map>
#include <utility>
#include <vector>

namespace engine {

class Collider2D;

class Physics2D final : public FrameSystem {
public:
    static Physics2D& instance();
    static void install();  // idempotent

    void step();  // one overlap pass with delivery
    void onFixedStep() override { step(); }
    void onReset() override;

    void add(Collider2D& c);
    void remove(Collider2D& c);

private:
    Physics2D() = default;
    std::vector<Collider2D*> colliders_;
    std::map<std::pair<Collider2D*, Collider2D*>, bool> pairs_;
};

}  // namespace engine
