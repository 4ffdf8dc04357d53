// The stage's queries over its HP boxes and castle targets, next to the targets they read.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/data/Stage.h"
#include "game/world/HPBox.h"

#include <glm/geometric.hpp>

using namespace engine;

namespace {

// Null and switched-off targets are treated alike, so the queries below can pass list entries
// unchecked.
bool IsActive(const Component* c) { return c && c->gameObject()->activeSelf(); }

}  // namespace

// "Bottom" comes from list order, not from height: the first active box wins, and the next one
// takes over when it is switched off.
HPBox* Stage::GetBottomHPBox() const {
    for (const Ref<HPBox>& box : hpBoxs)
        if (IsActive(box.get())) return box.get();
    return nullptr;
}

// Adds the health of active targets only: boxes of 30 and 20 with the second switched off, plus a
// castle of 50, give 80.
int Stage::GetHPBoxPoint() const {
    int sum = 0;
    for (const Ref<HPBox>& box : hpBoxs)
        if (IsActive(box.get())) sum += box->health;
    for (const Ref<CastleHitObject>& c : castleHitObjects)
        if (IsActive(c.get())) sum += c->health;
    return sum;
}

bool Stage::IsLiveCastleHitObjects() const {
    for (const Ref<CastleHitObject>& c : castleHitObjects)
        if (IsActive(c.get())) return true;
    return false;
}

CastleHitObject* Stage::GetNearCastleHitObject(Vector3 pos) const {
    CastleHitObject* best = nullptr;
    // Targets this far away or farther are ignored; with equal distances the earlier one in the
    // list stays.
    float bestDistance = 99999.0f;
    for (const Ref<CastleHitObject>& c : castleHitObjects) {
        if (!IsActive(c.get())) continue;
        const float d = glm::distance(c->transform()->position(), pos);
        if (d < bestDistance) {
            bestDistance = d;
            best = c.get();
        }
    }
    return best;
}
