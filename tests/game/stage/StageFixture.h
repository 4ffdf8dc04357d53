#pragma once
// A small stage built in code: a main camera, a "Stages" parent with authored stages named as in
// a three-row stage table, the controller with its HUD child, and characters made of a capsule
// body with a head sphere. Shots are real ray casts through the shot component (GameControlShot).

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "game/controls/GameControlShot.h"
#include "game/data/LocalFile.h"
#include "game/data/SniperData.h"
#include "game/data/StageManager.h"
#include "game/data/TableManager.h"
#include "game/presentation/GameUI.h"
#include "game/screens/SceneSyncer.h"
#include "game/stage/GameManager.h"
#include "game/world/Enemy.h"
#include "game/world/NPC.h"
#include "game/world/StaticObject.h"
#include "support/WorldTest.h"

#include <string>
#include <vector>

namespace stagetest {

using namespace engine;

class StageTest : public engine::test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        World::instance().addSystem(&input);
        TableManager* tables = TableManager::Instance();
        tables->SetStages(
            TableManager::BuildTable({{"Key", "Stage", "scene", "ShootingType", "TargetType", "Image",
                                       "WantedImage", "StageWeapon", "BonusWeapon"},
                                      {"1", "Stage_A", "Sandbox", "0", "Normal", "a", "w", "0", "0"},
                                      {"2", "Stage_B", "Sandbox", "0", "Normal", "b", "w", "0", "0"},
                                      {"3", "Stage_C", "Sandbox", "0", "Normal", "c", "w", "0", "0"}},
                                     "test stages"));
        LocalFile* file = LocalFile::Instance();
        file->IsStageSaveDataLoaded = true;
        file->StageSaveData.rankStage = 2;
        file->StageSaveData.sceneStage = 2;

        GameObject* cam = GameObject::Create("Main Camera");
        cam->setTag("MainCamera");
        cam->AddComponent<Camera>();

        stages = GameObject::Create("Stages");
        for (const char* name : {"Stage_A", "Stage_B", "Stage_C"}) {
            GameObject* s = GameObject::Create(name);
            s->transform()->SetParent(stages->transform(), false);
            s->AddComponent<Stage>();
        }
    }
    void TearDown() override {
        World::instance().removeSystem(&input);
        Input::reset();
        WorldTest::TearDown();
    }

    Stage* StageNamed(const std::string& name) {
        return stages->transform()->Find(name)->gameObject()->GetComponent<Stage>();
    }

    template <class T = Enemy>
    T* AddCharacter(const std::string& name, Vector3 position, int health, bool immediately = true,
                    float spawnDelay = 0) {
        GameObject* g = GameObject::Create(name);
        g->setTag("Actor");
        g->transform()->setPosition(position);
        auto* body = g->AddComponent<CapsuleCollider>();
        body->setRadius(0.4f);
        body->setHeight(1.6f);
        GameObject* head = GameObject::Create(name + " head");
        head->transform()->SetParent(g->transform(), false);
        head->transform()->setLocalPosition({0, 1.1f, 0});
        head->AddComponent<SphereCollider>()->setRadius(0.2f);
        head->AddComponent<HitPart>()->part = HitPart::Parts::Head;
        T* actor = g->AddComponent<T>();
        actor->health = actor->maxHealth = health;
        actor->ImmediatelyStart = immediately;
        actor->spawnDelay = spawnDelay;
        return actor;
    }

    // The controller and its HUD child; Start (the initialisation) runs in the next frame.
    GameManager* AddController() {
        GameObject* g = GameObject::Create("GameManager");
        GameObject* ui = GameObject::Create("GameUI");
        ui->transform()->SetParent(g->transform(), false);
        hud = ui->AddComponent<GameUI>();
        GameObject* syncer = GameObject::Create("SceneSyncer");
        syncer->AddComponent<SceneSyncer>();
        GameManager* gm = g->AddComponent<GameManager>();
        gm->sceneSyncer = syncer;
        return gm;
    }

    // The player presses the touch-to-play button (the space key, as on desktop).
    void TouchToPlay() {
        input.key("space", true);
        frame();
        input.key("space", false);
        frame();
    }

    // The hit test of a shot along the ray with a sniper of that damage as the stage's weapon.
    void Shoot(GameManager* gm, Vector3 origin, Vector3 direction, int damage) {
        ASSERT_TRUE(gm->currentStage);
        weapon.damage = damage;
        gm->currentStage->mainWeaponData = &weapon;
        if (!shooter) shooter = GameObject::Create("Shooter")->AddComponent<GameControlShot>();
        shooter->ray = Ray(origin, direction);
        shooter->HitTest();
    }
    // A shot straight at a character's body from 10 m in front of it.
    void ShootBody(GameManager* gm, Actor* target, int damage) {
        const Vector3 p = target->transform()->position() + Vector3{0, 0.5f, 0};
        Shoot(gm, p + Vector3{0, 0, -10}, {0, 0, 1}, damage);
    }

    InputSystem input;
    SniperData weapon;
    Ref<GameControlShot> shooter;  // made at the first shot of a world
    GameObject* stages = nullptr;
    GameUI* hud = nullptr;
};

}  // namespace stagetest
