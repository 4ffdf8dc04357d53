#include "game/screens/SceneSyncer.h"

#include "engine/scene/SceneManager.h"

void SceneSyncer::LoadScene(const std::string& scene) {
    lastRequested = scene;
    engine::SceneManager::instance().LoadScene(scene);
}
