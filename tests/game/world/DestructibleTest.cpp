/*
 * Drives the destructible props of a stage, from barrels, gas tanks, HP boxes and castles to
 * dropped cargo and the goal trigger, and checks what each does to health, visibility and the
 * finished flag. The tests build small scenes by hand, run one frame so that components are set
 * up, then strike through a direct call, a flag or a simulated overlap. Simulated time advances
 * mostly in steps of 0.05 s, and the frame counts are chosen to land clearly before or after a
 * delay. A prop that is used up is recognised by its object going inactive, and a lost stage by
 * IsGameFinished on the manager. Tests that loop over variants reset the world at the top of each
 * round.
 */
#include "ObjectFixture.h"

#include "game/presentation/DirectManager.h"
#include "game/world/DropObject.h"
#include "game/world/ExplosiveObject.h"
#include "game/world/GasTankExplosion.h"
#include "game/world/HPBox.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

using namespace engine;
using objecttest::ObjectFixture;
using worldtest::Child;

namespace {

// Shares the builders for props. They create the objects but run no frame, so a test must advance
// one itself before it relies on values set up at start.
class DestructibleTest : public ObjectFixture {
protected:
    // The child must be called "mesh", because MeshShown looks it up by that name. Damage 5,
    // radius 4 and a damage delay of 0.2 s are fixed here, and the distances, health values and
    // frame counts of the explosive tests are worked out from them.
    static ExplosiveObject* MakeBarrel(const std::string& name, Vector3 pos, float explosiveDelay) {
        auto* g = GameObject::Create(name);
        g->setTag("StaticObject");
        g->transform()->setPosition(pos);
        Child(g, "mesh")->AddComponent<MeshRenderer>();
        auto* barrel = g->AddComponent<ExplosiveObject>();
        barrel->damage = 5;
        barrel->damageRadius = 4.0f;
        barrel->damageDelay = 0.2f;
        barrel->explosiveDelay = explosiveDelay;
        return barrel;
    }
    // Tells whether the blast has happened yet: the blast hides the mesh, while the object itself
    // stays active until damageDelay has passed. The lookup is dereferenced unchecked, so it suits
    // only objects with a "mesh" child that has a renderer.
    static bool MeshShown(const ExplosiveObject* barrel) {
        return barrel->gameObject()
            ->transform()
            ->Find("mesh")
            ->gameObject()
            ->GetComponent<MeshRenderer>()
            ->enabled();
    }
    // Health is assigned after the component is added, and maxHealth follows from it only once a
    // frame has run. The bar is left unset; a test that needs one assigns barInst itself.
    static HPBox* MakeBox(const std::string& name, Vector3 pos, int health) {
        auto* g = GameObject::Create(name);
        g->transform()->setPosition(pos);
        Child(g, "mesh")->AddComponent<MeshRenderer>();
        auto* box = g->AddComponent<HPBox>();
        box->health = health;
        return box;
    }
};

// --- explosives ---------------------------------------------------------------------------------

struct FuseCase {
    const char* name;
    // Fuse length given to the barrel. It has an effect only when the barrel also has a blinking
    // sphere, which is why it can differ from blastAt.
    float explosiveDelay;
    // Whether the barrel gets a child with a DynamiteBlink.
    bool blink;
    float blastAt;  // seconds after the hit
};
// Makes a failing case print its name instead of the raw bytes of the struct.
void PrintTo(const FuseCase& c, std::ostream* os) { *os << c.name; }

// Combines the barrel builders with a FuseCase parameter, so one test body covers all fuse
// variants.
class FuseTest : public DestructibleTest, public ::testing::WithParamInterface<FuseCase> {};

TEST_P(FuseTest, BlastsAfterItsFuseAndIsGoneAfterTheDamageDelay) {
    const FuseCase& c = GetParam();
    ExplosiveObject* barrel = MakeBarrel("Barrel", {0, 0, 0}, c.explosiveDelay);
    DynamiteBlink* blink = nullptr;
    if (c.blink) {
        auto* sphere = Child(barrel->gameObject(), "blast sphere");
        sphere->AddComponent<MeshRenderer>();
        blink = sphere->AddComponent<DynamiteBlink>();
        // The barrel knows its sphere only through this pointer; it is set before the first frame,
        // so the sphere can be hidden from the start.
        barrel->dynamiteBlink = blink;
    }
    frame(0.05);
    if (blink) {
        EXPECT_FALSE(blink->GetComponent<MeshRenderer>()->enabled()) << "hidden before the first frame";
    }

    // The hit takes effect inside this call when there is no fuse, so the mesh is checked before
    // any further frame. With blastAt at 0 it must already be hidden, with 1 it must still show.
    barrel->OnTriggerHit(nullptr);
    EXPECT_EQ(MeshShown(barrel), c.blastAt > 0) << "a blast without a fuse happens in the frame of the hit";

    bool blinked = false;
    float t = 0;
    // Stops a little over one frame short of the blast. For blastAt = 1 the limit is 0.94, so 19
    // frames run and t ends near 0.95; for blastAt = 0 the limit is negative and the loop is
    // skipped.
    while (t < c.blastAt - 0.06f) {
        frame(0.05);
        t += 0.05f;
        ASSERT_TRUE(MeshShown(barrel)) << "blasted early at " << t;
        // The sphere flickers, so a single frame may catch it hidden; seeing it shown once during
        // the fuse is enough.
        if (blink && blink->GetComponent<MeshRenderer>()->enabled()) blinked = true;
    }
    // Carries the fused barrel from 0.95 s to 1.05 s, past its blast at 1 s. An unfused one is
    // then 0.1 s past its blast, so in both cases the damage delay of 0.2 s is still running.
    frames(2, 0.05);
    EXPECT_FALSE(MeshShown(barrel));
    EXPECT_TRUE(barrel->gameObject()->activeSelf()) << "the damage waits damageDelay";
    if (blink) {
        EXPECT_TRUE(blinked);
        // The sphere ends at the size of damageRadius, 4 on each axis, and is hidden again
        // together with the mesh.
        EXPECT_EQ(blink->transform()->localScale(), Vector3(4.0f, 4.0f, 4.0f));
        EXPECT_FALSE(blink->GetComponent<MeshRenderer>()->enabled());
    }
    // Another 0.25 s takes both kinds beyond the damage delay: about 0.35 s after an unfused hit,
    // and 1.3 s after a fused one, whose damage is due at about 1.2 s.
    frames(5, 0.05);
    EXPECT_FALSE(barrel->gameObject()->activeSelf());
}

// The middle case has a fuse of 1 s but no sphere and still expects the blast at 0, which pins
// down that the delay belongs to the blinking sphere.
INSTANTIATE_TEST_SUITE_P(Fuses, FuseTest,
                         ::testing::Values(FuseCase{"NoFuse", 0.0f, false, 0.0f},
                                           FuseCase{"FuseWithoutSphere", 1.0f, false, 0.0f},
                                           FuseCase{"FuseWithBlinkingSphere", 1.0f, true, 1.0f}),
                         [](const auto& tc) { return std::string(tc.param.name); });

// Follows a chain reaction through its two blasts. The zombie at x = 1.5 is 1.5 from both A and B,
// so it is hurt twice, while C is 10 from A and 7 from B and stays whole.
TEST_F(DestructibleTest, AnExplosionSetsOffTheBarrelsInItsRadiusOnly) {
    GameManager* gm = MakeManager();
    ExplosiveObject* a = MakeBarrel("A", {0, 0, 0}, 0.0f);
    ExplosiveObject* b = MakeBarrel("B", {3, 0, 0}, 0.0f);   // inside A's radius of 4
    ExplosiveObject* c = MakeBarrel("C", {10, 0, 0}, 0.0f);  // 7 from B: outside every blast
    Enemy* zombie = MakeEnemy("Zombie", {1.5f, 0, 0}, false);
    zombie->health = 20;
    // The explosives and the enemy are entered in the manager's lists by hand, so the scene known
    // to the manager is exactly this one.
    gm->staticObjs = {a, b, c};
    gm->actors = {zombie};
    gm->enemys = {zombie};
    frame(0.05);

    a->OnTriggerHit(nullptr);
    frames(5, 0.05);  // A's damage at 0.2 s lights B, whose blast is at once
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_TRUE(b->gameObject()->activeSelf());
    // B is already in its second phase: its mesh is gone, but its own damage is still to come, so
    // the zombie has lost only A's 5 points, 20 to 15.
    EXPECT_FALSE(MeshShown(b));
    EXPECT_EQ(zombie->health, 15);

    // B's damage falls due about 0.2 s after A's, near 0.4 s. These frames reach 0.55 s, which
    // leaves room to notice a barrel that damages more than once.
    frames(6, 0.05);
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_EQ(zombie->health, 10) << "each blast damages once";
    EXPECT_TRUE(c->gameObject()->activeSelf());
    EXPECT_TRUE(MeshShown(c));
}

// The shot is represented only by the flag on GasTankProp; the blast follows in the next frame.
// With a radius of 3, the enemy at distance 2 drops from 20 to 13 and the one at 6 is untouched.
TEST_F(DestructibleTest, AGasTankBlowsUpOnceWhenAShotSetsItsFlag) {
    GameManager* gm = MakeManager();
    auto* tank = GameObject::Create("GasTank");
    Child(tank, "mesh")->AddComponent<MeshRenderer>();
    auto* prop = tank->AddComponent<GasTankProp>();
    auto* blast = tank->AddComponent<GasTankExplosion>();
    blast->damage = 7;
    blast->damageRadius = 3.0f;
    Enemy* near = MakeEnemy("Near", {2, 0, 0}, false);
    Enemy* far = MakeEnemy("Far", {6, 0, 0}, false);
    near->health = far->health = 20;
    gm->actors = {near, far};
    gm->enemys = {near, far};
    frames(3, 0.05);
    EXPECT_TRUE(tank->activeSelf()) << "nothing happens before the shot";

    prop->isHit = true;
    frame(0.05);
    EXPECT_FALSE(tank->activeSelf());
    EXPECT_EQ(near->health, 13);
    EXPECT_EQ(far->health, 20);
    // The tank is switched back on and the test leaves isHit set, so only the explosion's own
    // memory of having gone off keeps it from firing again.
    tank->SetActive(true);
    frames(3, 0.05);
    EXPECT_EQ(near->health, 13) << "a tank blows up once";
}

// --- HP boxes and castle targets ------------------------------------------------------------

TEST_F(DestructibleTest, AnHPBoxBatteredToDestructionLosesTheStageWhenItIsTheLast) {
    for (bool secondBox : {false, true}) {
        SCOPED_TRACE(secondBox ? "another box stands" : "last box");
        // Both rounds run in one test, so the world is reset and the manager, stage and boxes are
        // built anew. Otherwise a stage lost in the first round could colour the second.
        World::instance().reset();
        GameManager* gm = MakeManager();
        Stage* stage = MakeStage();
        gm->currentStage = stage;
        HPBox* box = MakeBox("Box", {0, 0, 0}, 10);
        stage->hpBoxs = {box};
        // The second box is never struck. It only has to be standing when the first one falls, so
        // that the stage is not lost.
        if (secondBox) stage->hpBoxs.push_back(MakeBox("Box 2", {4, 0, 0}, 10));
        Enemy* zombie = MakeEnemy("Zombie", {0, 0, 5}, false);
        auto* bar = GameObject::Create("HP box bar");
        auto* barUI = bar->AddComponent<HPBoxBarUI>();
        barUI->slider = bar->AddComponent<ui::Slider>();
        frame(0.05);
        // maxHealth is taken from the box's health during the first frame and is the base of the
        // bar's fraction: 7 of 10 gives 0.7 below.
        ASSERT_EQ(box->maxHealth, 10);
        ASSERT_TRUE(box->outlinable);
        EXPECT_FALSE(box->outlinable->enabled());
        box->barInst = barUI;

        box->CalculateDamage(zombie, 3);
        EXPECT_EQ(box->health, 7);
        EXPECT_FLOAT_EQ(barUI->slider->value(), 0.7f);
        EXPECT_TRUE(box->outlinable->enabled()) << "the outline flashes on a blow";
        // Five frames make 0.25 s, comfortably longer than the flash of about 0.17 s.
        frames(5, 0.05);
        EXPECT_FALSE(box->outlinable->enabled()) << "and fades in about a sixth of a second";

        // These two blows bring the health from 7 to 1, the last value at which the box must still
        // stand.
        box->CalculateDamage(zombie, 3);
        box->CalculateDamage(zombie, 3);
        EXPECT_TRUE(box->gameObject()->activeSelf());
        EXPECT_FALSE(gm->IsGameFinished);
        // Takes 3 from the remaining 1, so the box must also fall when the damage exceeds what is
        // left, not only when it hits zero exactly.
        box->CalculateDamage(zombie, 3);
        EXPECT_FALSE(box->gameObject()->activeSelf());
        EXPECT_FALSE(box->barInst);
        EXPECT_FALSE(bar->activeSelf()) << "the bar goes back to its pool";
        EXPECT_EQ(gm->IsGameFinished, !secondBox);
    }
}

TEST_F(DestructibleTest, TheBarFollowsItsBoxUntilTheDecisiveShotOrTheFinish) {
    for (bool finish : {false, true}) {
        SCOPED_TRACE(finish ? "stage finished" : "decisive shot");
        World::instance().reset();
        GameManager* gm = MakeManager();
        Camera* cam = MakeCamera({0, 1, -10});
        HPBox* box = MakeBox("Box", {3, 0, 5}, 10);
        auto* bar = GameObject::Create("HP box bar");
        box->barInst = bar->AddComponent<HPBoxBarUI>();
        frame(0.05);
        // The bar sits 2 units above the box's position, so {3, 0, 5} becomes {3, 2, 5} before
        // projection. The depth that the projection returns is dropped, because the bar lies flat
        // on the screen.
        Vector3 expected = cam->WorldToScreenPoint({3, 2, 5});
        expected.z = 0;
        EXPECT_EQ(bar->transform()->position(), expected);

        // Either condition alone must make the box let go of its bar, so each round sets just one
        // of them.
        if (finish)
            gm->IsGameFinished = true;
        else
            DirectManager::IsLastDirect = true;
        frame(0.05);
        // This flag is static and belongs to no object in the world, so it has to be cleared by
        // hand before the next round or test.
        DirectManager::IsLastDirect = false;
        EXPECT_FALSE(box->barInst);
        EXPECT_FALSE(bar->activeSelf());
    }
}

TEST_F(DestructibleTest, ACastleFlagSinksOneStepPerBlowWhateverTheDamage) {
    for (int damage : {1, 4}) {
        SCOPED_TRACE(damage);
        World::instance().reset();
        GameManager* gm = MakeManager();
        auto* g = GameObject::Create("Castle");
        auto* flag = Child(g, "flag");
        auto* castle = g->AddComponent<CastleHitObject>();
        castle->flagpoleObj = flag->transform();
        Enemy* zombie = MakeEnemy("Zombie", {0, 0, 5}, false);
        frame(0.05);
        // Both numbers are set up by the component in its first frame; the flag object itself was
        // created without a height.
        EXPECT_FLOAT_EQ(flag->transform()->localPosition().y, 4.8f);
        EXPECT_FLOAT_EQ(castle->step, 0.34f);

        castle->CalculateDamage(zombie, damage);
        castle->CalculateDamage(zombie, damage);
        // Two blows lower the flag by 0.68 to 4.12, and the result is the same for damage 1 and
        // damage 4.
        EXPECT_NEAR(flag->transform()->localPosition().y, 4.8f - 2 * 0.34f, 1e-5f);
        EXPECT_TRUE(g->activeSelf());
        while (castle->health > 0) castle->CalculateDamage(zombie, damage);
        // The loop above strikes until health is used up, so the test does not depend on how many
        // blows the default health takes.
        EXPECT_FALSE(g->activeSelf());
        EXPECT_TRUE(gm->IsGameFinished) << "a fallen castle loses the stage at once";
    }
}

// --- cargo --------------------------------------------------------------------------------------

struct CargoCase {
    const char* name;
    const char* other;  // "enemy", "wall" or "box"
    DropObject::DropType type;
    // Expected currentCollisionCount after a single entry; an enemy adds 2, another collider 1 and
    // an HP box nothing.
    int counted;
    // Whether the cargo object must be inactive after that one entry.
    bool usedUp;
    // Whether the enemy must have lost the 999 points of a cargo hit.
    bool enemyHit;
};
void PrintTo(const CargoCase& c, std::ostream* os) { *os << c.name; }

// Adds a CargoCase parameter to the prop builders, so each kind of collider and drop type runs
// through the same scene.
class CargoTriggerTest : public DestructibleTest, public ::testing::WithParamInterface<CargoCase> {};

TEST_P(CargoTriggerTest, CountsTheEntryAndIsUsedUpAsItsTypeSays) {
    const CargoCase& c = GetParam();
    Enemy* zombie = MakeEnemy("Zombie", {0, 0, 0}, false);
    // Far above the 999 points of a hit, so the enemy survives and the exact loss can be read:
    // 5000 becomes 4001.
    zombie->health = 5000;
    auto* body = Child(zombie->gameObject(), "body")->AddComponent<SphereCollider>();
    auto* wall = GameObject::Create("Wall")->AddComponent<BoxCollider>();
    auto* boxPart = GameObject::Create("Box")->AddComponent<BoxCollider>();
    // The tag is what sets this collider apart from the wall, which is otherwise the same kind of
    // object.
    boxPart->gameObject()->setTag("HPBox");
    auto* drone = GameObject::Create("Drone");
    auto* cargoObj = Child(drone, "Cargo");
    cargoObj->transform()->setPosition({0, 3, 0});
    auto* cargo = cargoObj->AddComponent<DropObject>();
    cargo->dropType = c.type;
    frame(0.05);

    // Drop takes the cargo off the drone but must keep its world position, so it starts to fall
    // from where it was carried.
    cargo->Drop();
    EXPECT_EQ(cargoObj->transform()->parent(), nullptr);
    EXPECT_EQ(cargoObj->transform()->position(), Vector3(0, 3, 0));
    // The casts give the branches one common pointer type. A name other than "enemy" or "wall"
    // selects the box.
    Collider* other = std::string(c.other) == "enemy"  ? static_cast<Collider*>(body)
                      : std::string(c.other) == "wall" ? static_cast<Collider*>(wall)
                                                       : static_cast<Collider*>(boxPart);
    // The handler is called directly, so the colliders need not overlap and exactly one entry is
    // counted.
    cargo->OnTriggerEnter(*other);
    EXPECT_EQ(cargo->currentCollisionCount, c.counted);
    EXPECT_EQ(cargoObj->activeSelf(), !c.usedUp);
    EXPECT_EQ(zombie->health, c.enemyHit ? 5000 - 999 : 5000);
}

// The first two cases differ only in drop type: both count 2 and hurt the enemy, but only the
// exploding cargo is used up by it.
INSTANTIATE_TEST_SUITE_P(
    Entries, CargoTriggerTest,
    ::testing::Values(
        CargoCase{"EnemyCountsTwice", "enemy", DropObject::DropType::Physics, 2, false, true},
        CargoCase{"EnemyWithExplosion", "enemy", DropObject::DropType::FreefallExplosion, 2, true, true},
        CargoCase{"OtherTriggerUsesItUp", "wall", DropObject::DropType::Freefall, 1, true, false},
        CargoCase{"HPBoxIgnored", "box", DropObject::DropType::Physics, 0, false, false}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(DestructibleTest, FreefallCargoFallsAtSixUnitsPerSecond) {
    auto* drone = GameObject::Create("Drone");
    drone->transform()->setPosition({2, 10, 0});
    auto* cargoObj = Child(drone, "Cargo");
    auto* cargo = cargoObj->AddComponent<DropObject>();
    cargo->dropType = DropObject::DropType::Freefall;
    frames(3, 0.05);
    EXPECT_FLOAT_EQ(cargoObj->transform()->position().y, 10.0f) << "carried until dropped";
    cargo->Drop();
    // Ten frames of 0.05 s are half a second, so the fall is 3 units, from 10 to 7, at constant
    // speed rather than accelerating. The drone's height is checked too, since a cargo still
    // attached would have no motion of its own.
    frames(10, 0.05);
    EXPECT_NEAR(cargoObj->transform()->position().y, 10.0f - 6.0f * 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(drone->transform()->position().y, 10.0f);
}

// Unlike a trigger entry, a physical contact adds only 1 to the count, even for an enemy.
TEST_F(DestructibleTest, APhysicsCargoNearlyAtRestCountsTheEnemyButDealsNoDamage) {
    Enemy* zombie = MakeEnemy("Zombie", {0, 0, 0}, false);
    zombie->health = 5000;
    auto* body = Child(zombie->gameObject(), "body")->AddComponent<SphereCollider>();
    auto* cargoObj = GameObject::Create("Cargo");
    cargoObj->AddComponent<Rigidbody>();
    auto* cargo = cargoObj->AddComponent<DropObject>();
    cargo->collisionCount = 2;
    frame(0.05);

    // Only the collider, its object and one default contact are filled in; everything else keeps
    // its default, which stands for a contact with hardly any impact.
    Collision touch;
    touch.collider = body;
    touch.gameObject = body->gameObject();
    touch.contacts.push_back({});
    cargo->OnCollisionEnter(touch);
    EXPECT_EQ(cargo->currentCollisionCount, 1);
    EXPECT_EQ(zombie->health, 5000);
    EXPECT_TRUE(cargoObj->activeSelf());
    // The same touch is reported again: it raises the count from 1 to 2, which equals
    // collisionCount, and the cargo is gone.
    cargo->OnCollisionEnter(touch);
    EXPECT_FALSE(cargoObj->activeSelf()) << "used up after collisionCount contacts";
}

// --- the goal trigger -----------------------------------------------------------------------

TEST_F(DestructibleTest, AClimberEnteringTheGoalStandsUpOnceOrLosesTheStage) {
    // The three situations the goal distinguishes. A box or a castle gives the climber something
    // to attack at the top; with neither, its arrival loses the stage.
    enum Defend { kBox, kCastle, kNothing };
    for (Defend what : {kBox, kCastle, kNothing}) {
        const bool defended = what != kNothing;
        SCOPED_TRACE(what == kBox      ? "a box to defend"
                     : what == kCastle ? "a castle to defend"
                                       : "nothing to defend");
        World::instance().reset();
        // Here the simulation raises the trigger entry instead of a direct call, so the physics
        // world is installed in each round, after the reset.
        PhysicsWorld::install();
        GameManager* gm = MakeManager();
        GameObject::Create("DirectManager")->AddComponent<DirectManager>();
        Stage* stage = MakeStage();
        gm->currentStage = stage;
        if (what == kBox) stage->hpBoxs = {MakeBox("Box", {0, 0, -10}, 10)};
        if (what == kCastle)
            stage->castleHitObjects = {GameObject::Create("Castle")->AddComponent<CastleHitObject>()};

        auto* goalObj = GameObject::Create("Goal");
        goalObj->transform()->setPosition({0, 6, 0});
        auto* trigger = goalObj->AddComponent<BoxCollider>();
        // Centred at y = 6, the trigger spans 5.5 to 6.5 in height and -2 to 2 in x, so the
        // climber at x = 0 and the walker at x = 1 both pass through it.
        trigger->setSize({4, 1, 4});
        trigger->setIsTrigger(true);
        auto* goal = goalObj->AddComponent<GoalObj>();

        Enemy* climber = MakeEnemy("Climber", {0, 0, 0});
        auto* hand = Child(climber->gameObject(), "hand");
        // The goal is entered by a tagged body part, not by the enemy's root, which has to be
        // found from the hand.
        hand->setTag("ActorPart");
        hand->AddComponent<SphereCollider>()->setRadius(0.3f);
        Enemy* walker = MakeEnemy("Walker", {1, 0, 0});  // not climbing: ignored
        auto* walkerHand = Child(walker->gameObject(), "hand");
        walkerHand->setTag("ActorPart");
        walkerHand->AddComponent<SphereCollider>()->setRadius(0.3f);
        frame(0.05);
        climber->startRotationY = 90.0f;
        climber->climbing = true;

        // Positions are set outright in steps of 0.25. A hand of radius 0.3 reaches the trigger's
        // lower face once its centre passes 5.2, around step 21, and the bound of 40 ends the loop
        // if climbing is never cleared.
        for (int i = 0; i < 40 && climber->climbing; ++i) {
            climber->transform()->setPosition({0, 0.25f * static_cast<float>(i), 0});
            walker->transform()->setPosition({1, 0.25f * static_cast<float>(i), 0});
            frame(0.05);
        }
        if (defended) {
            EXPECT_FALSE(climber->climbing);
            // One entry although two hands went through: the walker, which is not climbing, is
            // left out.
            ASSERT_EQ(goal->listEnemy.size(), 1u);
            EXPECT_EQ(goal->listEnemy[0].get(), climber);
            // On arrival the climber is turned to its startRotationY, set to 90 above, and its
            // animator heads for the end of the climb.
            EXPECT_NEAR(climber->transform()->eulerAngles().y, 90.0f, 1e-3f);
            EXPECT_EQ(objecttest::Heading(climber->GetComponentInChildren<Animator>()), "ClimbingEnd");
            EXPECT_TRUE(goalObj->activeSelf());
            EXPECT_FALSE(gm->IsGameFinished);
            // Out and back in, climbing again: it was handled already.
            climber->climbing = true;
            // The climber is taken out for one frame and put back, so a fresh entry arises. The
            // list must stay at one, as an enemy already in it is not handled twice.
            climber->transform()->setPosition({0, 0, 0});
            frame(0.05);
            climber->transform()->setPosition({0, 6, 0});
            frame(0.05);
            EXPECT_EQ(goal->listEnemy.size(), 1u);
        } else {
            // With nothing to defend, the goal switches off its object and its trigger and ends
            // the game, without recording the climber.
            EXPECT_FALSE(goalObj->activeSelf());
            EXPECT_FALSE(trigger->enabled());
            EXPECT_TRUE(gm->IsGameFinished);
            EXPECT_TRUE(goal->listEnemy.empty());
        }
    }
}

}  // namespace
