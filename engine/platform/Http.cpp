/*
 * Checks the URL, then hands the request to whichever transport is installed; refusals go through
 * the callback before Get returns. The transport slot is guarded by a mutex.
 */
#include "engine/platform/Http.h"

#include <mutex>

namespace engine {

namespace {
std::mutex g_mutex;
Http::Transport& transport() {
    static Http::Transport t;
    return t;
}
bool IsWebUrl(const std::string& url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}
}  // namespace

void Http::Get(const HttpRequest& request, Callback done) {
    if (!done) return;
    if (!IsWebUrl(request.url)) {
        done(HttpResult{false, false, 0, "refused: not an http(s) address", {}});
        return;
    }
    Transport t;
    {
        // The transport is copied and called outside the lock, so a callback may call Get or
        // SetTransport without deadlocking.
        std::lock_guard lock(g_mutex);
        t = transport();
    }
    if (!t) {
        done(HttpResult{false, false, 0, "no network transport installed", {}});
        return;
    }
    t(request, std::move(done));
}

void Http::SetTransport(Transport t) {
    std::lock_guard lock(g_mutex);
    transport() = std::move(t);
}

bool Http::HasTransport() {
    std::lock_guard lock(g_mutex);
    return static_cast<bool>(transport());
}

}  // namespace engine
