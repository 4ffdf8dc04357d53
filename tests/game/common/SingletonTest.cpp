/*
 * Exercises the lookup behind Singleton: Instance() returns a component that already exists or
 * makes one on an object carrying the type's full name, then hands out the same one until it is
 * destroyed or the game quits. The state behind it is kept per type and outlives a world reset, so
 * the fixture clears it by hand before and after each test. Tests that search for the created
 * object by name depend on the fixture having renamed Manager's type record first.
 */
#include "game/common/Singleton.h"

#include "support/WorldTest.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::Ref;
using engine::World;

class Manager : public Singleton<Manager> {};
class OtherManager : public Singleton<OtherManager> {};

// Looks itself up while it is being created.
class SelfLookup : public Singleton<SelfLookup> {
public:
    SelfLookup* seenInAwake = nullptr;
    void Awake() override {
        // An override replaces the base Awake, so it has to be called by hand. It runs before the
        // lookup, which therefore happens after the base has done its part but before the creating
        // Instance() call has returned.
        Singleton<SelfLookup>::Awake();
        seenInAwake = Instance();
    }
};

// The short name goes into the duplicate error, the full one names the created object; give
// them different values so a mix-up shows.
const char* const kFullName = "Sniper.Test.Manager";

class SingletonTest : public engine::test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The cast is needed because the record is changed in place here. TearDown does not rename
        // it back; the next SetUp simply writes the same two names again.
        auto& type = const_cast<engine::TypeInfo&>(engine::TypeOf<Manager>());
        engine::TypeRegistry::instance().rename(type, "Manager", kFullName);
        // Each type has its own state, so each is reset by name. A singleton type added to these
        // tests needs a line here and in TearDown, or a closing flag left by a quit test would
        // make its Instance() return null later.
        Manager::ResetForTests();
        OtherManager::ResetForTests();
        SelfLookup::ResetForTests();
    }
    void TearDown() override {
        WorldTest::TearDown();
        Manager::ResetForTests();
        OtherManager::ResetForTests();
        SelfLookup::ResetForTests();
    }
};

TEST_F(SingletonTest, AnExistingComponentIsReturnedAndNothingIsCreated) {
    GameObject* holder = GameObject::Create("Managers");
    Manager* existing = holder->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), existing);
    EXPECT_EQ(GameObject::Find(kFullName), nullptr);
    EXPECT_EQ(engine::FindObjectsOfType<Manager>().size(), 1u);
    // The holder was created like an ordinary object and ends up in the kept scene, so waking the
    // component moves the whole object it sits on.
    EXPECT_EQ(holder->scene(), &World::instance().keptScene()) << "woke marked to survive loads";
}

TEST_F(SingletonTest, CreatedOnceUnderTheFullTypeNameAndKeptAcrossAnUnload) {
    World& w = World::instance();
    engine::Scene& stage = w.createScene("Stage");
    w.setActiveScene(stage);
    // Held through a Ref because it turns false when its object is destroyed; after the unload a
    // raw pointer could not tell a live singleton from a dead one.
    Ref<Manager> first(Manager::Instance());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->gameObject()->name(), kFullName);
    EXPECT_EQ(Manager::Instance(), first.get());

    w.unloadScene(stage);
    ASSERT_TRUE(first) << "the scene it was created in is gone, the singleton is not";
    EXPECT_EQ(Manager::Instance(), first.get());
    EXPECT_EQ(GameObject::Find(kFullName), first->gameObject());
    EXPECT_EQ(engine::FindObjectsOfType<Manager>().size(), 1u);
}

TEST_F(SingletonTest, AnObjectAlreadyNamedForTheTypeReceivesTheComponent) {
    GameObject* named = GameObject::Create(kFullName);
    Manager* m = Manager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameObject(), named);
}

TEST_F(SingletonTest, ALookupFromTheNewInstancesAwakeFindsItself) {
    SelfLookup* s = SelfLookup::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->seenInAwake, s);
    EXPECT_EQ(engine::FindObjectsOfType<SelfLookup>().size(), 1u);
}

TEST_F(SingletonTest, OneDestroyedByAResetIsReplacedAtTheNextLookup) {
    Ref<Manager> old(Manager::Instance());
    World::instance().reset();
    EXPECT_FALSE(old);
    Manager* fresh = Manager::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(GameObject::Find(kFullName), fresh->gameObject());
}

TEST_F(SingletonTest, TwoComponentsLogTheDuplicateOnceAndTheFirstIsUsed) {
    Manager* first = GameObject::Create("A")->AddComponent<Manager>();
    Ref<Manager> second(GameObject::Create("B")->AddComponent<Manager>());
    // Capturing starts after both components are added, so only messages from the two lookups
    // count. The second lookup must add no further error.
    LogCapture log;
    EXPECT_EQ(Manager::Instance(), first);
    EXPECT_EQ(Manager::Instance(), first);
    ASSERT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_EQ(log.lines()[0].text, "There is more than one Manager in the scene.");
    EXPECT_TRUE(second) << "the other one stays alive";
}

TEST_F(SingletonTest, TypesKeepSeparateInstances) {
    Manager* m = Manager::Instance();
    OtherManager* o = OtherManager::Instance();
    ASSERT_NE(m, nullptr);
    ASSERT_NE(o, nullptr);
    EXPECT_NE(m->gameObject(), o->gameObject());
    EXPECT_EQ(o->gameObject()->name(), engine::TypeOf<OtherManager>().fullName);
}

TEST_F(SingletonTest, NoneOnceQuittingHasBegunAndNothingIsCreated) {
    ASSERT_NE(Manager::Instance(), nullptr);
    World::instance().quit();
    EXPECT_EQ(Manager::Instance(), nullptr);
    // Never looked up before: no instance of its own saw the quit, nothing may be created.
    EXPECT_EQ(OtherManager::Instance(), nullptr);
    EXPECT_TRUE(engine::FindObjectsOfType<OtherManager>().empty());
}

TEST_F(SingletonTest, QuitSetsTheTypesOwnClosingFlag) {
    ASSERT_NE(Manager::Instance(), nullptr);
    World::instance().quit();
    // Only Manager had an instance when the world quit, so only its flag is set. With the world's
    // flag cleared, OtherManager can be created again while Manager stays closed.
    World::instance().reset();  // clears the world's quitting flag, not the singleton's
    EXPECT_EQ(Manager::Instance(), nullptr);
    EXPECT_NE(OtherManager::Instance(), nullptr);
}

}  // namespace
