/*
 * Looks up the sprite name for the current language and sets it on the Image. The started flag
 * keeps OnEnable from refreshing until Start has done the first refresh.
 */
#include "game/data/ImageLocaliserUI.h"

#include "engine/scene/Reflect.h"
#include "game/common/DictionaryField.h"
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
    // The entry must exist before at() is called below.
    if (!datas.ContainsKey(lang)) datas.Add(lang, std::string());
    sprite = datas.at(lang);
    // Without an Image on the object, only the sprite name is updated.
    if (engine::ui::Image* image = GetComponent<engine::ui::Image>())
        image->setSprite(sprite.empty() ? nullptr : engine::ui::SpriteAtlas::instance().Find(sprite));
}

void ImageLocaliserUI::Register() {
    engine::Reflect<ImageLocaliserUI, engine::Behaviour>("ImageLocaliserUI")
        .field("datas", &ImageLocaliserUI::datas)
        .field("sprite", &ImageLocaliserUI::sprite)
        .message("OnLocalize", &ImageLocaliserUI::OnLocalize);
}
