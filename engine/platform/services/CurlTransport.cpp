/*
 * Runs each HTTP request on a detached thread of its own. Install() registers Start() as Http's
 * transport; Start() counts the request and launches a worker, which calls Fetch(), passes the
 * result to the callback and then takes itself off the count. WaitIdle() sleeps until that shared
 * count is zero, the only way to wait for the workers, since detached threads cannot be joined.
 */
#include "engine/platform/services/CurlTransport.h"

#include "engine/platform/AppIdentity.h"
#include "engine/core/Log.h"
#include "engine/platform/Http.h"

#include <curl/curl.h>

#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace engine {

namespace {

// `running` is touched only with the mutex held, and `idle` is signalled when it drops to zero.
struct Workers {
    std::mutex mutex;
    std::condition_variable idle;
    int running = 0;
};

// Never destroyed: a worker may finish after static destruction began.
Workers& W() {
    static Workers* w = new Workers();
    return *w;
}

struct Body {
    std::string text;
    size_t cap = 0;
    bool tooLarge = false;
};

// curl may deliver a body in many pieces. A piece that would pass the cap is dropped whole: with a
// cap of 10 and 8 bytes held, 2 more fit but 3 end the transfer.
size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    size_t n = size * count;
    if (body->text.size() + n > body->cap) {
        body->tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    body->text.append(data, n);
    return n;
}

// Rounds up because curl reads 0 as "use the default", which for the total time-out means none:
// 0.0004 s becomes 1 ms, not 0.
long Millis(double seconds) { return static_cast<long>(std::ceil(seconds * 1000.0)); }

HttpResult Fetch(const HttpRequest& req) {
    HttpResult result;
    constexpr double kMaxSeconds = 600.0;
    // The finite check is needed for NaN, which would pass both comparisons.
    auto badTime = [&](double s) { return !std::isfinite(s) || s <= 0.0 || s > kMaxSeconds; };
    if (badTime(req.connectTimeoutSeconds) || badTime(req.totalTimeoutSeconds)) {
        result.error = "refused: time-outs must be between 0 and 600 seconds";
        return result;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "libcurl could not start a request";
        return result;
    }
    Body body;
    body.cap = req.maxBytes;
    char curlError[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    if (req.noCache) {
        headers = curl_slist_append(headers, "Cache-Control: no-cache");
        headers = curl_slist_append(headers, "Pragma: no-cache");
    }
    curl_easy_setopt(curl, CURLOPT_URL, req.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM for DNS time-outs
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, Millis(req.connectTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, Millis(req.totalTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // Lets curl refuse an answer by its announced length; OnData() enforces the cap when no length
    // was announced.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(req.maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, curlError);
    if (const std::string& agent = GetAppIdentity().userAgent; !agent.empty())
        curl_easy_setopt(curl, CURLOPT_USERAGENT, agent.c_str());

    CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // The status has to be read before this, as the handle is gone afterwards. The header list is
    // freed only now because curl uses it during the transfer without copying it.
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);

    result.status = static_cast<int>(status);
    // Tested before the general failure below, since a stop by OnData() would otherwise be
    // reported as a plain write error.
    if (body.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = "answer larger than " + std::to_string(req.maxBytes) + " bytes";
        return result;
    }
    if (code != CURLE_OK) {
        result.error =
            std::string(curl_easy_strerror(code)) + (curlError[0] ? std::string(": ") + curlError : "");
        return result;
    }
    // Moved before the status check so that a 404, for instance, still carries its body.
    result.body = std::move(body.text);
    if (status < 200 || status > 299) {
        result.error = "HTTP status " + std::to_string(status);
        return result;
    }
    result.ok = true;
    return result;
}

void Start(const HttpRequest& request, Http::Callback done) {
    {
        // Counted before the thread exists, so a WaitIdle() right after Start() cannot find zero
        // and return early.
        std::lock_guard lock(W().mutex);
        ++W().running;
    }
    try {
        // The request is captured by copy because the worker can outlive the caller's object.
        std::thread([request, done = std::move(done)] {
            HttpResult r = Fetch(request);
            try {
                done(r);
            } catch (const std::exception& e) {
                Log::ErrorF("http: the callback for {} threw: {}", request.url, e.what());
            }
            // Taken off the count only after the callback, so WaitIdle() covers callbacks too.
            std::lock_guard lock(W().mutex);
            if (--W().running == 0) W().idle.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        {
            // No worker was started to lower the count, so it is undone here; otherwise WaitIdle()
            // would wait forever.
            std::lock_guard lock(W().mutex);
            --W().running;
        }
        throw;  // Http::Get's callers catch and log a failure to start
    }
}

}  // namespace

void CurlTransport::Install() {
    // The static runs this once. After a failure later calls do not retry, and the transport is
    // left unset.
    static const bool ready = [] {
        CURLcode c = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (c != CURLE_OK) Log::ErrorF("http: libcurl failed to start: {}", curl_easy_strerror(c));
        return c == CURLE_OK;
    }();
    if (!ready) return;
    Http::SetTransport(Start);
}

// Must not be called from a request's callback: that worker is still counted, so the wait would
// never end.
void CurlTransport::WaitIdle() {
    std::unique_lock lock(W().mutex);
    W().idle.wait(lock, [] { return W().running == 0; });
}

}  // namespace engine
