/*
 * Builds characters in code and compares what ActorContentWarnings says about them with what is
 * wrong in them. The fixture writes two small clip files into a folder of its own and points
 * Resources there, and the controller texts refer to those clips by name. One test assembles a
 * walker and a flyer with all they need and expects an empty list. The other goes through a table
 * whose rows each build a faulty object and name a piece of the expected warning, which must turn
 * up in the list together with the object's path.
 */
#include "WorldFixture.h"

#include "game/world/HitData.h"
#include "game/world/ActorAnimationEvent.h"
#include "game/world/ActorContentCheck.h"
#include "game/world/Drone.h"
#include "game/world/Enemy.h"
#include "game/world/FlyEnemy.h"
#include "game/world/GizmoPosition.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

using namespace engine;
using worldtest::Child;
using worldtest::WorldFixture;

namespace {

// Both clip files get this same text, so only their names tell them apart.
const char* kClip = R"({ "length": 1.0, "loop": true, "curves": [] })";
// The blend tree spans a full turn, with children at -180 and 180, to match the range of the
// signed HitDir angle. The states share one clip, so a single file serves them all.
const char* kWalker = R"({ "layers": [ { "name": "Base Layer", "default": "Walking", "states": [
    { "name": "Walking", "clip": "ZombieAttack" }, { "name": "Attack", "clip": "ZombieAttack" },
    { "name": "Hit Blend Tree", "blendTree": { "parameter": "HitDir", "children": [
        { "clip": "ZombieAttack", "threshold": -180 }, { "clip": "ZombieAttack", "threshold": 180 } ] } } ] } ],
  "parameters": [ { "name": "HitDir", "type": "float" } ] })";
const char* kFlyer = R"({ "layers": [ { "name": "Base Layer", "default": "Idle", "states": [
    { "name": "Idle", "clip": "Projectile_Attack" }, { "name": "Projectile_Attack", "clip": "Projectile_Attack" } ] } ] })";

// Clips of their own, in a folder of this test.
class ActorContentCheckTest : public WorldFixture {
protected:
    // The process id in the folder name keeps test processes that run at the same time from
    // overwriting or deleting each other's clips.
    void SetUp() override {
        WorldFixture::SetUp();
        dir_ = std::filesystem::temp_directory_path() / ("actor-content-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "anim");
        // Each stream is a temporary that closes at the end of its statement, so both files are
        // complete on disk before the root is switched.
        for (const char* name : {"ZombieAttack", "Projectile_Attack"})
            std::ofstream(dir_ / "anim" / (std::string(name) + ".clip.json")) << kClip;
        Resources::setRoot(dir_);
    }
    // The world is taken down first and the folder goes last, so nothing in the scene outlives the
    // files it was built from.
    void TearDown() override {
        WorldFixture::TearDown();
        std::filesystem::remove_all(dir_);
    }

public:
    // A complete character of kind T: a model with an animator and the attack events, and a head.
    template <class T>
    T* Character(const char* controller) {
        // The result is Zombie / model / hips / Head, with T on the root and the animator on the
        // model. The tests rely on the paths "model", "model/hips" and "model/hips/Head".
        auto* g = GameObject::Create("Zombie");
        g->SetActive(false);  // as a template: never woken
        auto* model = Child(g, "model");
        model->AddComponent<Animator>()->setController(
            RuntimeAnimatorController::Parse(controller, "C", "C"));
        Child(Child(model, "hips"), "Head");
        auto* a = g->AddComponent<T>();
        // The event component sits beside the animator while the actor sits on the root, so this
        // link is the only tie between them. The "no event owner" row cuts it.
        model->AddComponent<ActorAnimationEvent>()->owner = a;
        return a;
    }

    // A body-part collider of shape C under the named bone, marked with `part` unless it is None.
    template <class C>
    static GameObject* Part(Actor* a, const char* bone, HitPart::Parts part) {
        // An unknown bone path falls back to the actor's own object instead of failing, so a typo
        // in a path puts the collider on the root.
        Transform* b = a->transform()->Find(bone);
        // The whole bone path goes into the name: "model/hips" gives "model/hips.collider". The
        // expected texts start at "hips.collider" and still match, because they are searched as
        // substrings.
        auto* g = Child(b ? b->gameObject() : a->gameObject(), std::string(bone) + ".collider");
        g->setTag("ActorPart");
        g->AddComponent<C>();
        // None means that no HitPart is added at all, not a HitPart holding None.
        if (part != HitPart::Parts::None) g->AddComponent<HitPart>()->part = part;
        return g;
    }

private:
    std::filesystem::path dir_;
};

// Looks for a substring in the whole list, because a faulty object may draw further warnings
// besides the expected one. An empty list gives false.
bool Mentions(const std::vector<std::string>& warnings, const std::string& what) {
    for (const auto& w : warnings)
        if (w.find(what) != std::string::npos) return true;
    return false;
}

TEST_F(ActorContentCheckTest, ACompleteWalkerAndFlyerPassQuietly) {
    Enemy* walker = Character<Enemy>(kWalker);
    Part<CapsuleCollider>(walker, "model/hips", HitPart::Parts::Hips);
    Part<SphereCollider>(walker, "model/hips/Head", HitPart::Parts::Head);
    // This collider carries no ActorPart tag, so it has to stay out of the raycasts. The table has
    // the same sphere without the layer, and there it is reported.
    auto* sphere = Child(walker->gameObject(), "TargetSphere");
    sphere->setLayer(Physics::kIgnoreRaycastLayer);
    sphere->AddComponent<SphereCollider>()->setIsTrigger(true);
    EXPECT_TRUE(ActorContentWarnings(*walker->gameObject()).empty());

    FlyEnemy* fly = Character<FlyEnemy>(kFlyer);
    auto* route = Child(fly->gameObject(), "route");
    // Four points make a complete route here; the "short route" row has a route without points.
    for (int i = 0; i < 4; ++i) Child(route, "p");
    fly->routes = {route->transform()};
    Child(fly->gameObject(), "mouth")->AddComponent<GizmoPosition>();
    fly->projectilePrefab = GameObject::Create("Fireball");
    auto warnings = ActorContentWarnings(*fly->gameObject());
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(ActorContentCheckTest, EachMissingPartIsReportedWithTheObjectPath) {
    struct Case {
        const char* name;
        // The maker takes the fixture as a parameter because Character is a non-static member. It
        // also has to be public: these lambdas reach it through a reference to the base fixture,
        // which protected access would refuse.
        std::function<GameObject*(ActorContentCheckTest&)> make;
        const char* warning;
    } cases[] = {
        {"no head",
         [](ActorContentCheckTest& t) {
             Enemy* e = t.Character<Enemy>(kWalker);
             // Renaming keeps the hierarchy whole, so the name is the only thing that changes.
             e->transform()->Find("model/hips/Head")->gameObject()->setName("Skull");
             return e->gameObject();
         },
         "\"head\""},
        {"no attack state",
         [](ActorContentCheckTest& t) {
             return t
                 .Character<Enemy>(R"({ "layers": [ { "name": "L", "states": [
                 { "name": "Walking", "clip": "ZombieAttack" }, { "name": "Hit Blend Tree", "clip": "ZombieAttack" } ] } ] })")
                 ->gameObject();
         },
         "no state \"Attack\""},
        {"no attack clip",
         [](ActorContentCheckTest& t) {
             // All three states exist here, so the state check has nothing to say and only the
             // missing clip is left to report.
             return t
                 .Character<Enemy>(R"({ "layers": [ { "name": "L", "states": [
                 { "name": "Walking", "clip": "Projectile_Attack" }, { "name": "Attack", "clip": "Projectile_Attack" },
                 { "name": "Hit Blend Tree", "clip": "Projectile_Attack" } ] } ] })")
                 ->gameObject();
         },
         "no clip \"ZombieAttack\""},
        {"no event owner",
         [](ActorContentCheckTest& t) {
             Enemy* e = t.Character<Enemy>(kWalker);
             e->transform()->Find("model")->gameObject()->GetComponent<ActorAnimationEvent>()->owner =
                 nullptr;
             return e->gameObject();
         },
         "ActorAnimationEvent"},
        {"no animator",
         [](ActorContentCheckTest&) {
             auto* g = GameObject::Create("Bare");
             g->AddComponent<NPC>();
             return g;
         },
         "no Animator"},
        {"short route",
         [](ActorContentCheckTest& t) {
             FlyEnemy* fly = t.Character<FlyEnemy>(kFlyer);
             // The route is set but has no children, so the complaint concerns the entry's points
             // and not an empty list. This flyer also lacks a mouth and a projectile, unlike the
             // complete one.
             fly->routes = {Child(fly->gameObject(), "route")->transform()};
             return fly->gameObject();
         },
         "routes[0]"},
        {"box body part",
         [](ActorContentCheckTest& t) {
             Enemy* e = t.Character<Enemy>(kWalker);
             // A proper head part is added so that the box on the hips stays the odd one out.
             Part<SphereCollider>(e, "model/hips/Head", HitPart::Parts::Head);
             Part<BoxCollider>(e, "model/hips", HitPart::Parts::Hips);
             return e->gameObject();
         },
         "hips.collider: a body part must be a capsule or a sphere"},
        {"unmarked body part",
         [](ActorContentCheckTest& t) {
             Enemy* e = t.Character<Enemy>(kWalker);
             Part<SphereCollider>(e, "model/hips/Head", HitPart::Parts::Head);
             Part<CapsuleCollider>(e, "model/hips", HitPart::Parts::None);
             return e->gameObject();
         },
         "hips.collider: body part without HitPart"},
        {"no head part",
         [](ActorContentCheckTest& t) {
             Enemy* e = t.Character<Enemy>(kWalker);
             // The collider hangs on the head bone but is marked Body: the mark decides, not the
             // bone.
             Part<SphereCollider>(e, "model/hips/Head", HitPart::Parts::Body);
             return e->gameObject();
         },
         "no body part marked Head"},
        {"target sphere in the shot's way",
         [](ActorContentCheckTest& t) {
             Enemy* e = t.Character<Enemy>(kWalker);
             Part<SphereCollider>(e, "model/hips/Head", HitPart::Parts::Head);
             Child(e->gameObject(), "TargetSphere")->AddComponent<SphereCollider>()->setIsTrigger(true);
             return e->gameObject();
         },
         "TargetSphere: a collider that is no body part must be on layer 2"},
        {"lonely patrol",
         [](ActorContentCheckTest&) {
             auto* g = GameObject::Create("Patrol");
             g->AddComponent<DroneEx>();
             return g;
         },
         "DroneEx.targets: 0"},
    };
    for (const Case& c : cases) {
        GameObject* g = c.make(*this);
        auto warnings = ActorContentWarnings(*g);
        EXPECT_TRUE(Mentions(warnings, c.warning))
            << c.name << ": " << (warnings.empty() ? "none" : warnings[0]);
        // The path must appear too, so that a reader of the warnings can find the object.
        EXPECT_TRUE(Mentions(warnings, g->path())) << c.name;
    }
}

}  // namespace
