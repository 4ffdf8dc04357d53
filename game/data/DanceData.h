#pragma once
// A victory dance: the avatar's animator state to play. The finale plays the state named after
// the dance's asset name, so the two are authored the same.

#include "game/data/ItemData.h"

#include <string>

class DanceData : public ItemData {
public:
    const std::string& DanceAnimationName() const { return danceAnimationName; }
    void SetDanceAnimationName(std::string n) { danceAnimationName = std::move(n); }

    std::string_view Kind() const override { return "DanceData"; }
    bool ReadField(const std::string& field, const nlohmann::json& value, FieldReader& r) override;

private:
    std::string danceAnimationName;
};
