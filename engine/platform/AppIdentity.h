#pragma once
// Who the app is, as the app itself says at start-up: the engine names no product. The name
// prefixes messages and the usage text; organisation and name make the preference folder; the
// user agent goes with every HTTP request.

#include <string>

namespace engine {

struct AppIdentity {
    std::string organisation;
    std::string name = "app";
    std::string userAgent;  // empty: requests carry none
};

// Throws std::invalid_argument when the name is empty.
void SetAppIdentity(AppIdentity identity);
const AppIdentity& GetAppIdentity();

}  // namespace engine
