#include "game/data/MinigunData.h"

#include "game/data/ItemDataFieldReader.h"

bool MinigunData::ReadField(const std::string& field, const nlohmann::json& v, FieldReader& r) {
    if (field != "positionFPS") return WeaponData::ReadField(field, v, r);
    r.Read(v, positionFPS);
    return true;
}
