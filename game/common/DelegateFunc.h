#pragma once
// The callback signatures passed between the game's subsystems, gathered on one class so they
// read the same everywhere (DelegateFunc::call, DelegateFunc::callParam04<HitData>).

#include "engine/core/Component.h"

#include <functional>

class DelegateFunc : public engine::Component {
public:
    using call = std::function<void()>;
    using callParam01 = std::function<void(int)>;
    using callParam02 = std::function<void(int)>;
    template <class T>
    using callParam04 = std::function<void(T)>;
};
