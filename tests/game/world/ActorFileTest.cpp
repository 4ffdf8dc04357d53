/*
 * Feeds short scene texts to ReadObjectFile and looks at the actor components that come out. The
 * first test covers plain values, references between objects and defaults for fields left out, the
 * second the spelling of each enemy kind, and the third the ContentError thrown for a bad field.
 * No actor is stepped through a frame here, so the values are seen just as the reader left them.
 */
#include "WorldFixture.h"

#include "game/world/Enemy.h"
#include "game/world/FlyEnemy.h"

#include "engine/core/ContentError.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneFile.h"

#include <gtest/gtest.h>

using namespace engine;
using worldtest::WorldFixture;

namespace {

class ActorFileTest : public WorldFixture {};

// The Dragon refers to id 1, which comes before it, and to id 3, its own child, which comes after
// the component that names it. References must therefore work in both directions of the text.
const char* kDragon = R"({ "objects": [
  { "id": 1, "name": "Route", "children": [
      { "name": "p0" }, { "name": "p1" }, { "name": "p2" }, { "name": "p3" } ] },
  { "id": 2, "name": "Dragon", "tag": "Actor",
    "components": [ { "type": "FlyEnemy", "health": 3, "speed": 0.25, "hudOffset": [0, 2, 0],
                      "spawnDelay": 1.5, "ImmediatelyStart": true, "enemyType": "Dragon", "point": 4,
                      "routes": [ { "ref": 1 } ], "rigidbodys": [ { "ref": 3 } ] } ],
    "children": [ { "id": 3, "name": "body", "components": [ { "type": "Rigidbody", "isKinematic": true } ] } ] } ] })";

TEST_F(ActorFileTest, AFlyerReadsItsFieldsAndReferencesFromAFile) {
    auto roots = ReadObjectFile(kDragon, "Dragon.scene.json");
    // Only top-level objects are returned, in file order: the Route first, then the Dragon. The
    // children do not count.
    ASSERT_EQ(roots.size(), 2u);
    auto* fly = roots[1]->GetComponent<FlyEnemy>();
    ASSERT_NE(fly, nullptr);
    EXPECT_EQ(fly->health, 3);
    EXPECT_FLOAT_EQ(fly->speed, 0.25f);
    EXPECT_EQ(fly->hudOffset, Vector3(0, 2, 0));
    EXPECT_FLOAT_EQ(fly->spawnDelay, 1.5f);
    EXPECT_TRUE(fly->ImmediatelyStart);
    EXPECT_EQ(fly->enemyType, Enemy::EnemyType::Dragon);
    EXPECT_EQ(fly->point, 4);
    ASSERT_EQ(fly->routes.size(), 1u);
    // The same "ref" form yields what the field holds: a Transform for routes, a Rigidbody for
    // rigidbodys.
    EXPECT_EQ(fly->routes[0].get(), roots[0]->transform());
    ASSERT_EQ(fly->rigidbodys.size(), 1u);
    EXPECT_EQ(fly->rigidbodys[0]->gameObject()->name(), "body");
    EXPECT_EQ(fly->attackDelay, 1.0f) << "unwritten fields keep their defaults";
    EXPECT_EQ(fly->attackDamage, 1);
}

TEST_F(ActorFileTest, EveryEnemyKindHasItsName) {
    const char* names[] = {"None",     "Zombie_Green", "Zombie_Red", "Bandit_Red", "Bandit_Black",
                           "Skeleton", "Goblin",       "Punk",       "Ninja",      "Dragon"};
    // The enum starts at -1 with None, so a kind's name sits one place further on: Zombie_Green is
    // 0 and names[1], Dragon is 8 and names[9].
    for (int i = -1; i <= 8; ++i) {
        std::string text =
            std::string(
                R"({ "objects": [ { "name": "E", "components": [ { "type": "Enemy", "enemyType": ")") +
            names[i + 1] + R"(" } ] } ] })";
        auto roots = ReadObjectFile(text, "Kinds.scene.json");
        EXPECT_EQ(static_cast<int>(roots[0]->GetComponent<Enemy>()->enemyType), i) << names[i + 1];
    }
}

TEST_F(ActorFileTest, ABrokenFieldIsReportedWithItsPlace) {
    struct Case {
        const char* component;
        const char* problem;
    } cases[] = {
        {R"({ "type": "Enemy", "enemyType": "Zombie_Blue" })", "Zombie_Blue"},
        {R"({ "type": "Enemy", "health": "lots" })", "health"},
        {R"({ "type": "FlyEnemy", "routes": [ { "ref": 99 } ] })", "routes"},
        {R"({ "type": "Actor", "healthh": 3 })", "healthh"},
    };
    for (const Case& c : cases) {
        std::string text =
            std::string(R"({ "objects": [ { "name": "Broken", "components": [ )") + c.component + " ] } ] }";
        try {
            ReadObjectFile(text, "Broken.scene.json");
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and fails the test through the framework.
            ADD_FAILURE() << "accepted " << c.component;
        } catch (const ContentError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("Broken.scene.json"), std::string::npos) << what;
            EXPECT_NE(what.find("Broken"), std::string::npos) << what;
            EXPECT_NE(what.find(c.problem), std::string::npos) << what;
        }
    }
}

}  // namespace
