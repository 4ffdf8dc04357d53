/*
 * Gives the scene tests a small and a wide component type, registers both, and supplies a fixture
 * that points resources at the test data. Files name the components and fields by the strings
 * given at registration, so a field left out there cannot be loaded by name. Each test starts and
 * ends with no cached templates, which keeps a change to one from reaching the next test.
 */
#pragma once
// Component types with one field of every supported kind, registered for the scene tests.

#include "engine/core/Resources.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Registration.h"
#include "support/WorldTest.h"

#include <map>
#include <string>
#include <vector>

namespace engine::test {

enum class Mood { Calm, Angry };

// The awakes counter is not registered, so a file cannot set it and it shows just the Awake calls.
class Target : public Behaviour {
public:
    int health = 10;
    int awakes = 0;
    void Awake() override { ++awakes; }
};

class Everything : public Behaviour {
public:
    int count = 0;
    float speed = 1.5f;
    bool flag = false;
    std::string label;
    Mood mood = Mood::Calm;
    Vector3 offset{0, 0, 0};
    Quaternion turn = Quat::Identity();
    Color tint = Color::white();
    AnimationCurve curve;
    std::vector<int> numbers;
    std::map<std::string, float> weights;
    Ref<GameObject> other;
    Ref<Transform> point;
    Ref<Target> target;
    std::vector<Ref<Transform>> route;
    Ref<GameObject> prefab;
    // Also unregistered: it counts the calls of the after-load hook.
    int loaded = 0;
    void AfterLoad() { ++loaded; }
};

// Enum names are set along with the types that use them, so mood can be read by name. SetUp calls
// this before each test, so registering the same types again has to be harmless.
inline void RegisterFixtureTypes() {
    RegisterEngineTypes();
    EnumNames<Mood>::set({{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
    Reflect<Target, Behaviour>("Target").field("health", &Target::health);
    Reflect<Everything, Behaviour>("Everything")
        .field("count", &Everything::count)
        .field("speed", &Everything::speed)
        .field("flag", &Everything::flag)
        .field("label", &Everything::label)
        .field("mood", &Everything::mood)
        .field("offset", &Everything::offset)
        .field("turn", &Everything::turn)
        .field("tint", &Everything::tint)
        .field("curve", &Everything::curve)
        .field("numbers", &Everything::numbers)
        .field("weights", &Everything::weights)
        .field("other", &Everything::other)
        .field("point", &Everything::point)
        .field("target", &Everything::target)
        .field("route", &Everything::route)
        .field("prefab", &Everything::prefab)
        .afterLoad(&Everything::AfterLoad);
}

class SceneTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Resources::setRoot(SNIPER_TEST_DATA_DIR "/assets");
        Prefabs::Clear();
        RegisterFixtureTypes();
    }
    // The world comes down first, while the templates its objects may refer to still exist.
    void TearDown() override {
        WorldTest::TearDown();
        Prefabs::Clear();
    }
};

}  // namespace engine::test
