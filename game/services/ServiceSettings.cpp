/*
 * Turns the settings JSON into a ServiceSettings whose services are each switched on only after
 * their own values pass the checks. Parse reads the sections through Text and Flag, both thin
 * forms of Field, which notes a problem line for a missing or mistyped value. Current loads and
 * parses the file on first use, logs the problems and keeps the result; a settings object given to
 * SetForTests takes precedence. One mutex guards both pointers.
 */
#include "game/services/ServiceSettings.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

namespace {

using Json = nlohmann::json;

// An empty string is not digits. The unsigned char parameter matters because isdigit is undefined
// for negative values other than EOF, which a plain char can hold.
bool Digits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The value at `section`.`key` when it has the wanted type, or nullopt with a problem noted.
template <typename T>
std::optional<T> Field(const Json& doc, const char* section, const char* key, const char* service,
                       std::vector<std::string>& problems) {
    auto s = doc.find(section);
    if (s == doc.end() || !s->is_object()) {
        problems.push_back(std::string(service) + " is off: settings have no \"" + section + "\" object");
        return std::nullopt;
    }
    auto v = s->find(key);
    // Only bool is told apart here: any other T is checked as a string, so a new type needs its
    // own test before get<T>() below.
    const bool typed = v != s->end() && (std::is_same_v<T, bool> ? v->is_boolean() : v->is_string());
    if (!typed) {
        problems.push_back(std::string(service) + " is off: \"" + section + "." + key +
                           "\" is missing or not " + (std::is_same_v<T, bool> ? "true/false" : "a string"));
        return std::nullopt;
    }
    return v->get<T>();
}

std::optional<std::string> Text(const Json& doc, const char* section, const char* key, const char* service,
                                std::vector<std::string>& problems) {
    return Field<std::string>(doc, section, key, service, problems);
}

std::optional<bool> Flag(const Json& doc, const char* section, const char* key, const char* service,
                         std::vector<std::string>& problems) {
    return Field<bool>(doc, section, key, service, problems);
}

// Guards loaded and forTests.
std::mutex lock;
std::unique_ptr<ServiceSettings> loaded;
// Not owned: the caller keeps the object alive for as long as it is set.
const ServiceSettings* forTests = nullptr;

}  // namespace

bool ServiceSettings::IsAdUnitId(std::string_view id) {
    constexpr std::string_view prefix = "ca-app-pub-";
    // The whole id is 11 + 16 + 1 + 10 = 38 characters. With the length settled first, the cuts
    // and the index below stay in range.
    if (id.size() != prefix.size() + 16 + 1 + 10 || id.substr(0, prefix.size()) != prefix) return false;
    const std::string_view rest = id.substr(prefix.size());
    // rest has 27 characters: digits at 0 to 15, the slash at 16 and digits from 17 to 26.
    return Digits(rest.substr(0, 16)) && rest[16] == '/' && Digits(rest.substr(17));
}

bool ServiceSettings::IsVideoGameId(std::string_view id) { return id.size() == 7 && Digits(id); }

bool ServiceSettings::IsAttributionKey(std::string_view key) {
    return key.size() == 22 &&
           std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

ServiceSettings ServiceSettings::Parse(std::string_view json) {
    ServiceSettings s;
    // The last argument turns exceptions off, so malformed or empty text gives a discarded value,
    // caught by the next test.
    const Json doc = Json::parse(json.begin(), json.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        s.problems.push_back("every service is off: the settings are not a JSON object");
        return s;
    }
    auto& p = s.problems;

    // Identifiers are named by their place only, never by their value.
    const auto inter = Text(doc, "ads", "interstitialUnitId", "the first ad network", p);
    // Each lookup runs only if the one before it succeeded, so a network with several missing ids
    // gets one problem line and not three.
    const auto rew = inter ? Text(doc, "ads", "rewardedUnitId", "the first ad network", p) : std::nullopt;
    const auto ban = rew ? Text(doc, "ads", "bannerUnitId", "the first ad network", p) : std::nullopt;
    if (inter && rew && ban) {
        // The three ids stand or fall together: one malformed id leaves all of them empty and the
        // network off.
        if (!IsAdUnitId(*inter) || !IsAdUnitId(*rew) || !IsAdUnitId(*ban)) {
            p.push_back(
                "the first ad network is off: an ad-unit id in \"ads\" is not ca-app-pub- followed by 16 "
                "digits, / and 10 digits");
        } else {
            s.interstitialUnitId = *inter;
            s.rewardedUnitId = *rew;
            s.bannerUnitId = *ban;
            s.firstNetworkOn = true;
        }
    }
    if (auto id = Text(doc, "ads", "videoGameId", "the second ad network", p)) {
        if (!IsVideoGameId(*id)) {
            p.push_back("the second ad network is off: \"ads.videoGameId\" is not 7 digits");
        } else {
            s.videoGameId = *id;
            s.secondNetworkOn = true;
        }
    }
    if (auto host = Text(doc, "ads", "consentQueryHost", "the consent-region query", p)) {
        // rfind from position 0 can match only at the start, so it works as a starts-with test. An
        // empty host passes and is stored without a problem line.
        if (!host->empty() && host->rfind("https://", 0) != 0 && host->rfind("http://127.0.0.1", 0) != 0 &&
            host->rfind("http://localhost", 0) != 0)
            p.push_back("the consent-region query is off: \"ads.consentQueryHost\" is not an https address");
        else
            s.consentQueryHost = *host;
    }
    // An explicit false is a valid value: the service stays off and no problem is noted.
    if (auto on = Flag(doc, "analytics", "enabled", "app analytics", p)) s.analyticsOn = *on;
    // appId is looked up only when the flag was readable, which again keeps it to one line per
    // service. A flag of false still has its appId checked.
    if (auto on = Flag(doc, "social", "enabled", "social analytics", p)) {
        if (auto app = Text(doc, "social", "appId", "social analytics", p)) {
            // An empty appId is accepted, and socialOn then follows the flag alone.
            if (!app->empty() && !Digits(*app)) {
                p.push_back("social analytics is off: \"social.appId\" is not digits");
            } else {
                s.socialOn = *on;
                s.socialAppId = *app;
            }
        }
    }
    if (auto key = Text(doc, "attribution", "devKey", "attribution", p)) {
        // An empty key is reported as not set, apart from a malformed one, so the log tells an
        // unfilled setting from a mistyped one.
        if (key->empty()) {
            p.push_back("attribution is off: \"attribution.devKey\" is not set");
        } else if (!IsAttributionKey(*key)) {
            p.push_back("attribution is off: \"attribution.devKey\" is not 22 letters and digits");
        } else {
            s.attributionDevKey = *key;
            s.attributionOn = true;
        }
    }
    if (auto url = Text(doc, "store", "reviewPageUrl", "the store page", p)) {
        if (url->empty()) {
            p.push_back("the store page is off: \"store.reviewPageUrl\" is not set");
        } else if (url->rfind("https://", 0) != 0) {
            p.push_back("the store page is off: \"store.reviewPageUrl\" is not an https address");
        } else {
            s.storeReviewUrl = *url;
            s.storeOn = true;
        }
    }
    return s;
}

const ServiceSettings& ServiceSettings::Current() {
    // The lock is held through reading and parsing, so threads arriving together load the file
    // once. The mutex is not recursive: nothing called below may call Current() again.
    std::lock_guard l(lock);
    if (forTests) return *forTests;
    if (!loaded) {
        std::string text;
        try {
            text = engine::Resources::ReadText("config/settings", ".json");
        } catch (const std::exception& e) {
            // Parsing the empty text switches every service off, so an unreadable file costs the
            // services and does not stop the game.
            text.clear();
            engine::Log::Warning(std::string("services: cannot read config/settings.json: ") + e.what());
        }
        loaded = std::make_unique<ServiceSettings>(Parse(text));
        for (const std::string& problem : loaded->problems) engine::Log::Warning("services: " + problem);
    }
    // The reference stays valid until SetForTests drops the loaded settings.
    return *loaded;
}

void ServiceSettings::SetForTests(const ServiceSettings* settings) {
    std::lock_guard l(lock);
    forTests = settings;
    // Dropping the loaded copy ends references handed out to it, so callers must not keep one
    // across this call.
    loaded.reset();
}
