#pragma once
// GameControlShot: fires the weapon. It decides when a trigger event becomes a shot (trigger
// mode, bolt cycle, rate of fire), starts the shot's side effects (recoil, sound, muzzle flash,
// scope kick, bolt), casts the shot from the screen centre one frame later, keeps one record per
// actor, object and gas tank (the nearest), stops at the first solid mesh or box, and runs the
// damage pass with head-shot series and fever, the last-shot check and the reactions.

#include "engine/core/Component.h"
#include "engine/math/Ray.h"
#include "engine/routine/Routine.h"
#include "game/world/HitData.h"

#include <functional>
#include <vector>

namespace engine {
struct RaycastHit;
}
class Actor;
class GameRecoil;
class StaticObject;
class RollingBoltAction;

class GameControlShot : public engine::Behaviour {
public:
    enum ShotType { SHOT_BUTTON_PRESSED = 0, SHOT_BUTTON_UP = 1 };

    ShotType dShotType = SHOT_BUTTON_UP;
    std::vector<HitData> hitList;  // this shot's records, nearest first
    engine::Ray ray;
    RollingBoltAction* rollingBoltAction = nullptr;  // the controller's, fetched at Start
    GameRecoil* gameRecoil = nullptr;
    float currentShotDelay = 0.0f;
    int headShotCount = 0;

    // Accepted shots and hit tests so far (read by the dump and the tests).
    int shotCount = 0;
    int hitTestCount = 0;

    ShotType DShotType() const { return dShotType; }
    void SetDShotType(ShotType t) { dShotType = t; }

    void Start() override;
    void Update() override;

    void OnShotButtonPressed();
    void OnShotButtonUp();
    // Fires one shot unless the bolt is cycling or the rate of fire holds it; a fired shot runs
    // `callback` before returning.
    void OnShotButtonClick(const std::function<void()>& callback = {});

    void CalculateDamageUpdate();
    void CheckLastDirect();
    void OnBulletHit(const HitData& hit);

    // The hit test along `ray` (public so tests can cast without waiting a frame).
    void HitTest();
    // Its first half: the cast, nearest first, and the records; answers the blocker's index or -1.
    int CastAndRecord(std::vector<engine::RaycastHit>& hits);

private:
    bool CheckShotDelay();
    engine::Routine RunShot();
    void RocketCast();
    struct Owners {
        GasTankProp* prop;
        Actor* actor;
        StaticObject* obj;
    };
    int HitScan(const std::vector<engine::RaycastHit>& hits);
    bool AddHitData(const engine::RaycastHit& hit, const Owners& owners);
};
