#include "game/presentation/DirectManager.h"

#include "engine/core/GameObject.h"
#include "game/stage/GameManager.h"

void DirectManager::Active(const std::vector<Actor*>&, engine::Camera*, const HitData& hit,
                           const std::function<void(const HitData&)>& onBulletHit) {
    if (onBulletHit) onBulletHit(hit);
}

void DirectManager::ActiveFailedDirect(engine::Camera*, Enemy*) {
    if (GameManager* gm = GameManager::Instance.get()) gm->CheckGameEndRule(GameManager::GameEndRuleType::EnemyGole);
}
