#pragma once
// Collects the stage's tagged hide, parkour, patrol and exit points and answers random or
// nearest-point queries. Nothing in the current stages asks it; it is kept for authored scenes.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

#include <vector>

namespace engine {
class GameObject;
}

class SpotManager : public engine::Behaviour {
public:
    // The name of each value is also the tag of its spot objects.
    enum class SpotType { HidePoint = 0, ParkourPoint = 1, PatrolPoint = 2, ExitPoint = 3, Max = 4 };

    inline static engine::Ref<SpotManager> Instance;  // the last created manager

    std::vector<std::vector<engine::Ref<engine::GameObject>>> Spots;

    void Awake() override;

    void Initialized();
    // An unknown type, or a type without spots, gives the zero vector.
    engine::Vector3 GetRandomPoint(SpotType type) const;
    engine::Vector3 GetNearPoint(SpotType type, engine::Vector3 pos) const;
    engine::Vector3 GetRandomPointDeduplication(SpotType type, engine::Vector3 pos) const;

    static const char* SpotTypeName(SpotType type);

private:
    const std::vector<engine::Ref<engine::GameObject>>* ListOf(SpotType type) const;
    int RandomIndex(size_t count) const;
};
