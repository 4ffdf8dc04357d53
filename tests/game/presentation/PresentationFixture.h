/*
 * Builds and clears the world that the sound and content-name tests run in. SetUp moves the saved
 * data to a temporary folder named after the process id, so that test processes running side by
 * side keep apart, and resets the save and preference objects after the move so that no state from
 * before it is carried in. TearDown ends the world first, resets the same two objects and then
 * deletes the folder.
 */
#pragma once
// A headless world with every stage type registered, the shipped content as the resource root,
// the particle simulation and a main camera at the origin looking down +z.

#include "engine/audio/MixerEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/platform/services/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSimulation.h"
#include "engine/scene/Prefabs.h"
#include "game/GameTypes.h"
#include "game/data/LocalFile.h"
#include "support/WorldTest.h"

#include <unistd.h>

#include <filesystem>
#include <string>

namespace presentationtest {

class PresentationTest : public engine::test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        RegisterGameTypes();
        engine::ParticleSimulation::install();
        engine::Resources::setRoot(SNIPER_ASSETS_DIR);
        engine::Prefabs::Clear();
        dir_ = std::filesystem::temp_directory_path() / ("sniper_presentation_" + std::to_string(::getpid()));
        // A process id can come round again, so a folder left by an earlier run is removed before
        // use.
        std::filesystem::remove_all(dir_);
        (void)engine::Platform::usePersistentDataPath(dir_);
        LocalFile::ResetForTests();
        engine::PlayerPrefs::Unload();
        LocalFile::Instance()->GameOptionData.isSoundEffect = true;
        camera = MakeCamera({0, 0, 0});
    }
    void TearDown() override {
        WorldTest::TearDown();
        LocalFile::ResetForTests();
        engine::PlayerPrefs::Unload();
        std::filesystem::remove_all(dir_);
    }
    static engine::Camera* MakeCamera(engine::Vector3 at) {
        auto* g = engine::GameObject::Create("Main Camera");
        g->setTag("MainCamera");
        g->transform()->setPosition(at);
        auto* cam = g->AddComponent<engine::Camera>();
        cam->fieldOfView = 50.0f;
        return cam;
    }
    static engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
        auto* g = engine::GameObject::Create(name);
        g->transform()->SetParent(parent->transform(), false);
        return g;
    }
    // The count covers the whole mixer, so a test compares it before and after a step.
    static size_t Voices() { return engine::MixerEngine::instance().voiceCount(); }

    engine::Camera* camera = nullptr;
    std::filesystem::path dir_;
};

}  // namespace presentationtest
