/*
 * Checks how the two drone kinds choose and reach their targets, and what happens when they are
 * shot down. The patrol tests skip the flying: they mark the destination as reached and call
 * Update by hand to see which index comes next. The flight tests run real frames of 0.1 s and look
 * at position and the reached flag. Drone takes its targets from the manager's enemy list, DroneEx
 * from its own.
 */
#include "WorldFixture.h"

#include "game/world/Drone.h"
#include "game/world/DropObject.h"
#include "game/world/Enemy.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;
using worldtest::Child;
using worldtest::WorldFixture;

namespace {

class DroneTest : public WorldFixture {
protected:
    // Lines the enemies up at x = 0, 10, 20 and so on, all at z = 20, so every index means a
    // different place. They are not entered in any list; the caller does that.
    std::vector<Enemy*> Enemies(int n) {
        std::vector<Enemy*> out;
        for (int i = 0; i < n; ++i) {
            Enemy* e = MakeActor<Enemy>("E" + std::to_string(i), false);
            e->transform()->setPosition({float(10 * i), 0, 20});
            out.push_back(e);
        }
        return out;
    }
};

// Marks the destination reached before each step and records the index the drone turns to.
template <class D>
std::vector<int> Patrol(D* drone, int steps) {
    // The starting index is recorded first, so the result has steps + 1 entries. That is why a
    // caller with an expected list passes its size minus one.
    std::vector<int> seen{drone->index};
    for (int i = 0; i < steps; ++i) {
        drone->reachedDestination = true;
        drone->Update();
        seen.push_back(drone->index);
    }
    return seen;
}

TEST_F(DroneTest, DroneExPatrolsBackAndForthAlongItsTargets) {
    struct Case {
        int targets;
        // Expected order including the start. The end targets are not repeated at the turn: three
        // targets give 0, 1, 2, 1, 0, not 0, 1, 2, 2, 1.
        std::vector<int> indices;
    } cases[] = {
        {2, {0, 1, 0, 1, 0, 1}},
        {3, {0, 1, 2, 1, 0, 1, 2}},
        {4, {0, 1, 2, 3, 2, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        auto* g = GameObject::Create("DroneEx");
        g->transform()->setPosition({0, 8, -50});
        auto* d = g->AddComponent<DroneEx>();
        for (Enemy* e : Enemies(c.targets)) d->targets.push_back(e);
        frame();
        // The frame above may already have moved the patrol on, so destination, index and flag are
        // put back to a known start.
        d->destination = {0, 0, 0};
        d->index = 0;
        d->reachedDestination = false;
        d->Update();  // the first destination
        EXPECT_EQ(Patrol(d, int(c.indices.size()) - 1), c.indices) << c.targets << " targets";
        g->SetActive(false);
    }
}

TEST_F(DroneTest, DroneCruisesThroughTheStageEnemiesAndWraps) {
    GameManager* gm = MakeGameManager();
    for (Enemy* e : Enemies(3)) gm->enemys.push_back(e);
    auto* g = GameObject::Create("Drone");
    g->transform()->setPosition({0, 8, -50});
    auto* d = g->AddComponent<Drone>();
    // Picks the first destination, so that the patrol below starts from index 0. After the last of
    // three enemies the index wraps to 0 instead of turning back.
    d->Update();
    EXPECT_EQ(Patrol(d, 4), (std::vector<int>{0, 1, 2, 0, 1}));
}

TEST_F(DroneTest, DroneFliesLevelToItsTargetAndMarksItReached) {
    GameManager* gm = MakeGameManager();
    Enemy* target = Enemies(1)[0];
    target->transform()->setPosition({0, 0, 20});
    gm->enemys.push_back(target);
    auto* g = GameObject::Create("Drone");
    g->transform()->setPosition({0, 8, 0});
    auto* d = g->AddComponent<Drone>();
    d->speed = 5;
    d->rotationSpeed = 360;
    d->offset = {2, 30, 0};  // only the horizontal part counts
    // The goal is {2, 8, 20}, about 20 units away. At 5 units per second two seconds cover at most
    // 10, so the drone cannot be there yet; the 30 further frames raise that to 25.
    frames(20, 0.1);
    Vector3 p = g->transform()->position();
    EXPECT_FLOAT_EQ(p.y, 8) << "it keeps its own height";
    EXPECT_FALSE(d->reachedDestination);
    frames(30, 0.1);
    p = g->transform()->position();
    // Allows an arrival distance of 1 plus one frame's travel of 0.5, and compares with height
    // left out because the drone never descends to the target.
    EXPECT_LT(Vec3::Distance({p.x, 0, p.z}, {2, 0, 20}), 1.0f + 5 * 0.1f);
    EXPECT_TRUE(d->reachedDestination);

    // Paused, it holds still.
    gm->isPaused = true;
    // A far destination not yet reached would set the drone moving at once, so standing still can
    // only come from the pause.
    d->destination = {40, 0, 40};
    d->reachedDestination = false;
    Vector3 before = g->transform()->position();
    frames(5, 0.1);
    EXPECT_EQ(g->transform()->position(), before);
}

TEST_F(DroneTest, ADroneWithNoEnemiesStaysPut) {
    MakeGameManager();
    auto* g = GameObject::Create("Drone");
    g->transform()->setPosition({1, 2, 3});
    auto* d = g->AddComponent<Drone>();
    d->speed = 5;
    frames(5, 0.1);
    EXPECT_EQ(g->transform()->position(), Vector3(1, 2, 3));
    // With no enemy to choose, the destination keeps its initial zero. The drone must not take
    // that for a place to fly to.
    EXPECT_EQ(d->destination, Vector3(0, 0, 0));
}

TEST_F(DroneTest, ShotDownTheDroneDropsItsCargoAndGoes) {
    struct Case {
        // The three cases leave health above zero, exactly at zero and below it; the last two both
        // count as destroyed.
        int health, damage;
        bool destroyed;
    } cases[] = {{3, 1, false}, {3, 3, true}, {3, 10, true}};
    for (const Case& c : cases) {
        auto* g = GameObject::Create("Drone");
        auto* d = g->AddComponent<Drone>();
        d->health = c.health;
        auto* cargo = Child(g, "Cargo")->AddComponent<DropObject>();
        cargo->dropType = DropObject::DropType::Freefall;
        d->dropObj = cargo;
        EXPECT_EQ(d->CalculateDamage(c.damage), c.destroyed);
        EXPECT_EQ(g->activeSelf(), !c.destroyed);
        EXPECT_EQ(cargo->freefall, c.destroyed);
        // The cargo has to leave the drone before the drone goes inactive, or it would be hidden
        // along with its parent. The next check requires exactly that for a destroyed drone and
        // passes trivially for a surviving one.
        EXPECT_EQ(cargo->transform()->parent() == nullptr, c.destroyed) << "the cargo falls on its own";
        EXPECT_TRUE(cargo->gameObject()->activeInHierarchy() || !c.destroyed);
    }
}

// dropObj is left unset, so destruction must not depend on having something to drop.
TEST_F(DroneTest, DroneExWithoutCargoIsDestroyedAllTheSame) {
    auto* g = GameObject::Create("DroneEx");
    auto* d = g->AddComponent<DroneEx>();
    d->health = 2;
    EXPECT_TRUE(d->CalculateDamage(2));
    EXPECT_FALSE(g->activeSelf());
}

}  // namespace
