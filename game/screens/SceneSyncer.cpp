/*
 * Stage changes go through one coroutine: LoadScene records the request, then LoadSceneAsync
 * covers the screen, loads, and either uncovers it or leaves a message up. OnClickBack leads from
 * that message to LoadScene again with a row NextPlayableStage has checked. The poster follows
 * StageManager's sceneStage rather than the scene name, so callers set that stage first.
 */
#include "game/screens/SceneSyncer.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/LocalFile.h"
#include "game/data/StageManager.h"
#include "game/data/TableManager.h"
#include "game/screens/ScreenSprites.h"

#include <memory>

using namespace engine;

void SceneSyncer::Awake() {
    // The duplicate leaves before touching `Instance`, and OnDestroy's own check keeps its removal
    // from clearing the kept one.
    if (Instance && Instance.get() != this) {
        Destroy(gameObject());
        return;
    }
    Instance = this;
    // The topmost ancestor is marked, so the whole hierarchy around the overlay survives the scene
    // change.
    GameObject* root = gameObject();
    while (root->parent()) root = root->parent();
    DontDestroyOnLoad(root);
    if (messagePanel) messagePanel->SetActive(false);
}

void SceneSyncer::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void SceneSyncer::LoadScene(const std::string& scene) {
    lastRequested = scene;
    // Running tweens, endless ones included, end before the objects they move are unloaded.
    Tween::KillAll();
    StartCoroutine(LoadSceneAsync(scene));
}

bool SceneSyncer::SceneExists(const std::string& scene) {
    // The name is checked before it becomes part of a resource path.
    if (scene.empty() || Resources::ValidateName(scene)) return false;
    return Resources::Exists("scenes/" + scene, ".scene.json");
}

int SceneSyncer::NextPlayableStage(int from) {
    const TableManager* tables = TableManager::Instance();
    const int rows = static_cast<int>(tables->Stages().Count());
    for (int i = 0; i < rows; ++i) {
        // Keys start at 1 and `from` must be at least 1. With 6 rows and `from` 5 the order is 5,
        // 6, 1, 2, 3, 4; with no rows the loop, and so the modulo, never runs.
        const int key = (from - 1 + i) % rows + 1;
        if (SceneExists(tables->GetStageScene(key))) return key;
    }
    return 0;
}

void SceneSyncer::ShowPoster() {
    const int stage = StageManager::Instance()->sceneStage;
    const ui::Sprite* poster =
        screens::FindSprite("WantedImage/" + TableManager::Instance()->GetWantedImage(stage));
    if (image) image->setSprite(poster);
    if (wantedBack) wantedBack->gameObject()->SetActive(poster != nullptr);
    if (image) image->gameObject()->SetActive(poster != nullptr);
    if (special) special->gameObject()->SetActive(poster == nullptr);
}

// `scene` is taken by value because the coroutine still needs it after its waits, when the
// caller's string may be gone.
Routine SceneSyncer::LoadSceneAsync(std::string scene) {
    if (messagePanel) messagePanel->SetActive(false);
    ShowPoster();
    if (transition) transition->SetBool("Flag", true);
    co_await Seconds(transitionTime);
    const bool exists = SceneExists(scene);
    if (exists) {
        std::shared_ptr<AsyncOperation> op = SceneManager::instance().LoadSceneAsync(scene);
        co_await Until([](const std::shared_ptr<AsyncOperation>& o) { return o->isDone(); }, op);
    }
    // A finished operation is not proof of success, so the active scene's name is compared too.
    if (!exists || SceneManager::instance().activeSceneName() != scene) {
        // Stay covered: the stage behind is over, and a black screen would say nothing.
        Log::Error("SceneSyncer: the scene \"" + scene + "\" of stage " +
                   std::to_string(StageManager::Instance()->sceneStage) + " cannot be loaded");
        if (messageText)
            messageText->setText("The stage \"" + scene +
                                 "\" cannot be loaded.\nIt is missing from this build.");
        if (messagePanel) messagePanel->SetActive(true);
        co_return;
    }
    if (transition) transition->SetBool("Flag", false);
}

void SceneSyncer::OnClickBack() {
    StageManager* sm = StageManager::Instance();
    // The search starts at the current stage itself, which is retried if its scene exists.
    const int key = NextPlayableStage(sm->sceneStage);
    if (key == 0) {
        if (messageText) messageText->setText("No stage of this build can be loaded.");
        return;
    }
    sm->sceneStage = key;
    LocalFile::Instance()->UpdateSceneStage(key);
    LoadScene(TableManager::Instance()->GetStageScene(key));
}
