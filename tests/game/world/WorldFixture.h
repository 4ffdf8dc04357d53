#pragma once
// A headless world with the game's characters registered, a main camera, and a small animator
// controller carrying the states and parameters the characters use.

#include "support/WorldTest.h"

#include "game/stage/GameManager.h"
#include "game/world/Actor.h"
#include "game/world/WorldTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/anim/RuntimeAnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Registration.h"
#include "engine/tween/TweenSystem.h"

#include <filesystem>
#include <string>

namespace worldtest {

inline const char* kController = R"({
  "parameters": [
    { "name": "HitDir", "type": "float" }, { "name": "animSpeed", "type": "float", "default": 1 },
    { "name": "isRunning", "type": "bool" }, { "name": "isWalking", "type": "bool" },
    { "name": "isSprinting", "type": "bool" } ],
  "layers": [ { "name": "Base Layer", "default": "Idle", "states": [
    { "name": "Idle", "clip": "PoseA" },
    { "name": "Walking", "clip": "WalkForward" },
    { "name": "Attack", "clip": "Attack" },
    { "name": "Projectile_Attack", "clip": "PoseB" },
    { "name": "Hit Blend Tree", "blendTree": { "parameter": "HitDir", "children": [
        { "clip": "HitLeft", "threshold": -180 }, { "clip": "HitRight", "threshold": 180 } ] } } ] } ] })";

inline engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
    auto* g = engine::GameObject::Create(name);
    g->transform()->SetParent(parent->transform(), false);
    return g;
}

class WorldFixture : public engine::test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        previousRoot_ = engine::Resources::root();
        engine::Resources::setRoot(std::filesystem::path(SNIPER_TEST_DATA_DIR) / "assets");
        engine::RegisterEngineTypes();
        engine::RegisterAnimTypes();
        engine::PhysicsWorld::install();
        engine::TweenSystem::install();
        engine::RegisterRenderTypes();
        RegisterWorldTypes();
    }
    void TearDown() override {
        WorldTest::TearDown();
        engine::Resources::setRoot(previousRoot_);
    }

    static engine::Camera* MakeCamera(engine::Vector3 position) {
        auto* g = engine::GameObject::Create("Main Camera");
        g->setTag("MainCamera");
        g->transform()->setPosition(position);
        return g->AddComponent<engine::Camera>();
    }

    // An object with a "model" child carrying an animator; the actor component comes last, so
    // its creation hook sees the whole body.
    template <class T>
    static T* MakeActor(const std::string& name, bool withAnimator = true) {
        auto* g = engine::GameObject::Create(name);
        g->setTag("Actor");
        if (withAnimator) {
            auto* model = engine::GameObject::Create("model");
            model->transform()->SetParent(g->transform(), false);
            auto* animator = model->AddComponent<engine::Animator>();
            animator->logWarnings = false;
            animator->setController(
                engine::RuntimeAnimatorController::Parse(kController, "ActorTest", "ActorTest"));
        }
        return g->AddComponent<T>();
    }

    // A stage controller that never initialises a stage: its object stays inactive, so only its
    // fields (paused, enemies, current stage) are read.
    static GameManager* MakeGameManager() {
        auto* g = engine::GameObject::Create("GameManager");
        g->SetActive(false);
        auto* gm = g->AddComponent<GameManager>();
        GameManager::Instance = gm;
        return gm;
    }

private:
    std::filesystem::path previousRoot_;
};

}  // namespace worldtest
