// `sniper`: the game. The command line is described in engine/platform/AppOptions.cpp (--help).

#include "app/demo/DemoBehaviours.h"
#include "app/sniper/FrameTimeOverlay.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/GestureSystem.h"
#include "engine/platform/AppIdentity.h"
#include "engine/platform/Application.h"
#include "engine/platform/FrameStats.h"
#include "engine/platform/services/Services.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/InstallRenderer.h"
#include "engine/render/gl/RenderSystem.h"
#include "engine/sdk/InstallSdk.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/InstallUi.h"
#include "engine/ui/TextCache.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WorldFollower.h"
#include "game/GameTypes.h"
#include "game/bot/AutoPlayer.h"
#include "game/controls/ScriptedAim.h"
#include "game/data/ContentCheck.h"
#include "game/data/GameData.h"
#include "game/data/RemoteConfig.h"
#include "game/presentation/PresentationContentCheck.h"
#include "game/replay/RunRecorder.h"
#include "game/replay/ShotReport.h"
#include "game/stage/GameManager.h"

#include <fmt/format.h>

#include <cstdio>
#include <map>
#include <memory>
#include <exception>
#include <optional>
#include <stdexcept>

namespace {

// The UI and the renderer know nothing of each other; the game joins them here.
void ConnectUiToRenderer() {
    engine::RenderSystem::setUiSource([] { return engine::ui::UiSystem::instance().FrameDrawList(); });
    // Camera math needs no GL, so followers track their points headless too.
    engine::ui::WorldFollower::projection() = [](engine::Vector3 world) -> std::optional<engine::Vector3> {
        const engine::Camera* camera = engine::Camera::main();
        if (!camera) return std::nullopt;
        const engine::Vector3 screen = camera->WorldToScreenPoint(world);
        if (screen.z <= 0.0f) return std::nullopt;  // behind the camera
        return screen;
    };
    // World texts are drawn with the UI's fonts; one texture per distinct string and size.
    engine::TextMesh::rasteriser() = [](const std::string& text, const std::string& font,
                                        int pixelSize) -> std::shared_ptr<engine::Texture> {
        static std::map<std::string, std::weak_ptr<engine::Texture>> shared;
        const std::string name = fmt::format("text:{}:{}:{}", font, pixelSize, text);
        if (auto t = shared[name].lock()) return t;
        engine::ui::TextKey key;
        key.text = text;
        key.face = engine::ui::FontLibrary::instance().FaceOfFamily(font);
        key.pixelSize = pixelSize;
        key.halign = 1;
        const auto image = engine::ui::TextCache::instance().Get(key);
        if (!image || image->image.width <= 0 || image->image.height <= 0) return nullptr;
        auto t = std::make_shared<engine::Texture>(name, image->image.width, image->image.height,
                                                   image->image.rgba);
        shared[name] = t;
        return t;
    };
}

// Who the game is, for the preference folder, messages and HTTP requests.
void NameTheGame() { engine::SetAppIdentity({"tovel", "sniper", "sniper"}); }

// The game's own flags.
void AddGameFlags() {
    engine::Application::addFlag(
        {"--autoplay", "", "a bot plays the stage with a player's input; a JSON line per stage end", {}});
    engine::Application::addFlag({"--config-url", "URL", "where the remote configuration is fetched from",
                                  [](const std::string& url) -> std::optional<std::string> {
                                      if (url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0)
                                          return std::nullopt;
                                      return "\"" + url + "\" is not an http(s) address";
                                  }});
    engine::Application::addFlag({"--weapon",
                                  "NAME",
                                  "play every stage with this weapon of the catalogue in place of the\n"
                                  "stage's own or the equipped one (items/weapons.json)",
                                  {}});
    engine::Application::addRunHook(
        {[](const engine::AppOptions& o) {
             GameManager::playWeapon.clear();
             const auto name = o.value("--weapon");
             if (!name) return;
             const GameData* catalogue = GameData::Shared();
             if (!catalogue || (!catalogue->GetWeapon(*name) && !catalogue->GetStageWeapon(*name)))
                 throw std::runtime_error("--weapon: \"" + *name + "\" is no weapon of items/weapons.json");
             GameManager::playWeapon = *name;
         },
         {}});
    // --config-url replaces the configured address of the remote configuration for the run.
    engine::Application::addRunHook({[](const engine::AppOptions& o) {
                                         if (auto url = o.value("--config-url"))
                                             RemoteConfig::Instance().SetConfigUrl(*url);
                                     },
                                     {}});
}

// --stats: the frame times of the run and its peak memory as one line at exit; in a window also
// a line for every 5 s of play.
void AddStatsFlag() {
    engine::Application::addFlag({"--stats",
                                  "",
                                  "print frame times (logic and rendering) and peak memory at exit,\n"
                                  "and every 5 s in a window",
                                  {}});
    struct Stats {
        bool on = false, windowed = false;
        engine::FrameStats run, recent;
        double sinceLine = 0;
    };
    static Stats stats;
    engine::Application::addRunHook({[](const engine::AppOptions& o) {
                                         stats = Stats{};
                                         stats.on = o.has("--stats");
                                         stats.windowed = !o.headless;
                                     },
                                     [] {
                                         if (!stats.on) return;
                                         std::printf("stats: %s\n", stats.run.line().c_str());
                                         std::fflush(stdout);
                                     },
                                     [](double logic, double render) {
                                         if (!stats.on) return;
                                         stats.run.add(logic, render);
                                         if (!stats.windowed) return;
                                         stats.recent.add(logic, render);
                                         stats.sinceLine += logic + render;
                                         if (stats.sinceLine < 5.0) return;
                                         std::printf("stats, last 5 s: %s\n", stats.recent.line().c_str());
                                         std::fflush(stdout);
                                         stats.recent.clear();
                                         stats.sinceLine = 0;
                                     }});
}

// Broken built-in tables, catalogue, HUD or effect templates end the run with 3 before the first scene, naming the
// file and the line, instead of a game in which nothing can be played.
void CheckContentAtStart() {
    engine::Application::addRunHook({[](const engine::AppOptions&) {
                                         ContentCheck::ShippedContent();
                                         PresentationContentCheck::ShippedContent();
                                     },
                                     {}});
}

}  // namespace

int main(int argc, char** argv) {
    try {
        NameTheGame();
        AddGameFlags();
        AddStatsFlag();
        RegisterGameTypes();
        engine::RegisterInputTypes();
        engine::ui::InstallUi();
        engine::InstallAudio();
        engine::InstallServices();
        engine::sdk::InstallSdk();
        engine::InstallRenderer();
        ConnectUiToRenderer();
        demo::RegisterDemoTypes();
        CheckContentAtStart();
        ScriptedAim::Install();
        AutoPlayer::Install();
        FrameTimeOverlay::Install();
        RunRecorder::Install();
        ShotReport::Install();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sniper: start-up failed: %s\n", e.what());
        return 1;
    }
    const int code = engine::Application::main(argc, argv);
    // Frees what the last frame left (objects, routines waiting, tweens) before the statics go.
    try {
        engine::World::instance().reset();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sniper: unloading at exit failed: %s\n", e.what());
    }
    return code;
}
