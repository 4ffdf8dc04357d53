/*
 * Ties the SDK parts to the start and end of an application run. InstallSdk registers the
 * command-line flag, the presenter view's reflected fields and a pair of run hooks. The start hook
 * builds the ad settings in layers, seeds the draws, installs the presenter, opens the analytics
 * log and adds the frame system that drives the SDK clock. The end hook takes these down in an
 * order that lets due tasks finish while the log is still open.
 */
#include "engine/sdk/InstallSdk.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/AppVisibility.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Reflect.h"
#include "engine/sdk/AdPresenterView.h"
#include "engine/sdk/AdSimulation.h"
#include "engine/sdk/AdSurface.h"
#include "engine/sdk/AnalyticsLog.h"
#include "engine/sdk/SdkThread.h"
#include "engine/sdk/UiAdPresenter.h"

#include <nlohmann/json.hpp>

namespace engine::sdk {

namespace {

// Falls back to the defaults on every problem. A missing key is silent, while a value that is not
// a string, text that does not parse or an exception from reading leaves a warning, so a bad
// settings file does not stop the run.
AdSimulation FromSettings() {
    AdSimulation s;
    try {
        const auto settings = nlohmann::json::parse(Resources::ReadText("config/settings", ".json"));
        auto it = settings.find("adSimulation");
        if (it == settings.end()) return s;
        if (!it->is_string()) {
            Log::Warning(
                "ads: config/settings.json \"adSimulation\" must be a string like \"fill=1,latency=0.5\"; "
                "the stand-ins keep their defaults");
            return s;
        }
        std::string error;
        if (auto parsed = AdSimulation::Parse(it->get<std::string>(), error)) return *parsed;
        Log::Warning("ads: config/settings.json \"adSimulation\": " + error +
                     "; the stand-ins keep their defaults");
    } catch (const std::exception& e) {
        Log::Warning(std::string("ads: cannot read config/settings.json: ") + e.what());
    }
    return s;
}

// One static object, so the end hook removes the same pointer the start hook added.
SdkSystem& System() {
    static SdkSystem system;
    return system;
}

}  // namespace

AppFlag AdsFlag() {
    return {"--ads", "K=V,...",
            "the ad stand-ins: fill, fail, silent (shares 0..1), latency,\n"
            "countdown, autoclose (seconds), e.g. fill=0.5,latency=0.3,fail=0.1",
            [](const std::string& value) -> std::optional<std::string> {
                // The result is the complaint, so nullopt means the value is valid. The parsed
                // settings are discarded here and parsed again when the run starts.
                std::string why;
                if (AdSimulation::Parse(value, why)) return std::nullopt;
                return why;
            }};
}

void InstallSdk() {
    static bool installed = false;
    // Makes a second call do nothing, so the flag and hooks are not registered twice.
    if (installed) return;
    installed = true;
    Application::addFlag(AdsFlag());
    Reflect<AdPresenterView, Behaviour>("AdPresenterView")
        .field("presented", &AdPresenterView::presented)
        .field("watched", &AdPresenterView::watched);
    Application::addRunHook({[](const AppOptions& o) {
                                 AdSimulation s = FromSettings();
                                 if (auto ads = o.value("--ads")) {
                                     std::string error;  // ParseArgs has checked it already
                                     // The settings-file values go in as the base, so the command
                                     // line is applied over them.
                                     if (auto parsed = AdSimulation::Parse(*ads, error, s)) s = *parsed;
                                 }
                                 // Comes after both sources, so an autoclose given in either one
                                 // is kept.
                                 if (o.headless && !s.autoclose) s.autoclose = kHeadlessAutoclose;
                                 AdSimulation::SetCurrent(s);
                                 AdSimulation::Seed(o.seed.value_or(AppOptions::kDefaultHeadlessSeed));
                                 AdSurface::Install(std::make_shared<UiAdPresenter>());
                                 AppVisibility::Reset();
                                 if (auto why = AnalyticsLog::Open(Platform::persistentDataPath()))
                                     Log::Warning("analytics: " + *why + "; events are not recorded");
                                 World::instance().addSystem(&System());
                             },
                             [] {
                                 // Removed first, so no further frame advances the clock and
                                 // releases more tasks while the run is ending.
                                 World::instance().removeSystem(&System());
                                 // Tasks already due may still append events, so they must finish
                                 // before the log closes. Those waiting for a later time are
                                 // dropped by Shutdown.
                                 SdkThread::WaitIdle();
                                 AnalyticsLog::Close();
                                 SdkThread::Shutdown();
                                 AdSurface::Install(nullptr);
                             }});
}

}  // namespace engine::sdk
