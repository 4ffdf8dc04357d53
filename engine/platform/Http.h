#pragma once
// Asynchronous HTTP GET. The answer arrives through the callback, possibly on another thread and
// possibly before Get returns: callers only set flags or post to the main thread from it.
// The transport is pluggable: the app installs the libcurl one (CurlTransport::Install); tests and
// headless runs may install their own. Without a transport every request fails at once.

#include <cstddef>
#include <functional>
#include <string>

namespace engine {

struct HttpRequest {
    std::string url;  // http:// or https:// only
    double connectTimeoutSeconds = 5.0;
    double totalTimeoutSeconds = 10.0;
    size_t maxBytes = 1u << 20;  // a longer answer is a failure
    bool noCache = true;         // no cache read, no cache store
};

struct HttpResult {
    bool ok = false;  // transport succeeded and the status is 2xx
    bool cancelled = false;
    int status = 0;     // HTTP status, 0 when none arrived
    std::string error;  // why it failed (transport or status), empty when ok
    std::string body;
};

class Http {
public:
    using Callback = std::function<void(const HttpResult&)>;
    using Transport = std::function<void(const HttpRequest&, Callback)>;

    // Starts the request. A URL that is not http(s) fails through the callback (never throws).
    static void Get(const HttpRequest& request, Callback done);
    static void SetTransport(Transport transport);  // empty: back to none
    static bool HasTransport();
};

}  // namespace engine
