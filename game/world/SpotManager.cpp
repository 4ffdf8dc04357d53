/*
 * Sorts the scene's tagged spot objects into one list per spot type and answers point queries from
 * those lists. Initialized builds them in enum order, so a type's number is its index into Spots;
 * until it has run, the queries find no list and give the zero vector. The three queries go
 * through ListOf, which folds "unknown type" and "no spots" into one null result, and they return
 * positions rather than the objects.
 */
#include "game/world/SpotManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"

using namespace engine;

namespace {
// An empty reference reads as the origin, so the queries can pass list entries without testing
// them.
Vector3 PositionOf(const Ref<GameObject>& g) { return g ? g->transform()->position() : Vector3{0, 0, 0}; }
}  // namespace

const char* SpotManager::SpotTypeName(SpotType type) {
    switch (type) {
        case SpotType::HidePoint: return "HidePoint";
        case SpotType::ParkourPoint: return "ParkourPoint";
        case SpotType::PatrolPoint: return "PatrolPoint";
        case SpotType::ExitPoint: return "ExitPoint";
        case SpotType::Max: break;
    }
    return "Max";
}

void SpotManager::Awake() { Instance = this; }

void SpotManager::Initialized() {
    // Appends rather than replaces, so run it once per instance. The enum values must stay gapless
    // from 0 up to Max, or the indices shift.
    for (int i = 0; i < static_cast<int>(SpotType::Max); ++i) {
        std::vector<Ref<GameObject>> list;
        for (GameObject* g : GameObject::FindGameObjectsWithTag(SpotTypeName(static_cast<SpotType>(i))))
            list.emplace_back(g);
        Spots.push_back(std::move(list));
    }
}

const std::vector<Ref<GameObject>>* SpotManager::ListOf(SpotType type) const {
    const int i = static_cast<int>(type);
    if (i < 0 || i >= static_cast<int>(Spots.size())) return nullptr;
    const auto& list = Spots[static_cast<size_t>(i)];
    // A non-null result has at least one entry. It points into Spots and holds only until Spots
    // changes.
    return list.empty() ? nullptr : &list;
}

// Drawn from 0 .. n - 2, so the last spot of a list is never chosen (one spot gives that spot).
int SpotManager::RandomIndex(size_t count) const { return Random::Range(0, static_cast<int>(count) - 1); }

Vector3 SpotManager::GetRandomPoint(SpotType type) const {
    const auto* list = ListOf(type);
    if (!list) return {0, 0, 0};
    return PositionOf((*list)[static_cast<size_t>(RandomIndex(list->size()))]);
}

Vector3 SpotManager::GetNearPoint(SpotType type, Vector3 pos) const {
    const auto* list = ListOf(type);
    if (!list) return {0, 0, 0};
    // Also the search limit: a spot 99999 units away or farther is not taken. Of equally near
    // spots the first listed wins.
    float best = 99999.0f;
    Vector3 result{0, 0, 0};
    for (const auto& spot : *list) {
        const Vector3 p = PositionOf(spot);
        const float d = Vec3::Distance(p, pos);
        if (d < best) {
            best = d;
            result = p;
        }
    }
    return result;
}

Vector3 SpotManager::GetRandomPointDeduplication(SpotType type, Vector3 pos) const {
    const auto* list = ListOf(type);
    if (!list) return {0, 0, 0};
    int avoid = -1;
    for (size_t i = 0; i < list->size(); ++i)
        if (Vec3::Distance(PositionOf((*list)[i]), pos) < 1.0f) {
            avoid = static_cast<int>(i);
            break;
        }
    if (avoid < 0) return PositionOf((*list)[static_cast<size_t>(RandomIndex(list->size()))]);
    // The cap ends the loop when the avoided index is all that can be drawn: a single spot draws 0
    // each time, and the zero vector is returned.
    for (int tries = 0; tries < 100; ++tries) {
        const int i = RandomIndex(list->size());
        if (i != avoid) return PositionOf((*list)[static_cast<size_t>(i)]);
    }
    return {0, 0, 0};
}
