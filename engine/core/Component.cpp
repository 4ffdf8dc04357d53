/*
 * Answers a component's questions about its object and passes changes of the enabled flag on to
 * the World. The name and tag getters need a component that is already attached, while CompareTag
 * and isActiveAndEnabled answer false without an object.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <cstring>

namespace engine {

Component::Component() = default;
Component::~Component() = default;

const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view t) const { return gameObject_ && gameObject_->CompareTag(t); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::setEnabledInternal(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the call, so the World sees the new value.
    enabled_ = enabled;
    World::instance().onEnabledChanged(*this);
}

std::string ShortTypeName(const std::type_info& t) {
    std::string full = DemangledName(t);
    // Drop namespaces but keep template arguments intact ("engine::Foo<int>" -> "Foo<int>").
    size_t angle = full.find('<');
    // Searching backwards from the bracket ignores any :: among the arguments:
    // engine::Foo<engine::Bar> gives Foo<engine::Bar>.
    size_t cut = full.rfind("::", angle == std::string::npos ? std::string::npos : angle);
    return cut == std::string::npos ? full : full.substr(cut + 2);
}

}  // namespace engine
