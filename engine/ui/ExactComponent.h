#pragma once
// The component of a final class on an object, found by its exact type. The UI asks this for
// every rect each frame; GetComponent's dynamic_cast compares type names and costs more than
// the layout itself.

#include "engine/core/GameObject.h"

#include <type_traits>

namespace engine::ui {

template <class T>
T* ExactComponent(const GameObject& g) {
    static_assert(std::is_final_v<T>, "a subclass would not be found by its exact type");
    static const TypeInfo* type = &TypeOf<T>();
    for (const auto& c : g.components())
        if (&c->typeInfo() == type) return static_cast<T*>(c.get());
    return nullptr;
}

}  // namespace engine::ui
