#pragma once
// Shows a texture per language on the element it sits on. Refreshes before its first frame,
// whenever it is enabled again, and on the "OnLocalize" broadcast. A language without an entry
// gets an empty one, so it shows no texture.
//
// The texture goes to the material of the engine::ui::UIParticleSystem on the same object;
// `mainTexture` keeps the chosen sprite's asset name (empty: none). A name the atlas lacks is
// logged with the object's path and leaves the particles untextured.

#include "engine/core/Component.h"
#include "game/common/SerializableDictionary.h"

#include <map>
#include <string>

using DictionaryTexture2DLocaliser = SerializableDictionary<std::string, std::string>;  // language -> texture

class ParticleMaterialTextureLocaliserUI : public engine::Behaviour {
public:
    DictionaryTexture2DLocaliser datas;  // authored
    bool started = false;
    std::string mainTexture;

    void Start() override;
    void OnEnable() override;
    void OnLocalize();

    // Reflection: the fields (datas as a JSON object) and the "OnLocalize" message.
    static void Register();
};
