#pragma once
// Shows a sprite per language on the element it sits on. Refreshes before its first frame,
// whenever it is enabled again, and on the "OnLocalize" broadcast. A language without an entry
// gets an empty one, so it shows no sprite.
//
// The sprite goes to the engine::ui::Image on the same object; `sprite` keeps the chosen
// sprite's asset name (empty: none).

#include "engine/core/Component.h"
#include "game/common/SerializableDictionary.h"

#include <map>
#include <string>

using DictionaryImageLocaliser = SerializableDictionary<std::string, std::string>;  // language -> sprite

class ImageLocaliserUI : public engine::Behaviour {
public:
    DictionaryImageLocaliser datas;  // authored
    bool started = false;
    std::string sprite;

    void Start() override;
    void OnEnable() override;
    void OnLocalize();

    // Reflection: the fields (datas as a JSON object) and the "OnLocalize" message.
    static void Register();
};
