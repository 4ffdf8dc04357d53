#pragma once
// Localises the text of the UI element it sits on, by key. Refreshes before its first frame,
// whenever it is enabled again, and on the "OnLocalize" broadcast.
//
// Until the UI module's text widget exists, `text` stands in for that widget's content: it is
// read as the key when `key` is empty and written with the localised text.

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
