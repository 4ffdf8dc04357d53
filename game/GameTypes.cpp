#include "game/GameTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/GestureSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Registration.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiRegistration.h"
#include "game/controls/ControlsTypes.h"
#include "game/data/DataTypes.h"
#include "game/data/TableManager.h"
#include "game/presentation/GameUI.h"
#include "game/presentation/PresentationTypes.h"
#include "game/screens/ScreensTypes.h"
#include "game/services/AdTypeService.h"
#include "game/services/FacebookService.h"
#include "game/services/FirebaseService.h"
#include "game/services/ServicesTypes.h"
#include "game/stage/GameManager.h"
#include "game/stage/StageTypes.h"
#include "game/world/WorldTypes.h"

void RegisterGameTypes() {
    static const bool done = [] {
        engine::RegisterEngineTypes();
        engine::TweenSystem::install();
        engine::RegisterRenderTypes();
        engine::RegisterAnimTypes();
        // The player rig carries gesture recognisers, its scope overlays UI, the weapons sounds.
        engine::RegisterInputTypes();
        engine::ui::RegisterUiTypes();
        engine::RegisterAudioTypes();
        engine::PhysicsWorld::install();
        engine::Physics2D::install();  // the spin panel's slots and arrow
        engine::AnimationSystem::install();
        RegisterDataTypes();
        RegisterWorldTypes();
        RegisterStageTypes();
        RegisterControlsTypes();
        RegisterPresentationTypes();
        RegisterScreensTypes();
        RegisterServicesTypes();
        // The services know nothing of the stage: the HUD's notice is joined here.
        AdTypeService::SetAdNotReadyNotice([] {
            GameManager* gm = GameManager::Instance.get();
            if (gm && gm->UI) gm->UI->ShowAdIsNotReady();
        });
        // The table in use is reported to both analytics services when it loads.
        TableManager::SetStageTableReporter([](const std::string& table) {
            FirebaseService::Instance().AnalyticsStageTable(table);
            FacebookService::Instance().StageTable(table);
        });
        return true;
    }();
    (void)done;
}
