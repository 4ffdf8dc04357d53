#pragma once
#include "game/data/WeaponData.h"

// A kind of weapon with no fields of its own; the kind itself is what other code checks.
class PistolData : public WeaponData {
public:
    std::string_view Kind() const override { return "PistolData"; }
};
