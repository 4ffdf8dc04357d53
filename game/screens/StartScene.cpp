/*
 * One coroutine does the whole start-up, yielding a frame between steps so the bar can be redrawn.
 * Saves come first because the last step reads the saved stage from them, and the tables are set
 * up only once the remote configuration has arrived or timed out. The scene name then comes from
 * those tables and is checked before loading.
 */
#include "game/screens/StartScene.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Slider.h"
#include "game/data/GameData.h"
#include "game/data/LocalFile.h"
#include "game/data/RemoteConfig.h"
#include "game/data/TableManager.h"
#include "game/data/TovelFunc.h"
#include "game/screens/SceneSyncer.h"

using namespace engine;

namespace {

void CacheTemplate(const std::string& name) {
    // A weapon may name no projectile, which is passed over silently; a name without a template
    // only logs a warning, so start-up goes on.
    if (name.empty()) return;
    if (!Prefabs::Exists(name)) {
        Log::Warning("StartScene: no template \"" + name + "\" to cache");
        return;
    }
    (void)TovelFunc::TextureCaching<Renderer>(Prefabs::Get(name));
}

}  // namespace

void StartScene::Start() { StartCoroutine(Initialized()); }

void StartScene::SetProgress(float value) {
    progressShown.push_back(value);
    if (slider) slider->setValue(value);
}

Routine StartScene::Initialized() {
    SetProgress(0.0f);
    LocalFile::Instance()->Initialized();
    SetProgress(0.1f);
    co_await NextFrame();

    // The outline renderer keeps no shared materials to prepare here: outlines draw with the
    // scene pass's own program.
    SetProgress(0.2f);
    co_await NextFrame();

    const GameData* catalogue = GameData::Shared();
    const size_t n = cachingWeaponList.size();
    for (size_t i = 0; i < n; ++i) {
        const WeaponData* weapon = catalogue ? catalogue->GetWeapon(cachingWeaponList[i]) : nullptr;
        // A name not found among the ordinary weapons is tried as a stage weapon; one found in
        // neither is skipped, yet the bar still advances.
        if (!weapon && catalogue) weapon = catalogue->GetStageWeapon(cachingWeaponList[i]);
        if (weapon) {
            CacheTemplate(weapon->bulletProjectile);
            CacheTemplate(weapon->feverProjectile);
        }
        // This stretch starts at 0.2 and stays below 0.4: four weapons give 0.2, 0.25, 0.3 and
        // 0.35. An empty list never gets here, so `n` is not zero.
        SetProgress(0.2f + static_cast<float>(i) * 0.2f / static_cast<float>(n));
        co_await NextFrame();
    }

    for (const Ref<GameObject>& templ : soundPrefabs) {
        if (!templ) continue;
        // Only sources on the template's direct children are loaded, not those on the template
        // itself or deeper down.
        for (int c = 0; c < templ->transform()->childCount(); ++c)
            for (AudioSource* source :
                 templ->transform()->GetChild(c)->gameObject()->GetComponents<AudioSource>())
                if (source->clip()) (void)source->clip()->LoadAudioData();
    }
    SetProgress(0.6f);
    co_await NextFrame();

    for (const auto& material : preloadShaderVariantCollection)
        if (material && material->HasProperty("_MainTex")) (void)material->mainTexture();
    SetProgress(0.8f);
    co_await NextFrame();

    // Real time is used so that a changed game time scale cannot stretch the wait.
    const double deadline = Time::realtimeSinceStartup() + 1.0;
    for (;;) {
        if (RemoteConfig::Instance().IsDownloadComplete() || Time::realtimeSinceStartup() > deadline) {
            TableManager* tables = TableManager::Instance();
            tables->Initialized();
            sceneToLoad = tables->GetStageScene(LocalFile::Instance()->StageSaveData.sceneStage);
            SetProgress(1.0f);
            break;
        }
        co_await NextFrame();
    }
    // One more frame lets the full bar appear before the scene load begins.
    co_await NextFrame();
    if (!SceneSyncer::SceneExists(sceneToLoad)) {
        Log::Error("StartScene: the saved stage's scene \"" + sceneToLoad + "\" cannot be loaded");
        // The name is known to fail, but the syncer's own check then brings up its message and the
        // button back into play.
        if (SceneSyncer* syncer = SceneSyncer::Instance.get()) syncer->LoadScene(sceneToLoad);
        co_return;
    }
    SceneManager::instance().LoadScene(sceneToLoad);
}
