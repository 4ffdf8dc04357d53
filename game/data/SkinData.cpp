/*
 * Fills a skin's three own fields from JSON by name and hands every other name to ItemData, whose
 * answer is returned.
 */
#include "game/data/SkinData.h"

#include "game/data/ItemDataFieldReader.h"

bool SkinData::ReadField(const std::string& field, const nlohmann::json& v, FieldReader& r) {
    if (field == "skinColor")
        r.Read(v, skinColor);
    else if (field == "skinMesh")
        r.Read(v, skinMesh);
    else if (field == "materials")
        r.Read(v, materials);
    else
        return ItemData::ReadField(field, v, r);
    return true;
}
