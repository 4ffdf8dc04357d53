/*
 * Holds the one process-wide identity. Setting it replaces the strings, so don't keep pointers
 * into them across SetAppIdentity().
 */
#include "engine/platform/AppIdentity.h"

#include <stdexcept>

namespace engine {

namespace {
AppIdentity& Identity() {
    static AppIdentity identity;
    return identity;
}
}  // namespace

void SetAppIdentity(AppIdentity identity) {
    if (identity.name.empty()) throw std::invalid_argument("the app's name is empty");
    Identity() = std::move(identity);
}

const AppIdentity& GetAppIdentity() { return Identity(); }

}  // namespace engine
