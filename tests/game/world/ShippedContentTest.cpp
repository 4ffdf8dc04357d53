// Every rig, clip, controller and prefab the game ships loads, and carries the names the game
// looks up; the characters' motion reads as what it is meant to be.

#include "engine/anim/AnimFixture.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Ragdoll.h"
#include "engine/anim/RuntimeAnimatorController.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/GestureSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/Registration.h"
#include "engine/ui/UiRegistration.h"
#include "game/data/DataTypes.h"
#include "game/data/LocalisationSystem.h"
#include "game/controls/ControlsTypes.h"
#include "game/screens/ScreensTypes.h"
#include "game/presentation/PresentationTypes.h"
#include "game/stage/StageTypes.h"
#include "game/world/WorldTypes.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>

namespace engine::test {
namespace {

namespace fs = std::filesystem;

// Asset names below `folder` with the given extension ("characters/zombie_green").
std::vector<std::string> Shipped(const std::string& folder, const std::string& extension) {
    // Finds the files under the current Resources root, so the fixture has to set that root first.
    // The extension includes its inner part, which separates .clip.json from .controller.json in
    // the shared anim folder; cutting those ten characters off walk.clip.json leaves walk.
    std::vector<std::string> names;
    fs::path root = Resources::root() / folder;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        std::string rel = fs::relative(e.path(), root).generic_string();
        if (e.is_regular_file() && rel.ends_with(extension))
            names.push_back(rel.substr(0, rel.size() - extension.size()));
    }
    // Directory order is unspecified; sorting gives a stable sequence and lets a result be
    // compared with a literal list.
    std::sort(names.begin(), names.end());
    return names;
}

// Loads the real assets with the engine's and the game's component types registered. Helpers that
// spawn or search are shared by the tests, and each test starts with Prefabs cleared.
class ShippedContentTest : public WorldTest {
protected:
    // The types must be registered before a test loads a template, as a template names its
    // components by type. Physics is installed here because some tests cast rays and let a ragdoll
    // fall.
    void SetUp() override {
        WorldTest::SetUp();
        Resources::setRoot(SNIPER_ASSETS_DIR);
        RegisterEngineTypes();
        RegisterRenderTypes();
        RegisterAnimTypes();
        ui::RegisterUiTypes();
        RegisterDataTypes();  // localised sprites and particle textures
        // Localised templates ask for the player's language: keep it off the options file.
        LocalisationSystem::ResetForTests();
        // The reader answers English and the writer ignores its argument, so the tests neither
        // depend on a saved language nor change one.
        LocalisationSystem::SetPlayerOptionStore([] { return std::string("English"); },
                                                 [](const std::string&) {});
        RegisterStageTypes();  // the templates carry the game's components too
        RegisterWorldTypes();
        // The player rig and the weapons carry controls, gestures, UI and sound.
        RegisterControlsTypes();
        RegisterInputTypes();
        RegisterAudioTypes();
        RegisterScreensTypes();       // and the screens' templates theirs
        RegisterPresentationTypes();  // the effects, sounds and HUD templates
        PhysicsWorld::install();
        Prefabs::Clear();
    }
    void TearDown() override {
        LocalisationSystem::ResetForTests();
        WorldTest::TearDown();
    }

    static GameObject* Spawn(const std::string& prefab) { return Instantiate(Prefabs::Get(prefab)); }
    // Searches the hierarchy below the object by name, so a bone can be found without its full
    // path. The result is null when no such name exists; callers that use it straight away rely on
    // the rig having that bone.
    static Transform* Child(GameObject* g, std::string_view name) { return FindBone(g->transform(), name); }
};

TEST_F(ShippedContentTest, EveryRigClipAndControllerLoads) {
    auto rigs = Shipped("rigs", ".rig.json");
    auto clips = Shipped("anim", ".clip.json");
    auto controllers = Shipped("anim", ".controller.json");
    // The rig list must be exactly this one entry, since the clips below are validated against
    // that single rig.
    ASSERT_EQ(rigs, std::vector<std::string>{"humanoid"});
    // Lower bounds keep the loops meaningful: with a wrong root or an empty folder they would pass
    // without loading anything.
    ASSERT_GE(clips.size(), 20u);
    ASSERT_GE(controllers.size(), 5u);
    auto rig = Rig::Load("humanoid");
    for (const auto& name : clips) {
        SCOPED_TRACE(name);
        // rfind with position 0 tests for a prefix: ui/button matches, while menu/ui/button does
        // not.
        if (name.rfind("ui/", 0) == 0) {  // widget clips animate a widget's children, not the rig
            EXPECT_NO_THROW(AnimationClip::Load(name));
            continue;
        }
        // Loading alone would accept a clip made for other bones; Validate compares it with the
        // humanoid rig.
        EXPECT_NO_THROW(AnimationClip::Load(name)->Validate(*rig));
    }
    for (const auto& name : controllers) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(RuntimeAnimatorController::Load(name));
    }
}

// Lists names that must exist in a controller. An empty list demands nothing, and extra states or
// parameters in the controller are accepted.
struct ControllerNames {
    const char* controller;
    std::vector<const char*> states;
    std::vector<const char*> floats;
    std::vector<const char*> bools;
};

// The game addresses states and parameters by string, so a renamed one would only show at run
// time. This test looks each name up in the shipped controllers and also compares the parameter
// types.
TEST_F(ShippedContentTest, ControllersCarryTheStatesAndParametersTheGameNames) {
    std::vector<const char*> enemyStates = {"Idle",
                                            "Walking",
                                            "Attack",
                                            "Hit Blend Tree",
                                            "Scream",
                                            "StartClimbingLadder",
                                            "RunningClimbing",
                                            "ClimbingEnd",
                                            "StandingToCrouched",
                                            "CrouchToStanding",
                                            "throw"};
    std::vector<const char*> flags = {"isWalking", "isRunning", "isSprinting"};
    const std::vector<ControllerNames> cases = {
        {"Zombie", enemyStates, {"animSpeed", "HitDir"}, flags},
        {"Human", enemyStates, {"animSpeed", "HitDir"}, flags},
        {"VIP",
         {"Idle", "Walking", "Hit Blend Tree", "StandingToCrouched", "CrouchToStanding"},
         {"animSpeed", "HitDir"},
         flags},
        {"Dragon", {"Idle", "Projectile_Attack", "Hit Blend Tree"}, {"animSpeed", "HitDir"}, {}},
        {"Player", {"Aim Rifle Turn", "Idle", "Quick180Turn", "Reload", "Applause"}, {}, {}},
    };
    using PT = AnimatorControllerParameterType;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.controller);
        auto ctl = RuntimeAnimatorController::Load(c.controller);
        // Only the first layer is searched for states. The at call throws if a controller has no
        // layers, which fails the test instead of reading past the end.
        const AnimatorLayer& layer = ctl->layers().at(0);
        for (const char* s : c.states) EXPECT_GE(layer.stateIndex(s), 0) << s;
        for (const char* p : c.floats) {
            int i = ctl->parameterIndex(p);
            // A missing parameter has a negative index, so this must be fatal before the index is
            // cast to size_t and used.
            ASSERT_GE(i, 0) << p;
            EXPECT_EQ(ctl->parameters()[static_cast<size_t>(i)].type, PT::Float) << p;
        }
        for (const char* p : c.bools) {
            int i = ctl->parameterIndex(p);
            ASSERT_GE(i, 0) << p;
            EXPECT_EQ(ctl->parameters()[static_cast<size_t>(i)].type, PT::Bool) << p;
        }
        // Looked up again for each controller, also for those whose list above does not ask for
        // it; where it is missing the index is negative and the check is skipped. Where it exists,
        // it must have blend entries and be driven by HitDir, or the direction of a hit would not
        // choose the reaction.
        int hit = layer.stateIndex("Hit Blend Tree");
        if (hit >= 0) {
            const AnimatorState& tree = layer.states[static_cast<size_t>(hit)];
            ASSERT_FALSE(tree.blend.empty());
            EXPECT_EQ(ctl->parameters()[static_cast<size_t>(tree.blendParameter)].name, "HitDir");
        }
    }
}

// The finale plays the state named after the equipped dance item.
TEST_F(ShippedContentTest, AvatarHasAStatePerDance) {
    auto doc = nlohmann::json::parse(Resources::ReadText("items/dances", ".json"));
    auto ctl = RuntimeAnimatorController::Load("Player");
    int dances = 0;
    for (const auto& item : doc.at("items")) {
        // The object test comes first because value throws on any other JSON type. An entry
        // without a kind reads as an empty string and is skipped, like the items of other kinds.
        if (!item.is_object() || item.value("kind", "") != "DanceData") continue;
        ++dances;
        std::string name = item.at("name").get<std::string>();
        EXPECT_GE(ctl->layers()[0].stateIndex(name), 0) << name;
        // The item's name and its animation name must agree, so looking the state up by either one
        // leads to the same dance.
        EXPECT_EQ(item.value("danceAnimationName", ""), name);
    }
    // Guards against a file without any dance, for which the loop would have checked nothing.
    EXPECT_GE(dances, 1);
}

// rootMotion is an exact expectation: a clip marked false must not carry any.
struct ClipNames {
    const char* controller;
    const char* clip;
    const char* event;  // null when the clip needs none
    bool rootMotion;
};

// The clips the game reads by name in each controller's clip list.
TEST_F(ShippedContentTest, ClipsTheGameReadsByNameHaveTheirEventsAndRootMotion) {
    const std::vector<ClipNames> cases = {
        {"Zombie", "ZombieAttack", "OnActorAttack", false},
        {"Human", "ZombieAttack", "OnActorAttack", false},
        {"Zombie", "ZombieScream", nullptr, false},
        {"Zombie", "StartClimbingLadder", nullptr, true},
        {"Zombie", "ClimbingEnd", nullptr, true},
        {"Human", "ClimbingEnd", nullptr, true},
        {"Zombie", "StandingToCrouched", nullptr, false},
        {"Zombie", "CrouchToStanding", nullptr, false},
        {"Human", "Shooting Arrow", nullptr, false},
        {"Dragon", "Projectile_Attack", "OnFlyProjectileAttack", false},
        {"Player", "Quick180Turn", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.controller) + " " + c.clip);
        auto ctl = RuntimeAnimatorController::Load(c.controller);
        const AnimationClip* found = nullptr;
        // Goes through the whole clip list of the controller and compares clip names, not state
        // names. If a name occurs twice, the last clip is the one checked.
        for (const auto& clip : ctl->animationClips())
            if (clip->name() == c.clip) found = clip.get();
        ASSERT_NE(found, nullptr);
        EXPECT_GT(found->length(), 0.0f);
        EXPECT_EQ(found->hasRootMotion(), c.rootMotion);
        if (c.rootMotion) {
            // The root position at the clip's full length is where the motion ends, so a climbing
            // clip has to lift the character by more than 0.5 overall.
            EXPECT_GT(found->RootPosition(found->length()).y, 0.5f);
        }
        int events = 0;
        // Each comparison adds 0 or 1. With a null event name the && stops before the comparison,
        // so nothing is counted.
        for (const auto& e : found->events()) events += c.event && e.functionName == c.event;
        // Exactly one event is required, as a second would make the attack strike twice in one
        // play. For clips without a required name the count is 0 in any case, so other events on
        // them are allowed.
        EXPECT_EQ(events, c.event ? 1 : 0);
    }
}

// Only reads the templates and creates no instances; the tests below spawn the ones they examine.
TEST_F(ShippedContentTest, EveryPrefabLoads) {
    auto prefabs = Shipped("prefabs", ".prefab.json");
    ASSERT_GE(prefabs.size(), 20u);
    for (const auto& name : prefabs) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(Prefabs::Get(name));
    }
}

// The controller is compared by name, and outline is checked both ways: a character marked false
// must not have one.
struct Character {
    const char* prefab;
    const char* controller;
    bool outline;  // enemies carry one
};

// Walks through each character's structure: the animated model, its skinned mesh, the colliders
// that serve for aiming and hits, and the ragdoll. The game finds several of these by child name
// or by taking the first match, so names and order in the hierarchy matter as much as presence.
TEST_F(ShippedContentTest, CharactersHaveModelHitPartsTargetSphereAndRagdoll) {
    const std::vector<Character> cases = {
        {"characters/zombie_green", "Zombie", true}, {"characters/zombie_red", "Zombie", true},
        {"characters/bandit_red", "Human", true},    {"characters/bandit_black", "Human", true},
        {"characters/skeleton", "Zombie", true},     {"characters/goblin", "Human", true},
        {"characters/punk", "Human", true},          {"characters/ninja", "Human", true},
        {"characters/dragon", "Dragon", true},       {"characters/vip", "VIP", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefab);
        // Started before the spawn, so that a warning given while the character is being built is
        // counted as well.
        LogCapture log;
        GameObject* actor = Spawn(c.prefab);
        frame();  // binds the animator and poses the body: no bone or part may be missing
        EXPECT_EQ(log.count(LogLevel::Warning) + log.count(LogLevel::Error), 0);
        EXPECT_EQ(actor->tag(), "Actor");
        Transform* model = actor->transform()->Find("model");
        ASSERT_NE(model, nullptr);
        auto* animator = model->gameObject()->GetComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_EQ(animator->controllerName(), c.controller);
        // The first animator found from the root has to be the model's, because callers that
        // search from the actor would otherwise drive a different one.
        EXPECT_EQ(actor->GetComponentInChildren<Animator>(), animator);
        for (auto bone : {HumanBodyBones::Chest, HumanBodyBones::Head, HumanBodyBones::LeftHand,
                          HumanBodyBones::RightHand, HumanBodyBones::LeftToes, HumanBodyBones::RightToes})
            EXPECT_NE(animator->GetBoneTransform(bone), nullptr) << HumanBoneName(bone);

        Transform* mesh = model->Find("mesh");
        ASSERT_NE(mesh, nullptr);
        auto* skin = mesh->gameObject()->GetComponent<SkinnedMeshRenderer>();
        ASSERT_NE(skin, nullptr);
        ASSERT_NE(skin->sharedMesh, nullptr);
        EXPECT_FALSE(skin->sharedMesh->parts.empty());
        // The true argument includes inactive objects, so an outline that is switched off until
        // needed still counts.
        EXPECT_EQ(actor->GetComponentInChildren<Outline>(true) != nullptr, c.outline);

        // The first capsule gives the actor's radius; the target sphere is off the default casts.
        auto* first = actor->GetComponentInChildren<CapsuleCollider>();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->gameObject()->name(), "Body");
        EXPECT_EQ(first->gameObject()->layer(), Physics::kIgnoreRaycastLayer);
        Transform* target = actor->transform()->Find("TargetSphere");
        ASSERT_NE(target, nullptr);
        EXPECT_NE(target->gameObject()->GetComponent<SphereCollider>(), nullptr);
        EXPECT_EQ(target->gameObject()->layer(), Physics::kIgnoreRaycastLayer);
        // The sphere hangs under the actor's root and not under the animated model, so its parent
        // must have no Animator.
        EXPECT_EQ(target->parent()->gameObject()->GetComponent<Animator>(), nullptr);

        int parts = 0, heads = 0;
        for (auto* col : actor->GetComponentsInChildren<Collider>()) {
            if (col->gameObject()->tag() != "ActorPart") continue;
            ++parts;
            EXPECT_TRUE(col->isCapsule() || col->isSphere()) << col->gameObject()->name();
            // Hit parts stay on layer 0, unlike the Body capsule and the target sphere, so that a
            // default cast meets them.
            EXPECT_EQ(col->gameObject()->layer(), 0) << col->gameObject()->name();
            // Adds one only if both the name and the shape fit; a head with a capsule would leave
            // the count at zero.
            heads += col->gameObject()->name() == "head.collider" && col->isSphere();
        }
        EXPECT_EQ(parts, 11);
        EXPECT_EQ(heads, 1);

        auto* ragdoll = model->gameObject()->GetComponent<Ragdoll>();
        ASSERT_NE(ragdoll, nullptr);
        ASSERT_EQ(ragdoll->rigidbodys.size(), 11u);
        // The bodies start kinematic, so the animation leads them and physics does not pull the
        // character down until the ragdoll is switched on.
        for (auto& body : ragdoll->rigidbodys) EXPECT_TRUE(body->isKinematic());
        Destroy(actor);
    }
}

// Lets one character fall and judges the end pose by wide limits instead of exact positions, since
// the outcome comes from a physics simulation.
TEST_F(ShippedContentTest, RagdollCollapsesOntoTheGround) {
    auto* ground = GameObject::Create("Ground")->AddComponent<BoxCollider>();
    ground->setSize({20, 1, 20});
    // Half the box's height of 1 lies above its centre at -0.5, so the surface is at y = 0 and the
    // height limits below can be read as distances from the ground.
    ground->transform()->setPosition({0, -0.5f, 0});
    GameObject* actor = Spawn("characters/bandit_red");
    frame();
    auto* ragdoll = actor->GetComponentInChildren<Ragdoll>();
    ASSERT_NE(ragdoll, nullptr);
    ragdoll->SetActive(true);
    // 150 frames of 0.02 s give the body 3 s to come down.
    frames(150, 0.02);  // the fixed steps build the joints, then fall
    Vector3 hips = Child(actor, "hips")->position(), head = Child(actor, "head")->position();
    EXPECT_LT(head.y, 0.6f);  // down
    EXPECT_GT(head.y, 0.0f);  // on the ground, not through it
    EXPECT_GT(hips.y, 0.0f);
    EXPECT_LT(Vec3::Distance(hips, head), 1.0f);  // still one body
    // Limits the sideways drift from the origin, where the actor was spawned: hips at x = 1.2 and
    // z = -0.5 give 1.7 and pass.
    EXPECT_LT(std::abs(hips.x) + std::abs(hips.z), 2.0f);
}

TEST_F(ShippedContentTest, HeadShotRayFindsTheHeadNotTheTargetSphere) {
    GameObject* actor = Spawn("characters/zombie_green");
    frame();  // bind and pose
    Transform* head = Child(actor, "head");
    // The bone sits at the base of the head, so the aim is raised by 0.1. The ray starts 10 units
    // away on the +z side and runs back along -z through that point; a target sphere on a layer
    // that default casts see could be struck before the head.
    Vector3 aim = head->position() + Vector3(0, 0.1f, 0);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray(aim + Vector3(0, 0, 10), {0, 0, -1}), hit, 100.0f));
    EXPECT_EQ(hit.collider->gameObject()->name(), "head.collider");
}

// The avatar is built differently from the enemies: its animator is on the root, and the mesh is a
// direct child of it without a model object between them.
TEST_F(ShippedContentTest, PlayerAvatarHasMeshAuraWeaponSpotAndChest) {
    GameObject* avatar = Spawn("characters/player_avatar");
    auto* animator = avatar->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->controllerName(), "Player");
    Transform* mesh = avatar->transform()->Find("mesh");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->parent(), avatar->transform());
    auto* skin = mesh->gameObject()->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(skin, nullptr);
    bool skinMaterial = false;
    // One material whose name contains Skin is enough. Empty slots are skipped by testing the
    // pointer before its name is read.
    for (const auto& m : skin->materials) skinMaterial |= m && m->name().find("Skin") != std::string::npos;
    EXPECT_TRUE(skinMaterial);
    auto* aura = avatar->GetComponentInChildren<ParticleSystem>();
    ASSERT_NE(aura, nullptr);
    EXPECT_EQ(aura->gameObject()->name(), "Aura");
    Transform* spot = Child(avatar, "AttackWeaponSpot");
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->parent()->gameObject()->name(), "hand_r");
    ASSERT_NE(animator->GetBoneTransform(HumanBodyBones::Chest), nullptr);
    EXPECT_TRUE(animator->runtimeAnimatorController().layers()[0].ikPass);
}

struct Prop {
    const char* prefab;
    const char* tag;
    std::vector<const char*> children;  // paths that must exist
};

// Checks each prop's tag and the children that are found by name, then looks closer at the parts
// some of them share. The blink and cargo blocks run only for props that have such a child; the
// table is what makes those children compulsory.
TEST_F(ShippedContentTest, PropsCarryTheirParts) {
    const std::vector<Prop> cases = {
        {"props/hp_box", "HPBox", {"Crate"}},
        {"props/castle_target", "StaticObject", {"Flagpole", "Wall"}},
        {"props/explosive_barrel", "StaticObject", {"DynamiteBlink"}},
        {"props/dynamite", "StaticObject", {"DynamiteBlink"}},
        {"props/gas_tank", "StaticObject", {"Tank"}},
        {"props/drone", "StaticObject", {"Cargo"}},
        {"props/drone_freefall", "StaticObject", {"Cargo"}},
        {"props/drone_bomb", "StaticObject", {"Cargo"}},
        {"props/drone_ex", "StaticObject", {"Cargo"}},
        {"props/goal_trigger", "Untagged", {}},
        {"props/flight_route", "Untagged", {"p0", "p1", "p2", "p3"}},
        {"props/parachute", "Untagged", {"Canopy"}},
        {"props/waypoint", "Untagged", {}},
        {"props/throw_rock", "Untagged", {"Stone"}},
        {"props/fireball", "Untagged", {"Core"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefab);
        GameObject* g = Spawn(c.prefab);
        EXPECT_EQ(g->tag(), c.tag);
        for (const char* child : c.children) EXPECT_NE(g->transform()->Find(child), nullptr) << child;
        if (Transform* blink = g->transform()->Find("DynamiteBlink")) {
            auto* r = blink->gameObject()->GetComponent<MeshRenderer>();
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->mesh->name(), "sphere");
            EXPECT_TRUE(blink->gameObject()->activeInHierarchy());  // its blinking routine runs there
            // Only the renderer is off: the sphere stays unseen until it blinks, while its object
            // remains active.
            EXPECT_FALSE(r->enabled());
        }
        if (Transform* cargo = g->transform()->Find("Cargo")) {
            // The cargo needs its own body and collider to fall and land apart from the drone that
            // carries it.
            EXPECT_NE(cargo->gameObject()->GetComponent<Rigidbody>(), nullptr);
            EXPECT_NE(cargo->gameObject()->GetComponent<Collider>(), nullptr);
        }
        Destroy(g);
    }
    // A thrower holds its copy in the hand: a collider there on the shot's layer would take the shot.
    for (const char* thrown : {"props/throw_rock", "props/city_bottle"}) {
        SCOPED_TRACE(thrown);
        GameObject* g = Spawn(thrown);
        // Inactive objects are searched too, so a collider that is switched on later is held to
        // the same layer.
        const auto colliders = g->GetComponentsInChildren<Collider>(true);
        EXPECT_FALSE(colliders.empty());
        for (const Collider* col : colliders)
            EXPECT_EQ(col->gameObject()->layer(), Physics::kIgnoreRaycastLayer);
        Destroy(g);
    }
    GameObject* goal = Spawn("props/goal_trigger");
    auto* box = goal->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    // The goal has to notice characters without stopping them, hence a trigger; its layer also
    // keeps it out of the way of default casts.
    EXPECT_TRUE(box->isTrigger());
    EXPECT_EQ(goal->layer(), Physics::kIgnoreRaycastLayer);
}

// Motion that reads: the walk swings legs and arms in opposition, the attack reaches forward,
// the scream throws the head back, the climb start rises on root motion.
TEST_F(ShippedContentTest, CharacterMotionReadsAsMeant) {
    GameObject* actor = Spawn("characters/zombie_green");
    auto* animator = actor->GetComponentInChildren<Animator>();
    Transform* model = animator->transform();
    // Expresses a bone's position in the model's space, where z is forward and y is up, so the
    // limits below do not depend on where the model stands or how it is turned.
    auto local = [&](const char* bone) {
        return model->InverseTransformPoint(Child(actor, bone)->position());
    };

    animator->Play("Walking");
    // Advancing by zero applies the pose at the start of the state without moving time on; without
    // it the bones would still show the pose from before Play.
    animator->Advance(0);
    float leftFoot = local("foot_l").z, rightFoot = local("foot_r").z;
    EXPECT_GT(leftFoot, 0.1f);
    EXPECT_LT(rightFoot, -0.05f);
    animator->Advance(0.7f);  // half of the zombie's 1.4 s stride
    // At half a stride the feet have changed places: the left one goes from beyond 0.1 in front to
    // behind the body, and the right one the other way.
    EXPECT_LT(local("foot_l").z, -0.05f);
    EXPECT_GT(local("foot_r").z, 0.1f);
    EXPECT_GT(local("hand_l").z, 0.3f);  // a zombie walks with its arms out in front

    animator->Play("Attack");
    animator->Advance(0);
    // Kept from the first pose of the attack, before time moves on, and compared further down to
    // show that the hand is already held out when the blow begins.
    float before = local("hand_r").z;
    animator->Advance(0.5f);  // the blow
    EXPECT_GT(local("hand_r").z, 0.35f);
    EXPECT_LT(local("hand_r").y, local("spine_03").y);  // struck down in front
    EXPECT_GT(before, 0.3f);

    animator->Play("Scream");
    animator->Advance(0.5f);
    Vector3 face = model->InverseTransformDirection(Child(actor, "head")->forward());
    // The direction has length 1, so a y above 0.4 means the face is tilted up by more than about
    // 24 degrees.
    EXPECT_GT(face.y, 0.4f);  // head thrown back, face up

    // Taken before the climb so that only its own rise is measured. Root motion is switched on
    // just after, because without it the clip would not move the model's transform.
    Vector3 start = model->position();
    animator->applyRootMotion = true;
    animator->Play("StartClimbingLadder");
    animator->Advance(0.6f);
    animator->Advance(0.6f);
    // Two advances of 0.6 s cover 1.2 s of the climb state, in which the model has to rise by more
    // than 0.8.
    EXPECT_GT(model->position().y - start.y, 0.8f);
}

// The zombie holds its arms out, so the opposite swing of arms and legs is checked on a human at
// the first pose of the walk: left foot and right hand in front, left hand behind.
TEST_F(ShippedContentTest, HumanWalkSwingsArmsAgainstLegs) {
    GameObject* actor = Spawn("characters/bandit_red");
    auto* animator = actor->GetComponentInChildren<Animator>();
    Transform* model = animator->transform();
    auto local = [&](const char* bone) {
        return model->InverseTransformPoint(Child(actor, bone)->position());
    };
    animator->Play("Walking");
    animator->Advance(0);
    EXPECT_GT(local("foot_l").z, 0.1f);  // left leg forward ...
    EXPECT_GT(local("hand_r").z, 0.1f);  // ... right arm forward
    EXPECT_LT(local("hand_l").z, -0.05f);
}

}  // namespace
}  // namespace engine::test
