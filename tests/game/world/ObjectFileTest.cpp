/*
 * Turns JSON stage descriptions into live objects and checks both outcomes: a well-formed one
 * fills typed component fields, and a faulty one is refused with a message that says where. The
 * first test reads one sample stage and picks each root by its position in the file, comparing
 * written values, untouched defaults and resolved references. The second wraps one bad component
 * at a time in a minimal object list and inspects the ContentError. Both go through
 * ReadObjectFile, whose second argument is the name that has to turn up in the error.
 */
#include "WorldFixture.h"

#include "game/world/DropObject.h"
#include "game/world/ExplosiveObject.h"
#include "game/world/HPBox.h"
#include "game/world/MovePath.h"
#include "game/world/Task.h"

#include "engine/core/ContentError.h"
#include "engine/scene/SceneFile.h"

#include <gtest/gtest.h>

using namespace engine;
using worldtest::WorldFixture;

namespace {

class ObjectFileTest : public WorldFixture {};

// References go by id and may point forward: object 3 links its parachute to id 4, which is
// declared later as its own child. Ids 4 and 6 are children, so the roots are 1, 2, 3, 5, 7 and 8,
// and roots[3] is the Barrel with id 5.
const char* kStage = R"({ "objects": [
  { "id": 1, "name": "Waypoint A" },
  { "id": 2, "name": "Waypoint B" },
  { "id": 3, "name": "VIP", "components": [
      { "type": "MovePathAnimation", "t": [ { "ref": 1 }, { "ref": 2 } ], "stopDistance": 0.5,
        "animationName": "Dance" },
      { "type": "TaskType004", "gravity": -2, "parachute": { "ref": 4 } } ],
    "children": [ { "id": 4, "name": "canopy" } ] },
  { "id": 5, "name": "Barrel", "tag": "StaticObject", "components": [
      { "type": "ExplosiveObject", "health": 2, "damage": 30, "damageRadius": 5, "explosiveDelay": 1.5,
        "effectOffset": [0, 1, 0], "damageNPC": true, "dynamiteBlink": { "ref": 6 } } ],
    "children": [ { "id": 6, "name": "sphere", "components": [ { "type": "DynamiteBlink", "intervalTime": 0.1 } ] } ] },
  { "id": 7, "name": "Cargo", "components": [ { "type": "DropObject", "dropType": "FreefallExplosion", "radius": 3 } ] },
  { "id": 8, "name": "Castle", "components": [ { "type": "CastleHitObject", "flagpoleObj": { "ref": 1 }, "health": 5 } ] } ] })";

TEST_F(ObjectFileTest, ObjectsReadTheirFieldsAndReferencesFromAFile) {
    auto roots = ReadObjectFile(kStage, "Stage.scene.json");
    ASSERT_EQ(roots.size(), 6u);

    auto* path = roots[2]->GetComponent<MovePathAnimation>();
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->t.size(), 2u);
    EXPECT_EQ(path->t[1].get(), roots[1]->transform());
    EXPECT_EQ(path->animationName, "Dance");
    EXPECT_FLOAT_EQ(path->rotationSpeed, 1.0f) << "unwritten fields keep their defaults";
    auto* chute = roots[2]->GetComponent<TaskType004>();
    ASSERT_NE(chute, nullptr);
    EXPECT_FLOAT_EQ(chute->gravity, -2.0f);
    EXPECT_FLOAT_EQ(chute->speed, 1.0f);
    EXPECT_EQ(chute->parachute->name(), "canopy");
    EXPECT_EQ(roots[2]->GetComponent<Task>(), chute) << "the character finds its task as a Task";

    auto* barrel = roots[3]->GetComponent<ExplosiveObject>();
    ASSERT_NE(barrel, nullptr);
    EXPECT_EQ(barrel->health, 2);
    EXPECT_EQ(barrel->damage, 30);
    EXPECT_FLOAT_EQ(barrel->explosiveDelay, 1.5f);
    EXPECT_EQ(barrel->effectOffset, Vector3(0, 1, 0));
    EXPECT_TRUE(barrel->damageNPC);
    ASSERT_TRUE(barrel->dynamiteBlink);
    EXPECT_FLOAT_EQ(barrel->dynamiteBlink->intervalTime, 0.1f);

    auto* cargo = roots[4]->GetComponent<DropObject>();
    ASSERT_NE(cargo, nullptr);
    EXPECT_EQ(cargo->dropType, DropObject::DropType::FreefallExplosion);
    // Neither damage nor collisionCount is written for the Cargo, so 999 and 1 are the component's
    // own defaults.
    EXPECT_EQ(cargo->damage, 999);
    EXPECT_EQ(cargo->collisionCount, 1);

    auto* castle = roots[5]->GetComponent<CastleHitObject>();
    ASSERT_NE(castle, nullptr);
    EXPECT_EQ(castle->health, 5);
    EXPECT_FLOAT_EQ(castle->poleLengthMax, 4.8f);
}

TEST_F(ObjectFileTest, ABrokenFieldIsReportedWithItsPlace) {
    // The message must contain problem: the rejected value for the enum case, the field's name for
    // the others. The two loop cases differ, since MovePath is given a number, while
    // MovePathAnimation refuses the field even with a proper boolean. Id 42 belongs to no object
    // in the text.
    struct Case {
        const char* component;
        const char* problem;
    } cases[] = {
        {R"({ "type": "DropObject", "dropType": "Sideways" })", "Sideways"},
        {R"({ "type": "HPBox", "health": 2.5 })", "health"},
        {R"({ "type": "MovePath", "loop": 1 })", "loop"},
        {R"({ "type": "MovePathAnimation", "loop": false })", "loop"},
        {R"({ "type": "ExplosiveObject", "dynamiteBlink": { "ref": 42 } })", "dynamiteBlink"},
    };
    for (const Case& c : cases) {
        std::string text =
            std::string(R"({ "objects": [ { "name": "Broken", "components": [ )") + c.component + " ] } ] }";
        try {
            ReadObjectFile(text, "Broken.scene.json");
            // Reached only when nothing was thrown. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted " << c.component;
        } catch (const ContentError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("Broken.scene.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.problem), std::string::npos) << what;
        }
    }
}

}  // namespace
