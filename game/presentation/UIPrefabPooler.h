#pragma once
// The HUD's pool of floating HP bars. Empty until the HUD exists, so an actor shows no bar.

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

class UIPrefabPooler : public engine::Behaviour {
public:
    engine::GameObject* GetObject() { return nullptr; }
};
