#include "game/data/ParticleMaterialTextureLocaliserUI.h"

#include "engine/scene/Reflect.h"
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
    using Map = std::map<std::string, std::string>;
    engine::Reflect<ParticleMaterialTextureLocaliserUI, engine::Behaviour>("ParticleMaterialTextureLocaliserUI")
        .property<Map>(
            "datas",
            [](const ParticleMaterialTextureLocaliserUI& c) {
                Map m;
                for (const auto& [k, v] : c.datas) m[k] = v;
                return m;
            },
            [](ParticleMaterialTextureLocaliserUI& c, const Map& m) {
                c.datas.Clear();
                for (const auto& [k, v] : m) c.datas.Add(k, v);
            })
        .field("mainTexture", &ParticleMaterialTextureLocaliserUI::mainTexture)
        .message("OnLocalize", &ParticleMaterialTextureLocaliserUI::OnLocalize);
}
