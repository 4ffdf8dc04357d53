/*
 * Start, a later enable and the reflected message all lead to OnLocalize, which picks the name for
 * the current language, resolves it in the sprite atlas and hands the result to the particle
 * system.
 */
#include "game/data/ParticleMaterialTextureLocaliserUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UIParticleSystem.h"
#include "game/common/DictionaryField.h"
#include "game/data/LocalisationSystem.h"

void ParticleMaterialTextureLocaliserUI::Start() {
    started = true;
    OnLocalize();
}

void ParticleMaterialTextureLocaliserUI::OnEnable() {
    // An enable that comes before Start is skipped, since Start does a refresh itself.
    if (started) OnLocalize();
}

void ParticleMaterialTextureLocaliserUI::OnLocalize() {
    const std::string lang = LocalisationSystem::language();
    // Added first so that the lookup below finds the key.
    if (!datas.ContainsKey(lang)) datas.Add(lang, std::string());
    mainTexture = datas.at(lang);
    auto* particles = GetComponent<engine::ui::UIParticleSystem>();
    if (!particles) return;
    // An empty name is a valid choice and skips the atlas; only a non-empty name that is not found
    // is logged.
    const engine::ui::Sprite* sprite =
        mainTexture.empty() ? nullptr : engine::ui::SpriteAtlas::instance().Find(mainTexture);
    if (!mainTexture.empty() && !sprite)
        engine::Log::Error("ParticleMaterialTextureLocaliserUI on " + gameObject()->path() +
                           ": no sprite \"" + mainTexture + "\" for " + lang);
    particles->setMainTexture(sprite);
}

void ParticleMaterialTextureLocaliserUI::Register() {
    engine::Reflect<ParticleMaterialTextureLocaliserUI, engine::Behaviour>(
        "ParticleMaterialTextureLocaliserUI")
        .field("datas", &ParticleMaterialTextureLocaliserUI::datas)
        .field("mainTexture", &ParticleMaterialTextureLocaliserUI::mainTexture)
        .message("OnLocalize", &ParticleMaterialTextureLocaliserUI::OnLocalize);
}
