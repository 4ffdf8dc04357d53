/*
 * Reads damageRadius from JSON itself, refusing a negative radius, and passes every other field
 * name on to WeaponData.
 */
#include "game/data/RocketLauncherData.h"

#include "game/data/ItemDataFieldReader.h"

bool RocketLauncherData::ReadField(const std::string& field, const nlohmann::json& v, FieldReader& r) {
    if (field != "damageRadius") return WeaponData::ReadField(field, v, r);
    r.Read(v, damageRadius);
    if (damageRadius < 0) r.Fail(field, "must not be negative");
    return true;
}
