/*
 * Swaps the loaded scenes for one read from a file. LoadScene and LoadSceneAsync only fill the
 * single pending slot, where a later request replaces an earlier one; onFrameEnd empties it and
 * calls LoadSceneNow.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Resources.h"
#include "engine/scene/SceneFile.h"

namespace engine {

SceneManager& SceneManager::instance() {
    static SceneManager m;
    return m;
}

void SceneManager::install() { World::instance().addSystem(&instance()); }

void SceneManager::LoadSceneNow(const std::string& name) {
    // Build everything first: a broken file leaves the loaded scenes untouched.
    std::string text = Resources::ReadText("scenes/" + name, ".scene.json");
    auto roots = ReadObjectFile(text, "scenes/" + name + ".scene.json");

    World& w = World::instance();
    // Listed before createScene, so the new scene is not among those unloaded.
    std::vector<Scene*> old;
    for (const auto& s : w.scenes()) old.push_back(s.get());
    Scene& scene = w.createScene(name);
    w.setActiveScene(scene);
    for (Scene* s : old) w.unloadScene(*s);

    std::vector<GameObject*> added;
    for (auto& r : roots) added.push_back(w.addRoot(scene, std::move(r), false));
    // Every root exists before the first Awake runs.
    for (GameObject* g : added) {
        // Awakes of an earlier root may destroy this one, hence the Ref; an inactive root is left
        // unactivated.
        Ref<GameObject> alive(g);
        if (alive && g->activeSelf()) w.activateTree(*g);
    }
}

void SceneManager::LoadScene(const std::string& name) { pending_ = Pending{name, nullptr, 0}; }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    pending_ = Pending{name, op, 1};
    return op;
}

std::string SceneManager::activeSceneName() const { return World::instance().activeScene().name(); }

void SceneManager::onFrameEnd() {
    if (!pending_) return;
    // LoadSceneAsync sets 1: the first frame end only counts down and reports 0.9, the second
    // loads, or keeps waiting while allowSceneActivation is false.
    if (pending_->framesToWait > 0) {
        --pending_->framesToWait;
        if (pending_->op) pending_->op->progress_ = 0.9f;
        return;
    }
    if (pending_->op && !pending_->op->allowSceneActivation) return;
    // The slot is emptied first, so a load requested by an Awake during LoadSceneNow survives for
    // the next frame end.
    Pending p = std::move(*pending_);
    pending_.reset();
    try {
        LoadSceneNow(p.name);
    } catch (const ContentError& e) {
        Log::ErrorF("cannot load scene '{}': {}", p.name, e.what());
    }
    // A load that failed with ContentError also ends as done, so routines waiting on it go on.
    if (p.op) {
        p.op->progress_ = 1.0f;
        p.op->done_ = true;
    }
}

void SceneManager::onReset() { pending_.reset(); }

}  // namespace engine
