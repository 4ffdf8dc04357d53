// The shipped templates, played as a stage would play them: each instance runs a few frames with
// the game's components awake, and neither the content check nor the log may complain.

#include "WorldFixture.h"

#include "game/data/DataTypes.h"
#include "game/data/LocalisationSystem.h"
#include "game/screens/ScreensTypes.h"
#include "game/presentation/PresentationTypes.h"
#include "game/world/HitData.h"
#include "game/stage/StageTypes.h"
#include "game/world/ActorContentCheck.h"
#include "game/world/BodyIKControl.h"
#include "game/world/Drone.h"
#include "game/world/DropObject.h"
#include "game/world/Enemy.h"
#include "game/world/ExplosiveObject.h"
#include "game/world/FlyEnemy.h"
#include "game/world/FlyPathRoute.h"
#include "game/world/HPBox.h"
#include "game/world/Task.h"

#include "engine/anim/Ragdoll.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/GestureSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Prefabs.h"
#include "engine/ui/UiRegistration.h"
#include "game/controls/ControlsTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace engine;
using worldtest::WorldFixture;

namespace {

namespace fs = std::filesystem;

// Collects the template names in the form Prefabs::Get takes: the path below the prefabs folder
// without its suffix, so props/drone.prefab.json gives props/drone. Directory iteration has no
// fixed order, so the list is sorted to visit the templates in the same sequence on each run.
std::vector<std::string> ShippedPrefabs() {
    std::vector<std::string> names;
    const fs::path root = fs::path(SNIPER_ASSETS_DIR) / "prefabs";
    const std::string suffix = ".prefab.json";
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        // generic_string writes forward slashes on every platform, which the lookups in
        // kSceneLinks need in order to match.
        std::string rel = fs::relative(e.path(), root).generic_string();
        if (e.is_regular_file() && rel.ends_with(suffix))
            names.push_back(rel.substr(0, rel.size() - suffix.size()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Puts each entry on its own indented line for a failure message; an empty list gives an empty
// string.
std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += "\n  " + l;
    return s;
}

class PrefabContentTest : public WorldFixture {
protected:
    // The base fixture goes first, then the component types are registered, because a template
    // names its components by type and has to find them when it is spawned. The assets root is set
    // before the tests ask for a template, and Prefabs is cleared here and in TearDown so that
    // nothing carries over between tests.
    void SetUp() override {
        WorldFixture::SetUp();
        ui::RegisterUiTypes();
        RegisterDataTypes();  // localised sprites and particle textures
        // Localised templates ask for the player's language: keep it off the options file.
        LocalisationSystem::ResetForTests();
        // The reader answers English every time and the writer drops what it is given, so a
        // language change during a test leaves no trace.
        LocalisationSystem::SetPlayerOptionStore([] { return std::string("English"); },
                                                 [](const std::string&) {});
        RegisterStageTypes();
        // The player rig and the weapons carry controls, gestures, UI and sound.
        RegisterControlsTypes();
        RegisterInputTypes();
        RegisterAudioTypes();
        RegisterScreensTypes();
        RegisterPresentationTypes();  // the effects, sounds and HUD templates
        Resources::setRoot(SNIPER_ASSETS_DIR);
        Prefabs::Clear();
        MakeCamera({0, 2, -10});
        // The box is 1 high and centred at y = -0.5, so its top face lies at y = 0, the height at
        // which templates are spawned by default.
        auto* ground = GameObject::Create("Ground")->AddComponent<BoxCollider>();
        ground->setSize({60, 1, 60});
        ground->transform()->setPosition({0, -0.5f, 0});
    }
    void TearDown() override {
        Prefabs::Clear();
        LocalisationSystem::ResetForTests();
        WorldFixture::TearDown();
    }

    static GameObject* Spawn(const std::string& prefab, Vector3 at = {0, 0, 0}) {
        GameObject* g = Instantiate(Prefabs::Get(prefab));
        g->transform()->setPosition(at);
        return g;
    }
};

// What a stage scene links into the two templates that cannot carry it themselves; returns the
// objects it made.
using SceneLink = std::function<std::vector<GameObject*>(GameObject&)>;
// Keys are template names as ShippedPrefabs returns them. A link function changes the instance it
// is given and hands the helper objects back to the caller, who has to destroy them. If the
// expected component is absent it returns an empty list and leaves the failure to the test's own
// checks.
const std::map<std::string, SceneLink> kSceneLinks = {
    {"characters/dragon",
     [](GameObject& g) {
         std::vector<GameObject*> made;
         auto* fly = g.GetComponent<FlyEnemy>();
         if (!fly) return made;
         for (float x : {-10.0f, 10.0f}) {
             made.push_back(Instantiate(Prefabs::Get("props/flight_route")));
             made.back()->transform()->setPosition({x, 0, 20});
             // The dragon gets two routes, at x = -10 and x = 10. It refers to their transforms,
             // so the route objects have to stay in the scene while it flies.
             fly->routes.emplace_back(made.back()->transform());
         }
         return made;
     }},
    {"props/drone_ex",
     [](GameObject& g) {
         std::vector<GameObject*> made;
         auto* drone = g.GetComponent<DroneEx>();
         if (!drone) return made;
         for (float x : {-3.0f, 3.0f}) {
             made.push_back(Instantiate(Prefabs::Get("characters/zombie_green")));
             made.back()->transform()->setPosition({x, 0, 6});
             // The drone's targets are the Enemy components of two real zombies standing at x = -3
             // and x = 3, so the targets are full characters that run along with it.
             drone->targets.emplace_back(made.back()->GetComponent<Enemy>());
         }
         return made;
     }},
};

// The template with its scene links; `made` collects every root made for it, itself first.
GameObject* SpawnLinked(const std::string& name, std::vector<GameObject*>& made) {
    // The list must be empty on entry: made.front() is taken to be the instance just created, both
    // for the linking and as the return value. With an older entry in front, the links would go to
    // the wrong object.
    made.push_back(Instantiate(Prefabs::Get(name)));
    if (auto link = kSceneLinks.find(name); link != kSceneLinks.end())
        for (GameObject* o : link->second(*made.front())) made.push_back(o);
    return made.front();
}

// Plays each shipped template by itself for 30 frames of 0.02 s, or 0.6 s, then checks its content
// warnings and everything logged since before it was spawned. A template listed in kSceneLinks is
// first checked bare, where a warning is required, and then linked before it plays.
TEST_F(PrefabContentTest, EveryTemplatePlaysWithoutContentWarningsOrLoggedFaults) {
    const auto prefabs = ShippedPrefabs();
    // Without this an empty folder would pass, as the loop would have nothing to check.
    ASSERT_FALSE(prefabs.empty());
    for (const auto& name : prefabs) {
        SCOPED_TRACE(name);
        // Opened before the spawn so that messages from instantiating count too, and renewed per
        // template so that one template's faults are not blamed on the next.
        LogCapture log;
        GameObject* g = nullptr;
        ASSERT_NO_THROW(g = Spawn(name, {0, 0, 4}));
        std::vector<GameObject*> made{g};
        if (auto link = kSceneLinks.find(name); link != kSceneLinks.end()) {
            // Without its scene links the check names what is missing.
            EXPECT_FALSE(ActorContentWarnings(*g).empty());
            for (GameObject* o : link->second(*g)) made.push_back(o);
        }
        // Flashes (tracers) remove themselves while they play.
        const std::vector<Ref<GameObject>> alive(made.begin(), made.end());
        frames(30, 0.02);
        // The raw pointers g and made may dangle after the frames, so from here on the objects are
        // reached through alive, whose references turn false once their object is gone. Its first
        // entry stands for g, which makes the use of g inside this block valid.
        if (alive.front()) {
            EXPECT_EQ(ActorContentWarnings(*g), std::vector<std::string>{})
                << Joined(ActorContentWarnings(*g));
        }
        // Only warnings and errors count as faults; lines of other levels are left out.
        std::vector<std::string> faults;
        for (const auto& l : log.lines())
            if (l.level == LogLevel::Warning || l.level == LogLevel::Error) faults.push_back(l.text);
        EXPECT_TRUE(faults.empty()) << Joined(faults);
        for (const Ref<GameObject>& o : alive)
            if (o) Destroy(o.get());
        // A frame follows the Destroy calls so that the removal is carried out before the next
        // template is spawned at the same place.
        frame();
    }
}

// kind is the registered type name of the actor component on the root. The enemy type is compared
// only where that component is an Enemy.
struct Character {
    const char* prefab;
    const char* kind;
    Enemy::EnemyType type;
};

const std::vector<Character> kCharacters = {
    {"characters/zombie_green", "Enemy", Enemy::EnemyType::Zombie_Green},
    {"characters/zombie_red", "Enemy", Enemy::EnemyType::Zombie_Red},
    {"characters/bandit_red", "Enemy", Enemy::EnemyType::Bandit_Red},
    {"characters/bandit_black", "Enemy", Enemy::EnemyType::Bandit_Black},
    {"characters/skeleton", "Enemy", Enemy::EnemyType::Skeleton},
    {"characters/goblin", "Enemy", Enemy::EnemyType::Goblin},
    {"characters/punk", "Enemy", Enemy::EnemyType::Punk},
    {"characters/ninja", "Enemy", Enemy::EnemyType::Ninja},
    {"characters/dragon", "FlyEnemy", Enemy::EnemyType::Dragon},
    {"characters/vip", "NPC", Enemy::EnemyType::None},
};

// Ties three lists together for each character: the actor's bodies, the ragdoll's bodies and the
// hit parts on the colliders. A hit part stores an index into the body list, so a list in another
// order would push the wrong limb when a shot lands.
TEST_F(PrefabContentTest, EveryCharacterHasItsKindAndHitPartsOnItsRagdollBodies) {
    // Left and right limbs share a value, so the eleven bones map to seven parts.
    const std::map<std::string, HitPart::Parts> partOf = {
        {"hips", HitPart::Parts::Hips},           {"spine_01", HitPart::Parts::Body},
        {"upperarm_l", HitPart::Parts::Shoulder}, {"upperarm_r", HitPart::Parts::Shoulder},
        {"lowerarm_l", HitPart::Parts::Elbow},    {"lowerarm_r", HitPart::Parts::Elbow},
        {"head", HitPart::Parts::Head},           {"thigh_l", HitPart::Parts::UpperLeg},
        {"thigh_r", HitPart::Parts::UpperLeg},    {"calf_l", HitPart::Parts::LowerLeg},
        {"calf_r", HitPart::Parts::LowerLeg}};
    for (const auto& c : kCharacters) {
        SCOPED_TRACE(c.prefab);
        std::vector<GameObject*> made;
        GameObject* g = SpawnLinked(c.prefab, made);
        frame();
        auto* actor = g->GetComponent<Actor>();
        ASSERT_NE(actor, nullptr);
        // GetComponent<Actor> also finds derived classes, so the exact kind is compared through
        // the type name.
        EXPECT_EQ(actor->typeInfo().name, c.kind);
        if (auto* enemy = dynamic_cast<Enemy*>(actor)) {
            EXPECT_EQ(enemy->enemyType, c.type);
        }
        EXPECT_GT(actor->maxHealth, 1);

        // The actor's ragdoll list is the ragdoll's own, hips first, so each part's index finds its body.
        auto* ragdoll = g->GetComponentInChildren<Ragdoll>();
        ASSERT_NE(ragdoll, nullptr);
        // The sizes have to match before the loop below may use one index for both lists.
        ASSERT_EQ(actor->rigidbodys.size(), ragdoll->rigidbodys.size());
        for (size_t i = 0; i < actor->rigidbodys.size(); ++i)
            EXPECT_EQ(actor->rigidbodys[i].get(), ragdoll->rigidbodys[i].get()) << i;

        int parts = 0;
        for (auto* col : g->GetComponentsInChildren<Collider>()) {
            if (col->gameObject()->tag() != "ActorPart") continue;
            ++parts;
            // A hit collider sits on an object of its own below the bone, so the bone's name is
            // read from the parent.
            const std::string bone = col->transform()->parent()->gameObject()->name();
            auto* hit = col->gameObject()->GetComponent<HitPart>();
            ASSERT_NE(hit, nullptr) << bone;
            ASSERT_TRUE(partOf.count(bone)) << bone;
            EXPECT_EQ(hit->part, partOf.at(bone)) << bone;
            // The sign is checked before the cast to size_t, because -1 would turn into a huge
            // index. Both range checks are fatal, since the line after them uses the index.
            ASSERT_GE(hit->radgoll_ID, 0);
            ASSERT_LT(static_cast<size_t>(hit->radgoll_ID), actor->rigidbodys.size());
            EXPECT_EQ(actor->rigidbodys[static_cast<size_t>(hit->radgoll_ID)]->gameObject()->name(), bone);
        }
        // The loop only judges the parts it finds; the count catches a missing one. Eleven is also
        // the number of bones in partOf.
        EXPECT_EQ(parts, 11);
        for (GameObject* o : made) Destroy(o);
        frame();
    }
}

// Kills each character with damage equal to its full health and follows the body through time. The
// animator has to be off and each body non-kinematic with gravity right after the hit, before
// another frame runs, or the animation would go on holding the pose.
TEST_F(PrefabContentTest, EveryCharacterKilledThroughItsActorRagdollsAndIsRemovedAfterFourSeconds) {
    for (const auto& c : kCharacters) {
        SCOPED_TRACE(c.prefab);
        std::vector<GameObject*> made;
        GameObject* g = SpawnLinked(c.prefab, made);
        frames(5, 0.02);
        auto* actor = g->GetComponent<Actor>();
        ASSERT_NE(actor, nullptr);
        auto* animator = g->GetComponentInChildren<Animator>();
        ASSERT_NE(animator, nullptr);
        // Read after five frames, so the fall is measured from the standing pose and not from the
        // template's raw one.
        const float headBefore = actor->head->position().y;

        actor->OnTriggerDamage(actor->health);
        EXPECT_TRUE(actor->isDead);
        EXPECT_FALSE(actor->IsLive());
        EXPECT_FALSE(animator->enabled());
        for (auto& body : actor->rigidbodys) {
            ASSERT_TRUE(body);
            EXPECT_FALSE(body->isKinematic()) << body->gameObject()->name();
            EXPECT_TRUE(body->useGravity()) << body->gameObject()->name();
        }

        frames(190, 0.02);  // 3.8 s: lying there
        EXPECT_TRUE(g->activeSelf());
        EXPECT_LT(actor->head->position().y, headBefore - 0.5f);  // it fell
        frames(15, 0.02);                                         // past 4 s
        // 190 and 15 frames of 0.02 s make 3.8 s and 4.1 s, so the switch-off has to fall between
        // the two. The character is deactivated and not destroyed, which is why g can still be
        // asked here.
        EXPECT_FALSE(g->activeSelf());
        for (GameObject* o : made) Destroy(o);
        frame();
    }
}

TEST_F(PrefabContentTest, AvatarCarriesBodyIKAndTheWeaponSpotOnTheRightHand) {
    GameObject* avatar = Spawn("characters/player_avatar");
    frame();
    auto* ik = avatar->GetComponent<BodyIKControl>();
    ASSERT_NE(ik, nullptr);
    EXPECT_TRUE(ik->ikActive);
    EXPECT_TRUE(ik->forward);
    ASSERT_TRUE(ik->chest);
    // The chest must be the very transform the animator maps to the humanoid chest bone, so that
    // the IK turns the bone the animation poses.
    EXPECT_EQ(ik->chest.get(), avatar->GetComponent<Animator>()->GetBoneTransform(HumanBodyBones::Chest));
    auto* spot = avatar->GetComponentInChildren<AttackWeaponSpot>();
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->transform()->parent()->gameObject()->name(), "hand_r");
}

TEST_F(PrefabContentTest, EachPropCarriesItsGameComponents) {
    struct Case {
        const char* prefab;
        std::vector<const char*> components;  // on the root
    };
    const std::vector<Case> cases = {
        {"props/hp_box", {"HPBox"}},
        {"props/castle_target", {"CastleHitObject"}},
        {"props/explosive_barrel", {"ExplosiveObject"}},
        {"props/dynamite", {"ExplosiveObject"}},
        {"props/gas_tank", {"GasTankProp", "GasTankExplosion"}},
        {"props/drone", {"Drone"}},
        {"props/drone_freefall", {"Drone"}},
        {"props/drone_bomb", {"Drone"}},
        {"props/drone_ex", {"DroneEx"}},
        {"props/goal_trigger", {"GoalObj"}},
        {"props/flight_route", {"FlyPathRoute"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefab);
        GameObject* g = Spawn(c.prefab);
        for (const char* type : c.components) {
            // Components are looked up by registered name. A null type means the name is not
            // registered, which is a different failure from a registered component missing on the
            // prop, so the two are checked apart.
            const TypeInfo* t = TypeRegistry::instance().find(type);
            ASSERT_NE(t, nullptr) << type;
            EXPECT_NE(g->GetComponent(*t), nullptr) << type;
        }
        Destroy(g);
        frame();
    }
    // The castle's flag starts at the top and the route's control points are its four children.
    GameObject* castle = Spawn("props/castle_target");
    frame();
    auto* target = castle->GetComponent<CastleHitObject>();
    ASSERT_TRUE(target && target->flagpoleObj);
    EXPECT_FLOAT_EQ(target->flagpoleObj->localPosition().y, target->poleLengthMax);
    // The span between 4.8 and 1.4 is cut into ten steps: 3.4 / 10 = 0.34.
    EXPECT_NEAR(target->step, (4.8f - 1.4f) / 10.0f, 1e-5f);
    GameObject* route = Spawn("props/flight_route");
    auto* marks = route->GetComponent<FlyPathRoute>();
    ASSERT_NE(marks, nullptr);
    ASSERT_EQ(marks->controlPoints.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(marks->controlPoints[static_cast<size_t>(i)].get(), route->transform()->GetChild(i));
}

// Checks the cargo of each drone and the bare cargo templates with the same steps. Only a drone
// has a link to its cargo, so the shooting part is skipped for the rest.
TEST_F(PrefabContentTest, DronesCarryCargoOfEachDropType) {
    struct Case {
        const char* prefab;
        DropObject::DropType type;
        bool explodes;  // deals area damage
    };
    const std::vector<Case> cases = {
        {"props/drone", DropObject::DropType::Physics, false},
        {"props/drone_freefall", DropObject::DropType::Freefall, false},
        {"props/drone_bomb", DropObject::DropType::FreefallExplosion, true},
        {"props/drone_ex", DropObject::DropType::Freefall, false},
        {"props/cargo_physics", DropObject::DropType::Physics, false},
        {"props/cargo_freefall", DropObject::DropType::Freefall, false},
        {"props/cargo_explosion", DropObject::DropType::FreefallExplosion, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefab);
        // Spawned five units up so that the cargo has room to fall before it meets the ground.
        GameObject* g = Spawn(c.prefab, {0, 5, 0});
        DropObject* cargo = g->GetComponentInChildren<DropObject>();
        ASSERT_NE(cargo, nullptr);
        EXPECT_EQ(cargo->dropType, c.type);
        EXPECT_EQ(cargo->radius > 0, c.explodes);
        auto* body = cargo->gameObject()->GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        // Carried until dropped: a physics cargo is a resting body whose drop turns gravity on,
        // the free-falling kinds are moved by code.
        if (c.type == DropObject::DropType::Physics) {
            EXPECT_FALSE(body->isKinematic());
            EXPECT_FALSE(body->useGravity());
        } else {
            EXPECT_TRUE(body->isKinematic());
        }
        // Drone and DroneEx each have their own dropObj, so both types are tried. For a bare cargo
        // template neither is found and linked stays null.
        DropObject* linked = nullptr;
        if (auto* d = g->GetComponent<Drone>()) linked = d->dropObj.get();
        if (auto* d = g->GetComponent<DroneEx>()) linked = d->dropObj.get();
        if (g->GetComponent<Drone>() || g->GetComponent<DroneEx>()) {
            EXPECT_EQ(linked, cargo);
            // Shot down in the air, the cargo falls free: touching its own drone uses nothing up.
            auto* shot = g->GetComponent<StaticObject>();
            ASSERT_NE(shot, nullptr);
            EXPECT_TRUE(shot->CalculateDamage(1000));
            // Taken after the drone is shot, so the drop is measured from the moment of release.
            const float dropY = cargo->transform()->position().y;
            frames(5);
            ASSERT_TRUE(Ref<DropObject>(cargo)) << "the cargo is still there in the air";
            EXPECT_TRUE(cargo->gameObject()->activeInHierarchy());
            EXPECT_LT(cargo->transform()->position().y, dropY);
            // Destroyed by itself, so the clean-up does not depend on whether the drop detached
            // the cargo from its drone.
            Destroy(cargo->gameObject());
        }
        Destroy(g);
        frame();
    }
}

// Triggers a barrel without a fuse and a stick of dynamite with one, and looks at both after the
// same short time.
TEST_F(PrefabContentTest, ExplosivesBlastAfterTheirFuseWithTheSphereAtBlastSize) {
    struct Case {
        const char* prefab;
        bool fused;
    };
    for (const Case& c : {Case{"props/explosive_barrel", false}, Case{"props/dynamite", true}}) {
        SCOPED_TRACE(c.prefab);
        GameObject* g = Spawn(c.prefab);
        frame();
        auto* boom = g->GetComponent<ExplosiveObject>();
        ASSERT_NE(boom, nullptr);
        EXPECT_EQ(g->tag(), "StaticObject");
        ASSERT_TRUE(boom->dynamiteBlink);
        EXPECT_EQ(boom->dynamiteBlink->gameObject()->name(), "DynamiteBlink");
        EXPECT_EQ(boom->explosiveDelay > 0, c.fused);
        EXPECT_GT(boom->damage, 0);
        ASSERT_GT(boom->damageRadius, 0.0f);
        // The sphere is scaled by the damage radius on all three axes: a radius of 5 asks for a
        // scale of (5, 5, 5).
        EXPECT_EQ(boom->dynamiteBlink->transform()->localScale(), Vector3(1, 1, 1) * boom->damageRadius);
        boom->OnTriggerHit(nullptr);
        frames(10, 0.02);
        // Ten frames of 0.02 s are 0.2 s. By then the barrel must be inactive and the dynamite
        // still active, so a fuse of 0.2 s or less would fail here too.
        EXPECT_EQ(g->activeSelf(), c.fused);  // the fuse holds the blast off
        Destroy(g);
        frame();
    }
}

}  // namespace
