#include "game/data/ParticleMaterialTextureLocaliserUI.h"

#include "engine/scene/Reflect.h"
#include "game/common/DictionaryField.h"
#include "game/data/LocalisationSystem.h"

void ParticleMaterialTextureLocaliserUI::Start() {
    started = true;
    OnLocalize();
}

void ParticleMaterialTextureLocaliserUI::OnEnable() {
    if (started) OnLocalize();
}

void ParticleMaterialTextureLocaliserUI::OnLocalize() {
    const std::string lang = LocalisationSystem::language();
    if (!datas.ContainsKey(lang)) datas.Add(lang, std::string());
    mainTexture = datas.at(lang);
}

void ParticleMaterialTextureLocaliserUI::Register() {
    engine::Reflect<ParticleMaterialTextureLocaliserUI, engine::Behaviour>(
        "ParticleMaterialTextureLocaliserUI")
        .field("datas", &ParticleMaterialTextureLocaliserUI::datas)
        .field("mainTexture", &ParticleMaterialTextureLocaliserUI::mainTexture)
        .message("OnLocalize", &ParticleMaterialTextureLocaliserUI::OnLocalize);
}
