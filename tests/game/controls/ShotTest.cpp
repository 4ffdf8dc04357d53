// The shot's hit test and its outcome on a small stage: which hits become records, where the
// bullet stops, head shots, fever and misses.

#include "engine/physics/BoxCollider.h"
#include "game/stage/StageFixture.h"
#include "game/world/HitData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace engine;
using stagetest::StageTest;

class ShotTest : public StageTest {
protected:
    // Characters and obstacles are added before this is called in most tests, so they are in place
    // when the stage starts; one added later gets a frame of its own before it is shot at.
    GameManager* Play() {
        GameManager* gm = AddController();
        frame();
        TouchToPlay();
        return gm;
    }
    // A solid box (a wall, or a gas tank with its prop) standing at z.
    GameObject* Box(const std::string& name, float z, bool gasTank = false) {
        GameObject* g = GameObject::Create(name);
        g->transform()->setPosition({0, 1, z});
        // Four units high around y = 1, the box covers -1 to 3. It therefore blocks level shots at
        // both body and head height.
        g->AddComponent<BoxCollider>()->setSize({4, 4, 0.5f});
        if (gasTank) g->AddComponent<GasTankProp>();
        return g;
    }
    // Fires along +z from z = 5. The height chooses the part that is hit: 0.2 meets the body and
    // 1.1 the head of a character standing at y = 0.
    void ShootLevel(GameManager* gm, float y, int damage) { Shoot(gm, {0, y, 5}, {0, 0, 1}, damage); }
};

TEST_F(ShotTest, ABulletPassesCharactersAndStopsAtTheFirstWallOrGasTank) {
    struct Case {
        const char* name;
        const char* obstacle;  // between the two enemies: none, a wall, a gas tank
        bool farHit;
        size_t records;
    };
    // A wall and a gas tank both stop the bullet, but only the tank leaves a record. That is why
    // the far enemy is spared in both cases while the record counts are 1 and 2.
    const Case cases[] = {
        {"two enemies in line", nullptr, true, 2},
        {"a wall between them", "wall", false, 1},
        {"a gas tank between them", "gas", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::instance().reset();
        SetUp();
        Enemy* nearE = AddCharacter("Near", {0, 0, 15}, 100);
        Enemy* farE = AddCharacter("Far", {0, 0, 25}, 100);
        GameObject* obstacle = c.obstacle ? Box(c.obstacle, 20, std::string(c.obstacle) == "gas") : nullptr;
        GameManager* gm = Play();
        ShootLevel(gm, 0.2f, 10);
        EXPECT_EQ(nearE->health, 90);
        EXPECT_EQ(farE->health, c.farHit ? 90 : 100);
        ASSERT_EQ(shooter->hitList.size(), c.records);
        if (obstacle && obstacle->GetComponent<GasTankProp>()) {
            EXPECT_TRUE(obstacle->GetComponent<GasTankProp>()->isHit) << "the recorded tank goes off";
            EXPECT_TRUE(shooter->hitList.back().gasTankScript);
            EXPECT_FALSE(shooter->hitList.back().actor);
        }
        // This counter goes up with a miss, as the innocent and sky shots show further down.
        EXPECT_EQ(gm->currentBerserkCount, 0) << "a shot that hits something is no miss";
    }
}

TEST_F(ShotTest, TwoCollidersOfOneEnemyGiveOneRecordTheNearer) {
    Enemy* e = AddCharacter("E", {0, 0, 20}, 100);
    GameManager* gm = Play();
    // Steeply down through the head sphere into the body capsule.
    const Vector3 dir = glm::normalize(Vector3{0, -3, 1});
    // The ray starts 10 units back along its own direction, so it passes exactly through the
    // head's height above z = 20. Falling 3 for every 1 forward, it is only a third of a unit
    // further on when it reaches body height.
    Shoot(gm, Vector3{0, 1.1f, 20} - dir * 10.0f, dir, 10);
    ASSERT_EQ(shooter->hitList.size(), 1u);
    EXPECT_TRUE(HitPart::IsHead(shooter->hitList[0].collider.get()));
    EXPECT_EQ(e->health, 80) << "one head shot: twice 10, not the head and the body";
}

TEST_F(ShotTest, AShotThatHitsOnlyAnInnocentOrTheDeadIsAMiss) {
    NPC* vip = AddCharacter<NPC>("Vip", {0, 0, 20}, 10);
    Enemy* dead = AddCharacter("Dead", {0, 0, 30}, 10);
    GameManager* gm = Play();
    // Set to zero directly once play has started, so the body still stands in the line of fire and
    // only its health marks it as dead.
    dead->health = 0;
    ShootLevel(gm, 0.2f, 10);
    EXPECT_EQ(vip->health, 10);
    EXPECT_TRUE(shooter->hitList.empty());
    EXPECT_EQ(gm->currentBerserkCount, 1);
    ShootLevel(gm, 50, 10);  // into the sky
    EXPECT_EQ(gm->currentBerserkCount, 2);
}

TEST_F(ShotTest, ThreeHeadShotsInARowStartFeverAndABodyShotBreaksTheSeries) {
    // Enough health to outlast the normal shots, but not fever. Four head shots at twice 1 and one
    // body shot take 9, leaving 99991, so the 99999 of the shot that starts fever kills.
    Enemy* a = AddCharacter("A", {0, 0, 20}, 100000);
    GameManager* gm = Play();
    auto head = [&] { ShootLevel(gm, 1.1f, 1); };
    auto body = [&] { ShootLevel(gm, 0.2f, 1); };

    head();
    head();
    body();
    EXPECT_EQ(shooter->headShotCount, 0);
    head();
    head();
    EXPECT_EQ(gm->FeverTime, 0.0f) << "the body shot broke the series";
    head();
    EXPECT_EQ(shooter->headShotCount, 0) << "the series starts again after fever";
    EXPECT_FLOAT_EQ(gm->FeverTime, 10.0f);
    // The total counts head shots over the whole stage: two, two and one. The body shot clears the
    // series but not this number.
    EXPECT_EQ(gm->GameResultHeadShotCount, 5);

    EXPECT_FALSE(a->IsLive()) << "the shot that starts fever already deals 99999";

    // Placed 3 units to the side, clear of the first enemy. 100000 less 99999 leaves exactly 1, so
    // the damage can be read from the remaining health.
    Enemy* b = AddCharacter("B", {3, 0, 20}, 100000);
    frame();
    Shoot(gm, {3, 0.2f, 5}, {0, 0, 1}, 1);
    EXPECT_EQ(b->health, 1) << "during fever a body shot deals 99999 too";
}

// The bullet passes through characters, so one shot makes two records here, and the series moves
// on by two at once.
TEST_F(ShotTest, OneShotThroughTwoHeadsCountsTwoHeadShots) {
    AddCharacter("A", {0, 0, 15}, 100);
    AddCharacter("B", {0, 0, 25}, 100);
    GameManager* gm = Play();
    ShootLevel(gm, 1.1f, 10);
    EXPECT_EQ(shooter->headShotCount, 2);
    EXPECT_EQ(gm->GameResultHeadShotCount, 2);
}

}  // namespace
