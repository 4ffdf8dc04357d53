#pragma once
// The world fixture with physics and tweens running, a scratch assets folder holding the clips
// the tasks read their lengths from, and a stage controller that is never woken: the objects
// reach it through its Instance, while its own start-up (camera, HUD, services) stays out.

#include "WorldFixture.h"

#include "game/data/StageManager.h"
#include "game/stage/GameManager.h"
#include "game/world/Enemy.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenSystem.h"

#include <fstream>

namespace objecttest {

// Clip lengths the tests check the waits against.
inline constexpr float kScream = 1.5f, kLadder = 0.8f, kClimbingEnd = 0.6f, kCrouch = 0.5f, kStand = 0.7f,
                       kThrow = 1.2f;

inline const char* kTaskController = R"({
  "layers": [ { "name": "Base Layer", "default": "Idle", "states": [
    { "name": "Idle", "clip": "Still" },
    { "name": "Scream", "clip": "ZombieScream" },
    { "name": "StartClimbingLadder", "clip": "StartClimbingLadder" },
    { "name": "RunningClimbing", "clip": "Still" },
    { "name": "ClimbingEnd", "clip": "ClimbingEnd" },
    { "name": "StandingToCrouched", "clip": "StandingToCrouched" },
    { "name": "CrouchToStanding", "clip": "CrouchToStanding" },
    { "name": "throw", "clip": "ZombieAttack" },
    { "name": "Arrived", "clip": "Still" } ] } ] })";

// The state the animator is in or fading to.
inline std::string Heading(const engine::Animator* a) {
    std::string next = a->GetNextAnimatorStateInfo(0).name;
    return next.empty() ? a->GetCurrentAnimatorStateInfo(0).name : next;
}

class ObjectFixture : public worldtest::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::PhysicsWorld::install();
        engine::TweenSystem::install();
        root_ = std::filesystem::temp_directory_path() /
                ("objects-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_ / "anim");
        const std::pair<const char*, float> clips[] = {{"Still", 1.0f},
                                                       {"ZombieScream", kScream},
                                                       {"StartClimbingLadder", kLadder},
                                                       {"ClimbingEnd", kClimbingEnd},
                                                       {"StandingToCrouched", kCrouch},
                                                       {"CrouchToStanding", kStand},
                                                       {"ZombieAttack", kThrow}};
        for (const auto& [name, length] : clips)
            std::ofstream(root_ / "anim" / (std::string(name) + ".clip.json"))
                << "{ \"length\": " << length << ", \"curves\": [] }";
        engine::Resources::setRoot(root_);
    }
    void TearDown() override {
        GameManager::Instance = nullptr;
        WorldFixture::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // An enemy with a "model" child whose animator knows the task states; `clips` false leaves
    // the animator without a controller (every clip length reads 0).
    static Enemy* MakeEnemy(const std::string& name, engine::Vector3 pos, bool clips = true) {
        auto* g = engine::GameObject::Create(name);
        g->setTag("Actor");
        g->transform()->setPosition(pos);
        auto* model = worldtest::Child(g, "model");
        auto* animator = model->AddComponent<engine::Animator>();
        animator->logWarnings = false;
        if (clips)
            animator->setController(
                engine::RuntimeAnimatorController::Parse(kTaskController, "Tasks", "Tasks"));
        return g->AddComponent<Enemy>();
    }

    // The stage controller on an inactive object, so it never starts the stage by itself.
    GameManager* MakeManager() {
        auto* g = engine::GameObject::Create("GameManager");
        g->SetActive(false);
        auto* gm = g->AddComponent<GameManager>();
        GameManager::Instance = gm;
        return gm;
    }

    static Stage* MakeStage() { return engine::GameObject::Create("Stage1")->AddComponent<Stage>(); }

private:
    std::filesystem::path root_;
};

}  // namespace objecttest
