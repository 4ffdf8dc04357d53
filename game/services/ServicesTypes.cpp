/*
 * Registers the service components with the engine's reflection by name and field, and adds a run
 * hook that decides whether consent may be asked. RegisterServicesTypes has to be called before
 * the run hooks are, or canAskConsent keeps its default of true even in a headless run.
 */
#include "game/services/ServicesTypes.h"

#include "engine/platform/Application.h"
#include "engine/scene/Reflect.h"
#include "game/services/DebugAdKeys.h"
#include "game/services/ServiceManager.h"

using namespace engine;

void RegisterServicesTypes() {
    Reflect<ServiceManager, Behaviour>("ServiceManager")
        .field("isTest", &ServiceManager::isTest)
        .field("fixFrame", &ServiceManager::fixFrame)
        .field("targetFrameRate", &ServiceManager::targetFrameRate)
        .field("fixResolution", &ServiceManager::fixResolution)
        .field("resolutionWidth", &ServiceManager::resolutionWidth);
    Reflect<DebugAdKeys, Behaviour>("DebugAdKeys")
        .field("interstitialsDone", &DebugAdKeys::interstitialsDone)
        .field("rewards", &DebugAdKeys::rewards)
        .field("rewardedFlowsDone", &DebugAdKeys::rewardedFlowsDone);
    // A headless run has no player to answer the consent screen.
    Application::addRunHook({[](const AppOptions& o) { ServiceManager::SetCanAskConsent(!o.headless); }, {}});
}
