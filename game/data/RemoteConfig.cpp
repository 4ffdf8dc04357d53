/*
 * Fetches a small JSON document and serves two values from it, with built-in defaults until a
 * valid one arrives. InitConfig lets one request through; RequestConfigUrl builds and checks the
 * address and starts the download, ConfigDownloadStringCompleted takes the answer, and ParseConfig
 * turns it into a ConfigData. The completion flag and the data are read and written under
 * `_syncobj`. Completion means only that an attempt is over, well or badly, and WaitForDownload
 * waits for that or for its time limit. Host and address override have to be set before the
 * request to have an effect on it.
 */
#include "game/data/RemoteConfig.h"
#include "engine/core/JsonGuard.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Resources.h"
#include "game/common/InUpdateEventExecutor.h"
#include "game/data/TableManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

namespace {

using Json = nlohmann::json;

// Nothing is nested deeper than a configuration ever is: deeper answers are refused before the
// parse (the shared guard).
constexpr int kMaxNesting = 32;

// The name becomes part of a resource path, so it may hold only 1 to 64 ASCII letters, digits, '_'
// and '-'. Without dots and slashes it cannot lead to another folder or extension.
bool IsPlainName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// Compares text and resolves nothing. The IPv6 form is expected with its brackets, as IsAllowedUrl
// cuts it.
bool IsLoopbackHost(std::string_view host) {
    if (host == "localhost" || host == "[::1]") return true;
    // 127.a.b.c, each part a decimal byte
    if (host.rfind("127.", 0) != 0) return false;
    int parts = 0;
    size_t i = 0;
    // `<=` lets a trailing dot count as an empty last part: "127.0.0." comes back with i = 8 =
    // size and is refused. After a normal last part i is size + 1 and the loop ends.
    while (i <= host.size()) {
        size_t j = host.find('.', i);
        if (j == std::string_view::npos) j = host.size();
        const std::string_view part = host.substr(i, j - i);
        // Three digits at most keep `value` at 999 or less, so it cannot overflow; 256 to 999 are
        // refused after the digits are read.
        if (part.empty() || part.size() > 3) return false;
        int value = 0;
        for (char c : part) {
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        if (value > 255) return false;
        ++parts;
        i = j + 1;
    }
    // Short forms such as "127.1", with two parts, are refused.
    return parts == 4;
}

std::string Quoted(std::string_view s) {
    constexpr size_t kShown = 80;
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on "x" + string.
    std::string out;
    out.reserve(kShown + 5);
    out.push_back('"');
    out.append(s.substr(0, kShown));
    out.push_back('"');
    // The dots stand outside the quotes, so a shortened text differs from one that itself ends in
    // dots.
    if (s.size() > kShown) out.append("...");
    return out;
}

}  // namespace

RemoteConfig::RemoteConfig() = default;

RemoteConfig& RemoteConfig::Instance() {
    // Needs a shared_ptr as owner: the request, its completion and WaitForDownload call
    // shared_from_this(), which throws without one.
    if (!instance) instance = std::shared_ptr<RemoteConfig>(new RemoteConfig());
    return *instance;
}

void RemoteConfig::ResetForTests() { instance.reset(); }

void RemoteConfig::InitConfig(bool isTest) {
    if (!initConfig) return;
    // Cleared before the request, so later calls do nothing, even if this attempt fails.
    initConfig = false;
    RequestConfigUrl(isTest);
}

bool RemoteConfig::IsDownloadComplete() {
    std::lock_guard lock(_syncobj);
    return isDownloadComplete;
}

std::string RemoteConfig::StageTable() {
    std::lock_guard lock(_syncobj);
    return configData.StageTable;
}

float RemoteConfig::CoolTime() {
    std::lock_guard lock(_syncobj);
    return configData.CoolTime;
}

// Also marks the host as loaded, so the settings file is not read later and cannot replace it; an
// empty `h` therefore means no host.
void RemoteConfig::SetConfigHost(std::string h) {
    host = std::move(h);
    hostLoaded = true;
}

void RemoteConfig::SetConfigUrl(std::string url) { urlOverride = std::move(url); }

void RemoteConfig::SetResetAdCoolTime(std::function<void()> reset) { resetAdCoolTime = std::move(reset); }

void RemoteConfig::LoadHostFromSettings() {
    // Set before the attempt, so a missing or broken settings file is read and logged once and not
    // on each request.
    hostLoaded = true;
    try {
        const Json settings = engine::ParseJsonGuarded(
            engine::Resources::ReadText("config/settings", ".json"), "config/settings.json");
        auto it = settings.find("configHost");
        if (it != settings.end() && it->is_string()) {
            host = it->get<std::string>();
            return;
        }
        engine::Log::Warning("RemoteConfig: config/settings.json has no string \"configHost\"");
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("RemoteConfig: cannot read config/settings.json: ") + e.what());
    }
}

// The override is returned as it stands, with no path added. Otherwise trailing slashes are cut
// first, so a host with and without them gives the same address. An empty result means that no
// host is set.
std::string RemoteConfig::ConfigUrl(bool isTest) {
    if (!urlOverride.empty()) return urlOverride;
    if (!hostLoaded) LoadHostFromSettings();
    if (host.empty()) return {};
    std::string base = host;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + (isTest ? CONFIG_PATH_TEST : CONFIG_PATH);
}

// Judges the text of the address alone: https may go to any host, http only to a loopback one. The
// scheme has to be in lower case.
bool RemoteConfig::IsAllowedUrl(std::string_view url) {
    std::string_view rest;
    bool secure = false;
    if (url.rfind("https://", 0) == 0) {
        rest = url.substr(8);
        secure = true;
    } else if (url.rfind("http://", 0) == 0) {
        rest = url.substr(7);
    } else {
        return false;
    }
    const size_t end = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, end);
    // No user part: "http://127.0.0.1@elsewhere/" must not pass as local.
    if (authority.empty() || authority.find('@') != std::string_view::npos) return false;
    if (secure) return true;
    std::string_view hostPart = authority;
    // An IPv6 host has colons of its own, so it is cut after the bracket and not at the first ':'.
    if (hostPart.front() == '[') {
        const size_t close = hostPart.find(']');
        if (close == std::string_view::npos) return false;
        hostPart = hostPart.substr(0, close + 1);
    } else {
        hostPart = hostPart.substr(0, hostPart.find(':'));
    }
    return IsLoopbackHost(hostPart);
}

void RemoteConfig::RequestConfigUrl(bool isTest) {
    // Sets the flag although nothing was fetched, so that WaitForDownload need not run to its time
    // limit.
    auto fail = [this](const std::string& why) {
        {
            std::lock_guard lock(_syncobj);
            isDownloadComplete = true;
        }
        engine::Log::Error("RemoteConfig: the configuration request failed: " + why + "; the defaults stay");
    };
    const std::string url = ConfigUrl(isTest);
    if (url.empty()) {
        // An unset host is how the shipped settings come: nothing to fetch, not a failure.
        {
            std::lock_guard lock(_syncobj);
            isDownloadComplete = true;
        }
        engine::Log::Message(
            "RemoteConfig: no configuration host is set (settings \"configHost\"); the defaults stay");
        return;
    }
    if (!IsAllowedUrl(url))
        return fail("refused address " + Quoted(url) + " (https, or http to this machine only)");
    engine::HttpRequest request;
    request.url = url;
    request.noCache = true;
    request.maxBytes = kMaxDocumentBytes;
    try {
        // The completion may come after a test has replaced the instance: it keeps its own.
        std::shared_ptr<RemoteConfig> self = shared_from_this();
        engine::Http::Get(request, [self](const engine::HttpResult& result) {
            self->ConfigDownloadStringCompleted(result);
        });
    } catch (const std::exception& e) {
        fail(e.what());
    }
}

void RemoteConfig::ConfigDownloadStringCompleted(const engine::HttpResult& result) {
    // Held to the end of the method, so no reader can see the flag, which is set first, before the
    // new data is in place.
    std::lock_guard lock(_syncobj);
    isDownloadComplete = true;
    const char* const kept = "; the defaults stay";
    if (result.cancelled) {
        engine::Log::Warning(std::string("RemoteConfig: the configuration download was cancelled") + kept);
        return;
    }
    if (!result.ok) {
        engine::Log::Warning(fmt::format("RemoteConfig: the configuration download failed (status {}): {}{}",
                                         result.status, result.error, kept));
        return;
    }
    if (result.body.empty()) {
        engine::Log::Warning(std::string("RemoteConfig: the configuration document is empty") + kept);
        return;
    }
    if (result.body.size() > kMaxDocumentBytes) {
        engine::Log::Warning(
            fmt::format("RemoteConfig: the configuration document is {} bytes, more "
                        "than {}{}",
                        result.body.size(), kMaxDocumentBytes, kept));
        return;
    }
    std::optional<ConfigData> parsed = ParseConfig(result.body);
    if (!parsed) return;
    // Replaced as a whole: a value missing from this document goes back to its default and does
    // not keep an earlier download's value.
    configData = std::move(*parsed);
    // Keeps this instance alive until the queued call has run. The callback is looked up only
    // then, so one set in the meantime still counts.
    std::shared_ptr<RemoteConfig> self = shared_from_this();
    InUpdateEventExecutor::ExecuteInUpdate([self] {
        if (self->resetAdCoolTime) self->resetAdCoolTime();
    });
}

// Returns nothing when the text as a whole is refused. A single bad value is only logged and keeps
// its default while the other one is still taken; names it does not know are ignored.
std::optional<RemoteConfig::ConfigData> RemoteConfig::ParseConfig(std::string_view text) {
    const char* const kept = "; the defaults stay";
    if (auto bad = engine::CheckJsonLimits(text, {engine::JsonLimits{}.maxBytes, kMaxNesting})) {
        engine::Log::Warning(
            fmt::format("RemoteConfig: the configuration document is refused: {}{}", bad->problem, kept));
        return std::nullopt;
    }
    // The last argument turns exceptions off, so a syntax error gives a discarded value, tested
    // next.
    const Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        engine::Log::Warning("RemoteConfig: the configuration document is not JSON: " + Quoted(text) + kept);
        return std::nullopt;
    }
    if (!doc.is_object()) {
        engine::Log::Warning(std::string("RemoteConfig: the configuration document is a JSON ") +
                             doc.type_name() + ", not an object" + kept);
        return std::nullopt;
    }
    ConfigData data;
    if (auto it = doc.find("CoolTime"); it != doc.end()) {
        // NAN stands in for anything that is not a number, so the one test below refuses wrong
        // types and wrong ranges alike.
        const double value = it->is_number() ? it->get<double>() : NAN;
        if (std::isfinite(value) && value >= 0 && value <= 1e6) {
            data.CoolTime = static_cast<float>(value);
        } else {
            engine::Log::Warning(
                "RemoteConfig: \"CoolTime\" must be a number of seconds from 0 to "
                "1000000, not " +
                engine::BriefJson(*it, 80) + "; it stays " + fmt::format("{}", data.CoolTime));
        }
    }
    if (auto it = doc.find("StageTable"); it != doc.end()) {
        if (!it->is_string()) {
            engine::Log::Warning("RemoteConfig: \"StageTable\" must be a string, not " +
                                 engine::BriefJson(*it, 80) + "; it stays \"" + data.StageTable + "\"");
        } else if (const std::string name = it->get<std::string>(); !IsBuiltInStageTable(name)) {
            engine::Log::Warning("RemoteConfig: \"StageTable\" " + Quoted(name) +
                                 " names no built-in stage table; it stays \"" + data.StageTable + "\"");
        } else {
            data.StageTable = name;
        }
    }
    return data;
}

// Accepts a name only if text/<name>.csv exists as a resource and its header line has the columns
// StageColumns() asks for. Extra columns and another order do not matter; a read that throws
// counts as a refusal.
bool RemoteConfig::IsBuiltInStageTable(const std::string& name) {
    if (!IsPlainName(name)) return false;
    try {
        if (!engine::Resources::Exists("text/" + name, ".csv")) return false;
        const std::string text = engine::Resources::ReadText("text/" + name, ".csv");
        // Stops at '\r' as well, so that a CRLF file leaves none on the last column name.
        const std::string header = text.substr(0, text.find_first_of("\r\n"));
        std::vector<std::string> names;
        for (size_t i = 0;;) {
            const size_t comma = header.find(',', i);
            // Empty names are kept and even an empty header gives one entry: "a,,b" becomes "a",
            // "", "b".
            names.push_back(header.substr(i, comma == std::string::npos ? std::string::npos : comma - i));
            if (comma == std::string::npos) break;
            i = comma + 1;
        }
        // The search starts at the second column, so a required name found only in the first does
        // not count. `names` has at least one entry, which keeps begin() + 1 valid.
        for (const std::string& column : TableManager::StageColumns())
            if (std::find(names.begin() + 1, names.end(), column) == names.end()) return false;
        return true;
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("RemoteConfig: cannot check stage table: ") + e.what());
        return false;
    }
}

engine::Routine RemoteConfig::WaitForDownload() {
    const double start = engine::Time::realtimeD();
    // Captured by the condition below, so the instance stays alive for a waiter even if it is
    // reset meanwhile.
    std::shared_ptr<RemoteConfig> self = shared_from_this();
    // The awaiter is a named local: GCC 12 destroys temporaries of a co_await expression twice,
    // which here would release `self` once too often.
    auto answered =
        engine::Until([self, start] { return self->WaitIsOver(engine::Time::realtimeD() - start); });
    co_await answered;
}

// The seconds are real time counted from the start of the wait, not of the request, so each waiter
// has its own limit.
bool RemoteConfig::WaitIsOver(double realSecondsWaited) {
    return IsDownloadComplete() || realSecondsWaited > kStartWaitSeconds;
}
