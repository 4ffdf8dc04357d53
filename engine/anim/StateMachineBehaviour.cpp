/*
 * Keeps a table from type names to factories; Register fills it and Create looks a type up and
 * runs its factory, so a type must be registered before a controller naming it is parsed.
 */
#include "engine/anim/StateMachineBehaviour.h"

#include <map>

namespace engine {

namespace {
// Built on first use, so registration during static initialisation finds the map ready.
std::map<std::string, StateMachineBehaviour::Factory, std::less<>>& Factories() {
    static std::map<std::string, StateMachineBehaviour::Factory, std::less<>> f;
    return f;
}
}  // namespace

// Registering a type again replaces its factory.
void StateMachineBehaviour::Register(std::string type, Factory factory) {
    Factories()[std::move(type)] = std::move(factory);
}

std::shared_ptr<StateMachineBehaviour> StateMachineBehaviour::Create(std::string_view type,
                                                                     const nlohmann::json& j,
                                                                     std::string& error) {
    auto it = Factories().find(type);
    if (it == Factories().end()) {
        error = "unknown state behaviour \"" + std::string(type) + "\"";
        return nullptr;
    }
    auto b = it->second(j, error);
    // Guarantees that a null result comes with a message.
    if (!b && error.empty()) error = "state behaviour \"" + std::string(type) + "\" could not be made";
    return b;
}

}  // namespace engine
