#include "game/world/Drone.h"

#include "game/world/DropObject.h"
#include "game/world/Enemy.h"
#include "game/world/StageLinks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

using namespace engine;

namespace {

// One frame of the cruise, shared by both kinds: `at(i)` reads the i-th of `count` targets in
// place, `next` picks the index after a reached target.
template <class At, class Next>
void Cruise(StaticObject& self, int count, At at, int& index, bool& reached, Vector3& destination,
            const Vector3& offset, float speed, float rotationSpeed, Next next) {
    if (StageLinks::IsPaused() || StageLinks::IsDirectActorListSet() || count == 0) return;
    auto aimAt = [&](int i) {
        Enemy* e = i >= 0 && i < count ? at(i) : nullptr;
        // Dead enemies are followed too: they stay where they fell.
        if (e) destination = e->GetPosition() + offset;
    };
    if (destination == Vec3::Zero()) {
        aimAt(index);
        reached = false;
    }
    if (reached) {
        next(count);
        aimAt(index);
    }
    Transform* t = self.transform();
    Vector3 here = t->position();
    if (here == destination) return;
    Vector3 d{destination.x - here.x, 0, destination.z - here.z};
    if (Vec3::Magnitude(d) < 1.0f) {
        reached = true;
        return;
    }
    reached = false;
    float dt = Time::deltaTime();
    t->setRotation(Quat::RotateTowards(t->rotation(), Quat::LookRotation(d), rotationSpeed * dt));
    t->setPosition(t->position() + t->forward() * (speed * dt));
}

// Destroyed: effect, cargo, coins, gone.
bool Destroyed(StaticObject& self, DropObject* cargo, int gold) {
    if (self.health > 0) return false;
    StageLinks::PlayDeadEffect(self.transform());
    if (cargo) cargo->Drop();
    if (gold > 0) StageLinks::GetCoins(gold);
    self.gameObject()->SetActive(false);
    return true;
}

}  // namespace

void Drone::OnTriggerHit(const HitData*) {}

bool Drone::CalculateDamage(int damage) {
    health -= damage;
    return Destroyed(*this, dropObj.get(), gold);
}

void Drone::Update() {
    Cruise(*this, StageLinks::EnemyCount(), StageLinks::EnemyAt, index, reachedDestination, destination,
           offset, speed, rotationSpeed, [this](int count) { index = index + 1 >= count ? 0 : index + 1; });
}

void DroneEx::OnTriggerHit(const HitData*) {}

bool DroneEx::CalculateDamage(int damage) {
    health -= damage;
    return Destroyed(*this, dropObj.get(), 0);
}

void DroneEx::Update() {
    auto at = [this](int i) { return targets[static_cast<size_t>(i)].get(); };
    Cruise(*this, static_cast<int>(targets.size()), at, index, reachedDestination, destination, offset, speed,
           rotationSpeed, [this](int count) {
               // Back and forth: 0, 1, ..., n-1, n-2, ..., 0, 1, ...
               if (index >= count - 1) {
                   droneDir = 1;
                   index -= 1;
               } else if (index <= 0) {
                   droneDir = 0;
                   index += 1;
               } else {
                   index += droneDir == 1 ? -1 : 1;
               }
               // A single target would step to -1; it stays on its one target instead.
               if (index < 0) index = 0;
           });
}
