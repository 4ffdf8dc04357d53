/*
 * Registers the controls components for reflection, tying C++ members to the string names they are
 * known by. It is one straight run of calls: an enum's name table is set before the component that
 * declares the enum, and a base reflected here comes before the classes derived from it. Nearly
 * all entries point straight at a member, while three on GameController go through accessors to
 * values held by helper objects.
 */
#include "game/controls/ControlsTypes.h"

#include "engine/scene/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/controls/GameAiming.h"
#include "game/controls/GameControlFov.h"
#include "game/controls/GameControlRotate.h"
#include "game/controls/GameControlShot.h"
#include "game/controls/GameControlTrans.h"
#include "game/controls/GameControlView.h"
#include "game/controls/GameControlZoom.h"
#include "game/controls/GameController.h"
#include "game/controls/GameRecoil.h"
#include "game/controls/Quick2FSwipe.h"
#include "game/controls/RollingBoltAction.h"
#include "game/controls/ScopeActionFade.h"
#include "game/controls/ScopeActionManager.h"
#include "game/controls/ScopeActionSwing.h"
#include "game/controls/ScriptedAim.h"

using namespace engine;

// The names are separate string literals, so renaming a C++ member leaves its registered name as
// it was, and a new member has no entry until one is added here.
void RegisterControlsTypes() {
    // Each spelling is paired with its enumerator by hand, the NONE and MAX ends included, so a
    // new mode needs its own line.
    EnumNames<GameController::ControlMode>::set({{"CONTROL_MODE_NONE", GameController::CONTROL_MODE_NONE},
                                                 {"CONTROL_MODE_01", GameController::CONTROL_MODE_01},
                                                 {"CONTROL_MODE_MAX", GameController::CONTROL_MODE_MAX}});
    EnumNames<GameController::SniperMode>::set({{"SNIPER_MODE_NONE", GameController::SNIPER_MODE_NONE},
                                                {"SNIPER_MODE_ZOOM", GameController::SNIPER_MODE_ZOOM},
                                                {"SNIPER_MODE_MAX", GameController::SNIPER_MODE_MAX}});
    // The last three entries are not members of GameController: their accessors reach into the
    // aiming, recoil and rolling-bolt helpers, so a write lands in the object that holds the
    // angle, and that helper must already exist for a read or a write. GameControlFov and
    // GameControlRotate copy pinchSensi, fovRange, fovSpare and rotateAngleVertical from this
    // component in their Start, taking x as the lower and y as the upper limit of each range.
    Reflect<GameController, Behaviour>("GameController")
        .field("aimingSensi", &GameController::aimingSensi)
        .field("transSensi", &GameController::transSensi)
        .field("pinchSensi", &GameController::pinchSensi)
        .field("cameraDistance", &GameController::cameraDistance)
        .field("maxTransDistance", &GameController::maxTransDistance)
        .field("rotateAngleVertical", &GameController::rotateAngleVertical)
        .field("initRotateAngleHorizontal", &GameController::initRotateAngleHorizontal)
        .field("initCameraPitch", &GameController::initCameraPitch)
        .field("fovRange", &GameController::fovRange)
        .field("fovSpare", &GameController::fovSpare)
        .field("aimingAngleVerticalMin", &GameController::aimingAngleVerticalMin)
        .field("aimingAngleVerticalMax", &GameController::aimingAngleVerticalMax)
        .field("aimingAngleHorizontalMin", &GameController::aimingAngleHorizontalMin)
        .field("aimingAngleHorizontalMax", &GameController::aimingAngleHorizontalMax)
        .field("scopeActionManager", &GameController::scopeActionManager)
        .field("buttonShot", &GameController::buttonShot)
        .field("buttonAim", &GameController::buttonAim)
        .field("buttonOut", &GameController::buttonOut)
        .field("targetProgress", &GameController::targetProgress)
        .field("swipeAllowedUI", &GameController::swipeAllowedUI)
        .field("imageLeft", &GameController::imageLeft)
        .field("imageRight", &GameController::imageRight)
        .field("imageUp", &GameController::imageUp)
        .field("imageDown", &GameController::imageDown)
        .field("rectLeft", &GameController::rectLeft)
        .field("rectRight", &GameController::rectRight)
        .field("rectTop", &GameController::rectTop)
        .field("rectBottom", &GameController::rectBottom)
        .field("rectLT", &GameController::rectLT)
        .field("rectRT", &GameController::rectRT)
        .field("rectLB", &GameController::rectLB)
        .field("rectRB", &GameController::rectRB)
        .field("dControlMode", &GameController::dControlMode)
        .field("dSniperMode", &GameController::dSniperMode)
        .field("controllerCamera", &GameController::controllerCamera)
        .property<Vector3>(
            "aimingAngle", [](const GameController& c) { return c.GetGameAiming()->aimingAngle; },
            [](GameController& c, const Vector3& v) { c.GetGameAiming()->aimingAngle = v; })
        .property<Vector3>(
            "recoilAngle", [](const GameController& c) { return c.GetGameRecoil()->recoilAngle; },
            [](GameController& c, const Vector3& v) { c.GetGameRecoil()->recoilAngle = v; })
        .property<Vector3>(
            "rollingAngle", [](const GameController& c) { return c.GetRollingBoltAction()->rollingAngle; },
            [](GameController& c, const Vector3& v) { c.GetRollingBoltAction()->rollingAngle = v; });

    // Unlike the controller's two enums, this table has no NONE or MAX entry.
    EnumNames<GameControlShot::ShotType>::set({{"SHOT_BUTTON_PRESSED", GameControlShot::SHOT_BUTTON_PRESSED},
                                               {"SHOT_BUTTON_UP", GameControlShot::SHOT_BUTTON_UP}});
    Reflect<GameControlShot, Behaviour>("GameControlShot")
        .field("dShotType", &GameControlShot::dShotType)
        .field("currentShotDelay", &GameControlShot::currentShotDelay)
        .field("headShotCount", &GameControlShot::headShotCount)
        .field("shotCount", &GameControlShot::shotCount)
        .field("hitTestCount", &GameControlShot::hitTestCount);

    // gameController and isStopped are listed once, on the base. The next two types name
    // GameControlView as their base and list only what they add: nothing for GameControlViewImpl,
    // zoomIndex for GameControlZoom.
    Reflect<GameControlView, Behaviour>("GameControlView")
        .field("gameController", &GameControlView::gameController)
        .field("isStopped", &GameControlView::isStopped);
    Reflect<GameControlViewImpl, GameControlView>("GameControlViewImpl");
    Reflect<GameControlZoom, GameControlView>("GameControlZoom")
        .field("zoomIndex", &GameControlZoom::zoomIndex);
    // Start overwrites pinchSensi and the three fov values when a GameController sits on the same
    // object, so values set here last only without one. runfovComplete is running state: while it
    // is false, the end of a pinch does not start the spring-back.
    Reflect<GameControlFov, Behaviour>("GameControlFov")
        .field("pinchSensi", &GameControlFov::pinchSensi)
        .field("fovMin", &GameControlFov::fovMin)
        .field("fovMax", &GameControlFov::fovMax)
        .field("fovSpare", &GameControlFov::fovSpare)
        .field("runfovComplete", &GameControlFov::runfovComplete);
    EnumNames<GameControlRotate::RotateMode>::set({{"ROTATE_MODE_01", GameControlRotate::ROTATE_MODE_01},
                                                   {"ROTATE_MODE_02", GameControlRotate::ROTATE_MODE_02},
                                                   {"ROTATE_MODE_MAX", GameControlRotate::ROTATE_MODE_MAX}});
    // Start replaces the two altitude limits when the object also has a GameController, but leaves
    // rotateSensi and dRotateMode as they were set.
    Reflect<GameControlRotate, Behaviour>("GameControlRotate")
        .field("rotateSensi", &GameControlRotate::rotateSensi)
        .field("minCameraAltitude", &GameControlRotate::minCameraAltitude)
        .field("maxCameraAltitude", &GameControlRotate::maxCameraAltitude)
        .field("dRotateMode", &GameControlRotate::dRotateMode);
    // transSensi and maxTransDistance share their names with GameController fields but belong to a
    // separate component, so setting one does not by itself set the other.
    Reflect<GameControlTrans, Behaviour>("GameControlTrans")
        .field("transSensi", &GameControlTrans::transSensi)
        .field("minCameraDistance", &GameControlTrans::minCameraDistance)
        .field("maxCameraDistance", &GameControlTrans::maxCameraDistance)
        .field("maxTransDistance", &GameControlTrans::maxTransDistance);
    Reflect<Quick2FSwipe, QuickGesture>("Quick2FSwipe")
        .field("allowSwipeStartOverMe", &Quick2FSwipe::allowSwipeStartOverMe);

    // No fields are listed, so this registers just the type's name and its base.
    Reflect<ScriptedAim, Behaviour>("ScriptedAim");

    Reflect<ScopeActionManager, Behaviour>("ScopeActionManager")
        .field("listScopeActions", &ScopeActionManager::listScopeActions)
        .field("currentActionIndex", &ScopeActionManager::currentActionIndex);
    // isRunning is listed only here; the actions below have this type as their base, directly or
    // through ScopeAction01.
    Reflect<ScopeActionBase, Behaviour>("ScopeActionBase").field("isRunning", &ScopeActionBase::isRunning);
    Reflect<ScopeAction01, ScopeActionBase>("ScopeAction01")
        .field("fade", &ScopeAction01::fade)
        .field("scope", &ScopeAction01::scope);
    // ScopeAction02 and ScopeAction03 each list alphaBack themselves, because the entry of their
    // shared base ScopeAction01 has only fade and scope.
    Reflect<ScopeAction02, ScopeAction01>("ScopeAction02").field("alphaBack", &ScopeAction02::alphaBack);
    Reflect<ScopeAction03, ScopeAction01>("ScopeAction03").field("alphaBack", &ScopeAction03::alphaBack);
    // This one derives straight from ScopeActionBase, so it lists its own scope and has no fade
    // entry.
    Reflect<ScopeAction13, ScopeActionBase>("ScopeAction13")
        .field("scope", &ScopeAction13::scope)
        .field("alphaBack", &ScopeAction13::alphaBack)
        .field("scopeFinal", &ScopeAction13::scopeFinal);
    Reflect<ScopeActionOutBack, ScopeActionBase>("ScopeActionOutBack")
        .field("scope", &ScopeActionOutBack::scope)
        .field("scopeEffect", &ScopeActionOutBack::scopeEffect)
        .field("scopeUnmask", &ScopeActionOutBack::scopeUnmask)
        .field("alphaBack", &ScopeActionOutBack::alphaBack)
        .field("opentime", &ScopeActionOutBack::opentime)
        .field("closetime", &ScopeActionOutBack::closetime);
}
