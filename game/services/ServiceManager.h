#pragma once
// The start-up of the services, once per run from whichever scene first has a ServiceManager:
// the remote configuration is requested and the rendering resolution and frame rate fixed when
// the component is created; before its first frame the services start in a fixed order, the
// ad networks once the player has answered the consent screen.
//
// Including this header gives the services the stage calls (AdTypeService, FirebaseService,
// FacebookService, OmbreloService).

#include "engine/core/Component.h"
#include "engine/input/Screen.h"
#include "game/services/AdTypeService.h"
#include "game/services/FacebookService.h"
#include "game/services/FirebaseService.h"
#include "game/services/OmbreloService.h"

#include <functional>

class ServiceManager : public engine::Behaviour {
public:
    inline static bool isInitialized = false;
    bool isTest = false;
    bool fixFrame = true;
    int targetFrameRate = 60;
    bool fixResolution = true;
    int resolutionWidth = 720;
    // The native screen height before the resolution was lowered; 0 when it was not.
    inline static float deviceHeight = 0.0f;

    static float GetDeviceHieght() {
        return deviceHeight > 0.0f ? deviceHeight : static_cast<float>(engine::Screen::height());
    }

    void Awake() override;
    void Start() override;

    // Whether the consent screen may be shown in this run (false for runs nobody watches).
    static void SetCanAskConsent(bool can);
    static void ResetForTests();

private:
    static void StartAds();
};
