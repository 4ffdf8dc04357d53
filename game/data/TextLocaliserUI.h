#pragma once
// Localises the text of the UI element it sits on, by key. Refreshes before its first frame,
// whenever it is enabled again, and on the "OnLocalize" broadcast.
//
// The text lives in the engine::ui::Text on the same object; `text` mirrors what was last written
// (and is the text itself on an object without one, as in headless tools).

#include "engine/core/Component.h"

#include <string>

class TextLocaliserUI : public engine::Behaviour {
public:
    std::string key;  // authored
    bool started = false;
    std::string text;

    void Start() override;
    void OnEnable() override;
    void OnLocalize();

    // Reflection: the fields and the "OnLocalize" message.
    static void Register();
};
