/*
 * Fills a weapon's members from authored JSON, one named field per call, and derives the time
 * between shots. ReadField matches the name, lets the FieldReader convert the value into the
 * member, and reports out-of-range values through Fail. Names it does not know go on to ItemData.
 * OnEnable works from the rateOfFire stored by then, so it has to run after the fields are read.
 */
#include "game/data/WeaponData.h"

#include "game/data/ItemDataFieldReader.h"

// A rate of 600 gives 60 / 600 = 0.1 s. With a rate of 0 or less shotDelay keeps its earlier
// value, 1 s by default. ReadField does not refresh shotDelay when rateOfFire changes.
void WeaponData::OnEnable() {
    // A rate of 0 is refused when read, so this never divides by zero for authored records.
    if (rateOfFire > 0) shotDelay = 60.0f / static_cast<float>(rateOfFire);
}

bool WeaponData::ReadField(const std::string& field, const nlohmann::json& v, FieldReader& r) {
    // Names are compared exactly, so authored data must use these spellings, "shotColdDealy" and
    // "bulletRedius" included.
    if (field == "targetScale")
        r.Read(v, targetScale);
    else if (field == "shotInDelay")
        r.Read(v, shotInDelay);
    else if (field == "shotOutDelay")
        r.Read(v, shotOutDelay);
    else if (field == "shotOutTolerance")
        r.Read(v, shotOutTolerance);
    else if (field == "shotColdDealy")
        r.Read(v, shotColdDealy);
    else if (field == "reloadDelay")
        r.Read(v, reloadDelay);
    else if (field == "bulletRedius")
        r.Read(v, bulletRedius);
    else if (field == "bulletProjectile")
        r.Read(v, bulletProjectile);
    else if (field == "feverProjectile")
        r.Read(v, feverProjectile);
    else if (field == "bulletPerMagazine") {
        r.Read(v, bulletPerMagazine);
        // The check looks at the member after Read, so the value is already stored when Fail is
        // called.
        if (bulletPerMagazine < 1) r.Fail(field, "must hold at least one round");
    } else if (field == "prefab")
        r.Read(v, prefab);
    else if (field == "sound")
        r.Read(v, sound);
    else if (field == "damage")
        r.Read(v, damage);
    else if (field == "isBoltAction")
        r.Read(v, isBoltAction);
    else if (field == "boltAngle")
        r.Read(v, boltAngle);
    else if (field == "boltDelay")
        r.Read(v, boltDelay);
    else if (field == "rateOfFire") {
        r.Read(v, rateOfFire);
        if (rateOfFire <= 0) r.Fail(field, "must be more than 0 shots per minute");
    } else if (field == "scopeIndex") {
        r.Read(v, scopeIndex);
        if (scopeIndex < 0) r.Fail(field, "must be 0 or more: it picks one of the scope overlays");
    } else if (field == "scopeScale")
        r.Read(v, scopeScale);
    else if (field == "zoomFovList") {
        r.Read(v, zoomFovList);
        if (zoomFovList.empty()) r.Fail(field, "needs at least one zoom step");
        for (std::size_t i = 0; i < zoomFovList.size(); ++i) {
            const engine::Vector2 step = zoomFovList[i];
            // Written as a negated range so that NaN, which fails every comparison, is refused
            // too. A step of (20, 1) passes; x = 0 or x = 180 does not.
            if (!(step.x > 0.0f && step.x < 180.0f))
                r.Fail(field,
                       "step " + std::to_string(i) + ": the field of view must be between 0 and 180 degrees");
            if (!(step.y >= 0.0f))
                r.Fail(field, "step " + std::to_string(i) + ": the recoil scale must be 0 or more");
        }
    } else if (field == "zoomingDuration")
        r.Read(v, zoomingDuration);
    else if (field == "yawDirection")
        r.Read(v, yawDirection);
    else if (field == "yawRange")
        r.Read(v, yawRange);
    else if (field == "pitchRange")
        r.Read(v, pitchRange);
    else if (field == "timeRange")
        r.Read(v, timeRange);
    else if (field == "returnSpeed")
        r.Read(v, returnSpeed);
    else if (field == "returnCurve")
        r.Read(v, returnCurve);
    else if (field == "scopeRecoil")
        r.Read(v, scopeRecoil);
    else if (field == "hitPositionReactionRadius")
        r.Read(v, hitPositionReactionRadius);
    else
        return ItemData::ReadField(field, v, r);
    // True means the name was recognised, even if its value was reported through Fail.
    return true;
}
