// `sniper`: the game. The command line is described in engine/platform/AppOptions.cpp (--help).

#include "app/demo/DemoBehaviours.h"
#include "engine/platform/Application.h"
#include "engine/scene/Registration.h"
#include "engine/tween/TweenSystem.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    try {
        engine::RegisterEngineTypes();
        engine::TweenSystem::install();
        demo::RegisterDemoTypes();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sniper: start-up failed: %s\n", e.what());
        return 1;
    }
    return engine::Application::main(argc, argv);
}
