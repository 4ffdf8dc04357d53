/*
 * Registers one pair of run hooks, at most once per process. The first prepares preferences,
 * simulated insets and controllers from the app's options; the second waits for requests, saves,
 * and then undoes the set-up. Whether controllers were opened is carried between them in a
 * function-level static, which lambdas without captures can both reach.
 */
#include "engine/platform/services/Services.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/services/CurlTransport.h"
#include "engine/platform/services/PlayerPrefs.h"
#include "engine/platform/services/SafeArea.h"

#include <SDL.h>

namespace engine {

void InstallServices() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    CurlTransport::Install();
    static bool controllers = false;
    Application::addRunHook({[](const AppOptions& o) {
                                 PlayerPrefs::Unload();  // this run's data folder may be another one
                                 if (o.safeArea) {
                                     // The four values are in the order of the inset fields: top,
                                     // bottom, left, right.
                                     const auto& v = *o.safeArea;
                                     SafeArea::simulate({v[0], v[1], v[2], v[3]});
                                 }
                                 if (!o.headless) {
                                     controllers = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
                                     if (!controllers)
                                         Log::WarningF("no game controllers, so no vibration: {}",
                                                       SDL_GetError());
                                 }
                             },
                             [] {
                                 // No request's callback may outlive the run; every request ends within its time-out.
                                 CurlTransport::WaitIdle();
                                 // Comes after WaitIdle, so preferences set by a request's last
                                 // callback are saved too.
                                 PlayerPrefs::SaveIfChanged();
                                 SafeArea::clear();
                                 if (controllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
                                 // Keeps a later headless run from closing a subsystem it did not
                                 // open.
                                 controllers = false;
                             }});
}

}  // namespace engine
