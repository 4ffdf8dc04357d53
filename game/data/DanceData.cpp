/*
 * Reads the one field a dance adds and leaves every other name to ItemData's reader.
 */
#include "game/data/DanceData.h"

#include "game/data/ItemDataFieldReader.h"

bool DanceData::ReadField(const std::string& field, const nlohmann::json& v, FieldReader& r) {
    if (field != "danceAnimationName") return ItemData::ReadField(field, v, r);
    r.Read(v, danceAnimationName);
    return true;
}
