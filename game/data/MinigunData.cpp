/*
 * Fills the two first-person fields from JSON by name and hands every other field to the base
 * reader.
 */
#include "game/data/MinigunData.h"

#include "game/data/ItemDataFieldReader.h"

bool MinigunData::ReadField(const std::string& field, const nlohmann::json& v, FieldReader& r) {
    if (field == "positionFPS")
        r.Read(v, positionFPS);
    else if (field == "prefabFPS")
        r.Read(v, prefabFPS);
    else
        return WeaponData::ReadField(field, v, r);
    return true;
}
