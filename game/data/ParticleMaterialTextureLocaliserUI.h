#pragma once
// Shows a texture per language on the element it sits on. Refreshes before its first frame,
// whenever it is enabled again, and on the "OnLocalize" broadcast. A language without an entry
// gets an empty one, so it shows no texture.
//
// The engine has no UI particle component yet, so `mainTexture` stands in for its material's
// main texture and holds the texture's asset name.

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
