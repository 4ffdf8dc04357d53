/*
 * Keeps the developer key behind a mutex and the number of starts in an atomic, and reports each
 * initialise, start and AFLog call to the log.
 */
#include "engine/sdk/Attribution.h"

#include "engine/core/Log.h"

#include <atomic>
#include <mutex>

namespace engine::sdk {

namespace {
std::mutex lock;
std::string key;  // held like the real SDK holds it; never logged
std::atomic<int> starts{0};
}  // namespace

void Attribution::InitSDK(const std::string& devKey, const std::string& appId) {
    {
        std::lock_guard l(lock);
        key = devKey;
    }
    // Built from the parameters after the lock is released, so logging never happens while the
    // mutex is held.
    Log::Message(std::string("attribution: initialised (") + (devKey.empty() ? "no" : "with a") +
                 " developer key, " + (appId.empty() ? "no" : "an") + " app id)");
}

void Attribution::StartSDK() {
    ++starts;
    Log::Message("attribution: started");
}

void Attribution::AFLog(const std::string& methodName, const std::string& payload) {
    Log::Message("attribution: " + methodName + ": " + payload);
}

// Derived from the count, so a second StartSDK leaves this true while StartCount gives 2.
bool Attribution::Started() { return starts > 0; }
int Attribution::StartCount() { return starts; }

void Attribution::Reset() {
    std::lock_guard l(lock);
    key.clear();
    starts = 0;
}

}  // namespace engine::sdk
