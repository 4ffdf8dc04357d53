/*
 * Checks that scene and prefab files load into the right objects and that faulty ones are refused
 * with a precise message. Good files go through the scene manager, and the test then finds the
 * objects by name and compares fields and references. Faulty texts go straight to the reader,
 * under an invented file name that the message has to repeat. The expected values of the good
 * files live in the test data, so the two have to change together.
 */
#include "Fixtures.h"

#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"

namespace engine::test {
namespace {

using SceneFileTest = SceneTest;

TEST_F(SceneFileTest, EveryFieldKindLoadsAndReferencesResolve) {
    SceneManager::instance().LoadSceneNow("Everything");
    GameObject* holder = GameObject::Find("Holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->tag(), "Player");
    EXPECT_EQ(holder->transform()->position(), Vector3(1, 2, 3));
    EXPECT_EQ(holder->transform()->localScale(), Vector3(2, 2, 2));
    auto* e = holder->GetComponent<Everything>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->count, 7);
    EXPECT_FLOAT_EQ(e->speed, 2.5f);
    EXPECT_TRUE(e->flag);
    EXPECT_EQ(e->label, "hi");
    EXPECT_EQ(e->mood, Mood::Angry);
    EXPECT_EQ(e->offset, Vector3(1, 0, -1));
    // The file's rotation goes through a quaternion and back to angles, so it is compared with a
    // tolerance.
    EXPECT_NEAR(Quat::EulerAngles(e->turn).y, 180.0f, 1e-3f);
    // The colour's alpha comes from a byte: 128 of 255, a little over one half.
    EXPECT_NEAR(e->tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(e->curve.Evaluate(1.0f), 2.0f);
    EXPECT_EQ(e->numbers, (std::vector<int>{3, 1, 2}));
    EXPECT_FLOAT_EQ(e->weights.at("a"), 0.5f);
    // The hook ran exactly once for the whole component, not once per field or reference.
    EXPECT_EQ(e->loaded, 1);

    GameObject* zombie = GameObject::Find("Zombie 1");
    ASSERT_NE(zombie, nullptr);
    EXPECT_EQ(e->other.get(), zombie);
    EXPECT_EQ(e->target.get(), zombie->GetComponent<Target>());
    GameObject* muzzle = holder->transform()->Find("Muzzle")->gameObject();
    EXPECT_FALSE(muzzle->activeSelf());
    EXPECT_EQ(e->point.get(), muzzle->transform());
    ASSERT_EQ(e->route.size(), 2u);
    EXPECT_EQ(e->route[1].get(), zombie->transform());
    ASSERT_TRUE(e->prefab);
    // A prefab field points at the shared template itself; no instance is made for it.
    EXPECT_TRUE(e->prefab->isTemplate());
    EXPECT_EQ(e->prefab->name(), "Target");
}

TEST_F(SceneFileTest, PrefabInstancesTakeOverridesAndKeepTheirOwnReferences) {
    SceneManager::instance().LoadSceneNow("Everything");
    GameObject* zombie = GameObject::Find("Zombie 1");
    auto* t = zombie->GetComponent<Target>();
    // The scene overrides the template's 30 with 99. The template is checked at the end, since
    // writing the override through to it would change later instances.
    EXPECT_EQ(t->health, 99);
    EXPECT_EQ(t->awakes, 1);
    EXPECT_EQ(zombie->tag(), "Actor");
    EXPECT_EQ(zombie->transform()->position(), Vector3(4, 0, 22));
    auto* e = zombie->GetComponent<Everything>();
    EXPECT_EQ(e->count, 5);
    EXPECT_EQ(e->target.get(), t) << "a prefab's reference to itself points at the instance";
    EXPECT_EQ(e->point.get(), zombie->transform()->Find("head"));
    EXPECT_EQ(Prefabs::Get("test/target")->GetComponent<Target>()->health, 30) << "the template is unchanged";
}

TEST_F(SceneFileTest, NestedPrefabsBuildWholeTrees) {
    GameObject* squad = Prefabs::Get("test/squad");
    ASSERT_EQ(squad->transform()->childCount(), 2);
    Transform* follower = squad->transform()->Find("Follower");
    ASSERT_NE(follower, nullptr);
    // The follower is a prefab placed inside another, and its offset comes from the outer one.
    EXPECT_EQ(follower->localPosition(), Vector3(2, 0, 0));
    auto* e = follower->gameObject()->GetComponent<Everything>();
    // The nested prefab's reference to its own head must lead into this tree, not to the template
    // it was built from.
    EXPECT_EQ(e->point.get(), follower->Find("head"));
}

struct BadCase {
    const char* name;
    const char* text;
    const char* fragment;  // what the one-line message must say
};

TEST_F(SceneFileTest, BrokenFilesAreRefusedWithTheFileThePathAndTheField) {
    // The place in a message is built up in steps: object names joined by slashes, then the
    // component, then a dot and the field, as in "A/B / X" or "A / Target.health". Numbers are not
    // converted: 1.5 for an int is refused, not cut to 1. A reference fails in two ways, either no
    // object has the id, or the object lacks the component the field wants.
    const BadCase cases[] = {
        {"syntax", "{\"objects\": [ {\"name\": \"A\",, } ]}", "bad.scene.json: line 1, column"},
        {"not objects", "{\"things\": []}", "expected {\"objects\""},
        {"unknown key", R"({"objects": [{"name": "A", "colour": 1}]})", "A: unknown key \"colour\""},
        {"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "A / Nope: unknown component type"},
        {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Target", "hp": 1}]}]})",
         "A / Target.hp: unknown field"},
        {"wrong type",
         R"({"objects": [{"name": "A", "components": [{"type": "Target", "health": "lots"}]}]})",
         "A / Target.health: expected int, got string"},
        {"float for int",
         R"({"objects": [{"name": "A", "components": [{"type": "Target", "health": 1.5}]}]})",
         "Target.health: expected int"},
        {"bad enum", R"({"objects": [{"name": "A", "components": [{"type": "Everything", "mood": "Sad"}]}]})",
         "Everything.mood: unknown value \"Sad\" (expected one of: Calm, Angry)"},
        {"short vector",
         R"({"objects": [{"name": "A", "components": [{"type": "Everything", "offset": [1, 2]}]}]})",
         "Everything.offset: expected Vector3 as an array of 3 numbers"},
        {"dangling",
         R"({"objects": [{"name": "A", "components": [{"type": "Everything", "other": {"ref": 9}}]}]})",
         "A / Everything.other: dangling reference: no object with id 9"},
        {"ref of wrong type",
         R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Everything", "target": {"ref": 1}}]}]})",
         "Everything.target: object 1 (A) has no Target"},
        {"child path",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "X"}]}]}]})",
         "A/B / X: unknown component type"},
        {"duplicate id", R"({"objects": [{"id": 1, "name": "A"}, {"id": 1, "name": "B"}]})",
         "id 1 is used twice"},
        {"missing prefab", R"({"objects": [{"prefab": "test/none"}]})",
         "prefabs/test/none.prefab.json: no such resource"},
        {"escaping prefab", R"({"objects": [{"prefab": "../secret"}]})", "refused resource name"},
        {"self-including prefab", R"({"objects": [{"prefab": "test/loop"}]})", "the prefab contains itself"},
        {"bad override", R"({"objects": [{"prefab": "test/target", "override": {"Target": {"hp": 1}}}]})",
         "Target / Target.hp: unknown field"},
        {"transform key", R"({"objects": [{"name": "A", "transform": {"rotation": [0, 0, 0]}}]})",
         "A / transform.rotation: unknown transform key"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // The texts are not files on disk; the second argument is just the name the message
            // must carry.
            ReadObjectFile(c.text, "bad.scene.json");
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

// Input a hostile user could hand over: each is refused naming the file, with a message that
// quotes at most a short piece of what was wrong (prefab files go through the same reader).
TEST_F(SceneFileTest, HostileFilesAreRefusedBrieflyNamingTheFileAndThePlace) {
    // The opening text takes 12 columns and its brace is level 1, so the 256th bracket is level
    // 257, at column 12 + 256 = 268. That is the place the message must give.
    const std::string deep = "{\"objects\": " + std::string(20000, '[') + std::string(20000, ']') + "}";
    // 2^20 = 1048576 bytes, the size the message states in place of the full text.
    const std::string huge(1 << 20, 'x');
    struct Hostile {
        const char* name;
        std::string text;
        const char* fragment;
    };
    // The wide ids are chosen so that cutting them to 32 bits would give 1: 4294967297 is 2^32 +
    // 1, and -4294967295 is 1 - 2^32. The reference would then quietly find the object with id 1.
    // The NUL text needs its length of 30 spelled out, since a plain C string would end at the
    // NUL; 15 characters come before it, so it is column 16.
    const Hostile cases[] = {
        {"20,000 levels", deep, "bad.scene.json: line 1, column 268: nested deeper than 256 levels"},
        {"number overflow", "{\"objects\": [{\"name\": \"A\",\n \"layer\": 1e400}]}",
         "bad.scene.json: line 2, column 11: number \"1e400\" is out of range"},
        {"id wider than 32 bits", R"({"objects": [{"id": 4294967297, "name": "A"}]})",
         "A: integer id 4294967297 does not fit in 32 bits"},
        {"reference wider than 32 bits",
         R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Everything", "other": {"ref": -4294967295}}]}]})",
         "object id -4294967295 does not fit in 32 bits"},
        {"huge wrong-typed value",
         R"({"objects": [{"name": "A", "components": [{"type": "Target", "health": ")" + huge + R"("}]}]})",
         "A / Target.health: expected int, got string \"xxxx"},
        {"huge unknown key", R"({"objects": [{"name": "A", ")" + huge + R"(": 1}]})", "(1048576 bytes)"},
        {"NUL then more", std::string("{\"objects\": []}\0{\"objects\": 5}", 30),
         "line 1, column 16: holds a NUL byte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ReadObjectFile(c.text, "bad.scene.json");
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            const std::string what = e.what();
            // The printed message is cut as well, so a failure does not flood the log with a
            // megabyte of text.
            EXPECT_NE(what.find(c.fragment), std::string::npos) << what.substr(0, 2000);
            // The bound holds for the megabyte inputs too, so a message cannot quote its input
            // whole.
            EXPECT_LT(what.size(), 400u) << what.substr(0, 2000);
        }
    }
}

// The load has to fail before the old scene is taken down; otherwise a wrong name would leave an
// empty world.
TEST_F(SceneFileTest, AnUnknownSceneLeavesTheLoadedOneInPlace) {
    SceneManager::instance().LoadSceneNow("Everything");
    EXPECT_THROW(SceneManager::instance().LoadSceneNow("Nowhere"), ContentError);
    EXPECT_NE(GameObject::Find("Holder"), nullptr);
}

}  // namespace
}  // namespace engine::test
