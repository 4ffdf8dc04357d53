/*
 * Covers enemies from climbing and the first touch to death, the curved flight of FlyEnemy and the
 * message above an NPC's head. Actors are built by the fixture and changed through their public
 * fields, then frames are run and transform, animator or effect state is read back. Pause and
 * shared materials come from the manager, while points go to the StageManager singleton. Delays
 * are tested from both sides, with one check before they run out and one after.
 */
#include "WorldFixture.h"

#include "game/data/StageManager.h"
#include "game/world/Enemy.h"
#include "game/world/FlyEnemy.h"
#include "game/world/NPC.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <memory>

#include <gtest/gtest.h>

using namespace engine;
using worldtest::Child;
using worldtest::WorldFixture;

namespace {

class EnemyTest : public WorldFixture {
protected:
    // The singleton keeps its points between tests, so it is reset here, before the world it was
    // used with is torn down.
    void TearDown() override {
        StageManager::ResetForTests();
        WorldFixture::TearDown();
    }
};

// Also looks at the state being blended into, so a transition that has begun but not finished
// counts as playing.
bool Playing(Animator* a, const char* state) {
    return a->GetCurrentAnimatorStateInfo(0).IsName(state) || a->GetNextAnimatorStateInfo(0).IsName(state);
}

TEST_F(EnemyTest, AClimberRisesAtItsSpeedOnlyWhileAliveAndPlaying) {
    struct Case {
        bool climbing, alive, paused;
        // Expected height after the ten frames below: 1.5 units per second for 1 s gives 1.5 when
        // the enemy climbs, is alive and the game runs; otherwise it stays at 0.
        float rise;
    } cases[] = {
        {true, true, false, 1.5f},
        {false, true, false, 0},
        {true, false, false, 0},
        {true, true, true, 0},
    };
    GameManager* gm = MakeGameManager();
    for (const Case& c : cases) {
        Enemy* e = MakeActor<Enemy>("Climber");
        e->speed = 1.5f;
        e->climbing = c.climbing;
        e->health = c.alive ? 1 : 0;
        // Set in every round, so the pause of one case does not leak into the next.
        gm->isPaused = c.paused;
        e->transform()->setPosition({2, 0, 3});
        frames(10, 0.1);
        Vector3 p = e->transform()->position();
        EXPECT_NEAR(p.y, c.rise, 1e-3f) << c.climbing << c.alive << c.paused;
        EXPECT_FLOAT_EQ(p.x, 2);
        EXPECT_FLOAT_EQ(p.z, 3);
        e->gameObject()->SetActive(false);
    }
}

TEST_F(EnemyTest, TheAnimatorSpeedFollowsTheEnemySpeed) {
    Enemy* e = MakeActor<Enemy>("E");
    e->speed = 2.5f;
    frames(2);
    EXPECT_FLOAT_EQ(e->animator->GetFloat("animSpeed"), 2.5f);
}

TEST_F(EnemyTest, FirstTouchStartsTheAttackOnlyOnAnEnemyAlreadyInPlay) {
    Enemy* waiting = MakeActor<Enemy>("Waiting");
    waiting->standAttack = true;
    Enemy* standing = MakeActor<Enemy>("Standing");
    standing->standAttack = true;
    Enemy* walker = MakeActor<Enemy>("Walker");
    walker->attack = true;
    walker->spawnDelay = 1.0f;
    frame();
    // Switched off only while the event is delivered and back on afterwards, so its missing attack
    // shows that the event was ignored rather than that its animator could not run.
    waiting->gameObject()->SetActive(false);  // still waiting to spawn
    for (Enemy* e : {waiting, standing, walker}) e->OnGameStartEvent();
    waiting->gameObject()->SetActive(true);
    // At 0.2 s the walker's spawn delay of 1 s is still running; the ten frames further down bring
    // the total to 1.2 s.
    frames(2, 0.1);
    EXPECT_TRUE(Playing(standing->animator, "Attack"));
    EXPECT_FALSE(Playing(waiting->animator, "Attack"));
    EXPECT_FALSE(Playing(walker->animator, "Walking")) << "the walk waits for the spawn delay";
    frames(10, 0.1);
    EXPECT_TRUE(Playing(walker->animator, "Walking"));
}

TEST_F(EnemyTest, DeathPaysThePointsOnce) {
    Enemy* e = MakeActor<Enemy>("E");
    e->point = 3;
    auto* berserk = GameObject::Create("Berserk");
    e->berserkEffectInst = berserk;
    frame();
    StageManager::Instance()->point = 4;
    // This single point of damage already kills and pays, 4 + 3 = 7. The explicit OnDead
    // afterwards would make it 10 if points were paid per call.
    e->OnTriggerDamage(1);
    e->OnDead(true);
    EXPECT_EQ(StageManager::Instance()->point, 7);
    frame();
    EXPECT_FALSE(e->berserkEffectInst) << "the berserk effect goes with the enemy";
}

TEST_F(EnemyTest, BezierRunsFromTheFirstToTheLastControlPoint) {
    const Vector3 p0{0, 0, 0}, p1{0, 4, 0}, p2{4, 4, 0}, p3{4, 0, 0};
    struct Case {
        // At t = 0.5 the cubic weights are 1, 3, 3 and 1 eighths, which gives the point (2, 3, 0);
        // the ends must coincide with p0 and p3.
        float t;
        Vector3 at;
    } cases[] = {{0, p0}, {1, p3}, {0.5f, (p0 + p1 * 3.0f + p2 * 3.0f + p3) / 8.0f}};
    for (const Case& c : cases) {
        Vector3 b = FlyEnemy::Bezier(p0, p1, p2, p3, c.t);
        EXPECT_NEAR(Vec3::Distance(b, c.at), 0, 1e-5f) << c.t;
    }
}

TEST_F(EnemyTest, AFlyerWithOneRouteFliesItAgainAndAgain) {
    auto* route = GameObject::Create("Route");
    const Vector3 points[] = {{0, 5, 0}, {0, 5, 10}, {10, 5, 10}, {10, 5, 0}};
    // The route's children serve as control points in the order they are created, so the curve is
    // defined by child order and not by name.
    for (const Vector3& p : points) Child(route, "p")->transform()->setPosition(p);
    FlyEnemy* fly = MakeActor<FlyEnemy>("Dragon");
    fly->routes = {route->transform()};
    fly->speed = 0.5f;  // one route every 2 s
    frames(5, 0.1);
    ASSERT_GT(fly->tParam, 0.0f);
    // Uses the flyer's own tParam rather than elapsed time, so the check holds whichever frame the
    // flight started in.
    Vector3 expected = FlyEnemy::Bezier(points[0], points[1], points[2], points[3], fly->tParam);
    EXPECT_NEAR(Vec3::Distance(fly->transform()->position(), expected), 0, 1e-4f);
    bool wrapped = false;
    float last = fly->tParam;
    // Six seconds at 2 s per route, enough for several rounds. A tParam lower than in the frame
    // before marks a restart, and with one route the index has to come back to 0.
    for (int i = 0; i < 60; ++i) {
        frame(0.1);
        EXPECT_EQ(fly->routeToGo, 0);
        if (fly->tParam < last) wrapped = true;
        last = fly->tParam;
    }
    EXPECT_TRUE(wrapped) << "the route starts over";
}

TEST_F(EnemyTest, AFlyerHoversWhilePausedAndFallsWhenDead) {
    GameManager* gm = MakeGameManager();
    auto* route = GameObject::Create("Route");
    for (int i = 0; i < 4; ++i) Child(route, "p")->transform()->setPosition({float(i), 5, float(i * i)});
    FlyEnemy* fly = MakeActor<FlyEnemy>("Dragon");
    auto* body = Child(fly->gameObject(), "body")->AddComponent<Rigidbody>();
    body->setIsKinematic(false);
    body->setUseGravity(false);
    fly->routes = {route->transform()};
    fly->speed = 0.2f;
    frames(3, 0.1);
    gm->isPaused = true;
    // One frame lets the pause take hold before tParam is noted; from then on it must not change.
    frame(0.1);
    float held = fly->tParam;
    frames(5, 0.1);
    EXPECT_FLOAT_EQ(fly->tParam, held);
    EXPECT_TRUE(body->isKinematic());
    gm->isPaused = false;
    // The pause is lifted first, so the body must go from kinematic hovering to falling under
    // gravity through death itself.
    fly->OnTriggerDamage(1);
    frames(2, 0.1);
    EXPECT_TRUE(body->useGravity());
    EXPECT_FALSE(fly->coroutineAllowed) << "a dead flyer never takes off again";
}

TEST_F(EnemyTest, WithoutAMessageLayerTheHeadMessageGoesOnTheHud) {
    GameManager* gm = MakeGameManager();
    auto* hud = GameObject::Create("GameUI");
    // allwaysVisible is not set on the manager here, so the message has to fall back to this child
    // of the manager.
    hud->transform()->SetParent(gm->transform(), false);
    auto* effect = GameObject::Create("Message");
    effect->AddComponent<ui::RectTransform>();
    effect->AddComponent<ui::UIParticleSystem>();
    effect->SetActive(false);
    NPC* vip = MakeActor<NPC>("VIP");
    vip->headMessageCanvasEffect = effect;
    frame();
    ASSERT_TRUE(vip->headMessageCanvasEffectInst);
    EXPECT_EQ(vip->headMessageCanvasEffectInst->transform()->parent(), hud->transform());
}

}  // namespace

namespace {

TEST_F(EnemyTest, ADeadEnemyTakesTheDeadMaterialAfterAMoment) {
    GameManager* gm = MakeGameManager();
    gm->deadMaterial = std::make_shared<Material>("Dead");
    gm->deadMaterial->setColor(Color(0.2f, 0.2f, 0.2f, 1));
    Enemy* e = MakeActor<Enemy>("E");
    auto* skin = Child(e->gameObject(), "mesh")->AddComponent<SkinnedMeshRenderer>();
    skin->materials = {std::make_shared<Material>("Skin"), std::make_shared<Material>("Cloth")};
    frame();
    e->OnTriggerDamage(1);
    // After 0.2 s the old materials must still be in place; the next two frames reach 0.4 s, by
    // which time they have been swapped.
    frames(2, 0.1);
    EXPECT_EQ(skin->materials[0]->name(), "Skin");
    frames(2, 0.1);
    ASSERT_EQ(skin->materials.size(), 2u);
    // The slot count stays at two. Every slot matches the dead material in name and colour but is
    // a separate object, so changing one enemy's copy leaves the shared material alone.
    for (const auto& m : skin->materials) {
        EXPECT_EQ(m->name(), "Dead");
        EXPECT_NE(m.get(), gm->deadMaterial.get()) << "each slot gets its own copy";
        EXPECT_EQ(m->color(), gm->deadMaterial->color());
    }
}

TEST_F(EnemyTest, TheHeadMessageWaitsForTheFirstTouchAndFollowsTheAI) {
    GameManager* gm = MakeGameManager();
    auto* hud = GameObject::Create("AllwaysVisible");
    gm->allwaysVisible = hud->transform();
    auto* effect = GameObject::Create("Message");
    effect->AddComponent<ui::RectTransform>();
    effect->AddComponent<ui::UIParticleSystem>();
    effect->SetActive(false);
    NPC* vip = MakeActor<NPC>("VIP");
    vip->headMessageCanvasEffect = effect;
    frame();
    // The instance already exists after the first frame and hangs under the layer given by the
    // manager, but it emits nothing until the first touch.
    ASSERT_TRUE(vip->headMessageCanvasEffectInst);
    EXPECT_EQ(vip->headMessageCanvasEffectInst->transform()->parent(), hud->transform());
    auto* ps = vip->headMessageCanvasEffectInst->GetComponent<ui::UIParticleSystem>();
    EXPECT_FALSE(ps->isEmitting());
    vip->OnGameStartEvent();
    EXPECT_TRUE(ps->isEmitting());
    // Switching the AI off stops new particles only; the system itself keeps playing, so switching
    // it on again merely resumes emission.
    vip->SetActiveAI(false);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying()) << "what was emitted lives on";
    vip->SetActiveAI(true);
    EXPECT_TRUE(ps->isEmitting());
}

}  // namespace
