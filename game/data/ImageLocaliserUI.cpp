#include "game/data/ImageLocaliserUI.h"

#include "engine/scene/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "game/data/LocalisationSystem.h"

void ImageLocaliserUI::Start() {
    started = true;
    OnLocalize();
}

void ImageLocaliserUI::OnEnable() {
    if (started) OnLocalize();
}

void ImageLocaliserUI::OnLocalize() {
    const std::string lang = LocalisationSystem::language();
    if (!datas.ContainsKey(lang)) datas.Add(lang, std::string());
    sprite = datas.at(lang);
    if (engine::ui::Image* image = GetComponent<engine::ui::Image>())
        image->setSprite(sprite.empty() ? nullptr : engine::ui::SpriteAtlas::instance().Find(sprite));
}

void ImageLocaliserUI::Register() {
    using Map = std::map<std::string, std::string>;
    engine::Reflect<ImageLocaliserUI, engine::Behaviour>("ImageLocaliserUI")
        .property<Map>(
            "datas",
            [](const ImageLocaliserUI& c) {
                Map m;
                for (const auto& [k, v] : c.datas) m[k] = v;
                return m;
            },
            [](ImageLocaliserUI& c, const Map& m) {
                c.datas.Clear();
                for (const auto& [k, v] : m) c.datas.Add(k, v);
            })
        .field("sprite", &ImageLocaliserUI::sprite)
        .message("OnLocalize", &ImageLocaliserUI::OnLocalize);
}
