/*
 * Makes the presentation components known to the engine by name, so that templates can refer to
 * them and set their fields. RegisterPresentationTypes is the entry point: it registers the
 * engine's input, UI and audio types, installs the outline colour hook and the sound state
 * behaviour, then lists the game's own components and ends with the control surface types. The
 * quoted names are the link to the data files and are separate from the C++ identifiers: renaming
 * a member leaves the data working as long as its string stays, while changing a string breaks the
 * files that use it.
 */
#include "game/presentation/AboveBanner.h"
#include "game/presentation/PresentationTypes.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClipField.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/GestureSystem.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRegistration.h"
#include "game/presentation/ComfortOptions.h"
#include "game/presentation/ControlSurfaceTypes.h"
#include "game/presentation/DirectManager.h"
#include "game/presentation/GameEffect.h"
#include "game/presentation/GameSound.h"
#include "game/presentation/GameUI.h"
#include "game/presentation/LastDanceManager.h"
#include "game/presentation/SimpleTargetIndicator.h"
#include "game/presentation/TargetIndicators.h"
#include "game/presentation/UIPrefabPooler.h"

using namespace engine;

namespace {

// Registers a factory that builds a PlaySoundScript from its JSON settings. It is strict: on a bad
// setting it fills error and returns null, so a mistake in the data is reported instead of giving
// a state that stays silent.
void RegisterStateBehaviours() {
    StateMachineBehaviour::Register(
        "PlaySoundScript",
        [](const nlohmann::json& j, std::string& error) -> std::shared_ptr<StateMachineBehaviour> {
            auto b = std::make_shared<PlaySoundScript>();
            for (const auto& [key, value] : j.items()) {
                // An unknown key is refused rather than skipped, so a misspelling shows up:
                // "soundClp" gives the message PlaySoundScript has no key "soundClp".
                if (key != "soundClip") {
                    error = "PlaySoundScript has no key \"" + key + "\"";
                    return nullptr;
                }
                // Tested before the get below, which would throw on a value of another type.
                if (!value.is_string()) {
                    error = "PlaySoundScript.soundClip must name a clip";
                    return nullptr;
                }
                std::string name = value.get<std::string>();
                // Searching from position 0 makes this a starts-with test. "clip:reload" becomes
                // "reload", five characters being the length of the prefix, and a plain "reload"
                // is left as it is.
                if (name.rfind("clip:", 0) == 0) name = name.substr(5);
                b->soundClip = AudioClip::Find(name, error);
                // The message was handed to Find to fill, so nothing is added here.
                if (!b->soundClip) return nullptr;
            }
            // Reached with no clip when the settings hold no keys at all, since the loop then
            // never runs. An unknown clip has already returned above.
            if (!b->soundClip) {
                error = "PlaySoundScript needs a \"soundClip\"";
                return nullptr;
            }
            return b;
        });
}

}  // namespace

void RegisterPresentationTypes() {
    // The HUD, effect and sound templates are made of these.
    RegisterInputTypes();
    ui::RegisterUiTypes();
    RegisterAudioTypes();
    // The accessor returns something assignable, and storing the game's function there routes the
    // outline's display colour through the comfort options. The engine side needs no knowledge of
    // the game for this.
    Outline::displayMapping() = ComfortOptions::OutlineColour;
    RegisterStateBehaviours();
    // The parent, the template and the amount are the fields that the content check insists on for
    // pools under the HUD, so their strings have to match what the HUD file sets.
    Reflect<UIPrefabPooler, Behaviour>("UIPrefabPooler")
        .field("parent", &UIPrefabPooler::parent)
        .field("pooledObject", &UIPrefabPooler::pooledObject)
        .field("pooledAmount", &UIPrefabPooler::pooledAmount)
        .field("willGrow", &UIPrefabPooler::willGrow)
        .field("misses", &UIPrefabPooler::misses)
        .field("grown", &UIPrefabPooler::grown);
    // Takes the same settings as UIPrefabPooler except for parent, which is not offered here, so a
    // template cannot set one.
    Reflect<ParticlePooler, Behaviour>("ParticlePooler")
        .field("pooledObject", &ParticlePooler::pooledObject)
        .field("pooledAmount", &ParticlePooler::pooledAmount)
        .field("willGrow", &ParticlePooler::willGrow)
        .field("misses", &ParticlePooler::misses)
        .field("grown", &ParticlePooler::grown);
    // The content check requires this component on the root of pooled effects, because without it
    // they would not go back to their pool.
    Reflect<ParticleReturner, Behaviour>("ParticleReturner")
        .field("forceDeactivateAfterDelay", &ParticleReturner::forceDeactivateAfterDelay)
        .field("deactivateDelay", &ParticleReturner::deactivateDelay);
    // The seven names are repeated in the content check's list of word pools. A new word needs its
    // member, its line here and its row there; without the line here, templates could not fill the
    // member, and HitEffectText would show nothing for it.
    Reflect<HitEffectText, Behaviour>("HitEffectText")
        .field("textBoomPooler", &HitEffectText::textBoomPooler)
        .field("textBangPooler", &HitEffectText::textBangPooler)
        .field("textMissPooler", &HitEffectText::textMissPooler)
        .field("textGoodPooler", &HitEffectText::textGoodPooler)
        .field("textHeadShotPooler", &HitEffectText::textHeadShotPooler)
        .field("textComboPooler", &HitEffectText::textComboPooler)
        .field("textHitPooler", &HitEffectText::textHitPooler);
    // The two references come from the template. The remembered colour is left out on purpose of
    // data: Awake reads it from the text, so editing the text's colour in the template is enough
    // to change what normal hits return to.
    Reflect<PopupDamageUI, Behaviour>("PopupDamageUI")
        .field("animator", &PopupDamageUI::animator)
        .field("text", &PopupDamageUI::text);
    // Used by the fx/last_bullet template, whose check refuses an empty entry in
    // EffectsOnCollision. The strings follow the members letter for letter, including
    // DestoyMainEffect, so data must use that same spelling.
    Reflect<ParticleCollisionInstance, Behaviour>("ParticleCollisionInstance")
        .field("EffectsOnCollision", &ParticleCollisionInstance::EffectsOnCollision)
        .field("DestroyTimeDelay", &ParticleCollisionInstance::DestroyTimeDelay)
        .field("UseWorldSpacePosition", &ParticleCollisionInstance::UseWorldSpacePosition)
        .field("Offset", &ParticleCollisionInstance::Offset)
        .field("rotationOffset", &ParticleCollisionInstance::rotationOffset)
        .field("useOnlyRotationOffset", &ParticleCollisionInstance::useOnlyRotationOffset)
        .field("UseFirePointRotation", &ParticleCollisionInstance::UseFirePointRotation)
        .field("DestoyMainEffect", &ParticleCollisionInstance::DestoyMainEffect)
        .field("scaleTime", &ParticleCollisionInstance::scaleTime)
        .field("burst", &ParticleCollisionInstance::burst);
    Reflect<GameEffect, Behaviour>("GameEffect")
        .field("hitImpactPooler", &GameEffect::hitImpactPooler)
        .field("muzzleEffectPooler", &GameEffect::muzzleEffectPooler)
        .field("deadEffectPooler", &GameEffect::deadEffectPooler)
        .field("explosiveEffectPooler1", &GameEffect::explosiveEffectPooler1)
        .field("explosiveEffectPooler2", &GameEffect::explosiveEffectPooler2)
        .field("gameFinishedEffectPooler", &GameEffect::gameFinishedEffectPooler)
        .field("fxCollisionHitEffectPooler", &GameEffect::fxCollisionHitEffectPooler)
        .field("fxBulletHitEffectPooler", &GameEffect::fxBulletHitEffectPooler)
        .field("fxBulletMissEffectPooler", &GameEffect::fxBulletMissEffectPooler)
        .field("fxExplosionEffectPooler", &GameEffect::fxExplosionEffectPooler)
        .field("hpBoxHitEffectPooler", &GameEffect::hpBoxHitEffectPooler)
        .field("hpBoxDestroyEffectPooler", &GameEffect::hpBoxDestroyEffectPooler)
        .field("enemyDeadEffectPooler", &GameEffect::enemyDeadEffectPooler);
    // Registered with no fields: templates can attach this component and the next one by name, but
    // have nothing to set on them.
    Reflect<LookAtCamera, Behaviour>("LookAtCamera");
    Reflect<ObjectBillboard, Behaviour>("ObjectBillboard");

    // The strings again equal the member names. Callers such as PauseUI and LastDanceManager do
    // not touch these fields; they go through the PlaySound methods of the shared instance.
    Reflect<GameSound, Behaviour>("GameSound")
        .field("bgm", &GameSound::bgm)
        .field("progressBar", &GameSound::progressBar)
        .field("boxHit", &GameSound::boxHit)
        .field("spin", &GameSound::spin)
        .field("maleScreams", &GameSound::maleScreams)
        .field("stageSuccess", &GameSound::stageSuccess)
        .field("stageFailed", &GameSound::stageFailed)
        .field("stageStart", &GameSound::stageStart)
        .field("stageStartBonus", &GameSound::stageStartBonus)
        .field("headShot", &GameSound::headShot)
        .field("bodyHit", &GameSound::bodyHit)
        .field("lastShot", &GameSound::lastShot)
        .field("playButton", &GameSound::playButton)
        .field("reward", &GameSound::reward)
        .field("buttonSuccess", &GameSound::buttonSuccess)
        .field("buttonFailed", &GameSound::buttonFailed)
        .field("popupOpen", &GameSound::popupOpen)
        .field("boxDestroy", &GameSound::boxDestroy)
        .field("explosionNodelay", &GameSound::explosionNodelay)
        .field("buyFailed", &GameSound::buyFailed)
        .field("coinEffect", &GameSound::coinEffect)
        .field("gaugeFill", &GameSound::gaugeFill)
        .field("gaugeComplete", &GameSound::gaugeComplete)
        .field("rouletteSpin", &GameSound::rouletteSpin)
        .field("rouletteHit", &GameSound::rouletteHit)
        .field("feverStart", &GameSound::feverStart)
        .field("feverEffect", &GameSound::feverEffect);
    Reflect<WeaponSound, Behaviour>("WeaponSound")
        .field("soundFire", &WeaponSound::soundFire)
        .field("soundAimin", &WeaponSound::soundAimin)
        .field("soundZoomin", &WeaponSound::soundZoomin)
        .field("soundZoomout", &WeaponSound::soundZoomout)
        .field("soundBoltAction", &WeaponSound::soundBoltAction)
        .field("soundReload", &WeaponSound::soundReload);

    Reflect<AboveBanner, Behaviour>("AboveBanner");
    // The message entries expose methods by name, so they can be called from data, while the field
    // entries expose members. Of the fields, hitEffectTextUI, hpBarPooler, hpboxBarPooler,
    // popupDamagePooler and getCoinsPooler are required by the HUD content check; the others may
    // be left unset without that check objecting.
    Reflect<GameUI, Behaviour>("GameUI")
        .message("OnClickInventory", &GameUI::OnClickInventory)
        .message("OnClickUseMinigun", &GameUI::OnClickUseMinigun)
        .message("OnClickPaused", &GameUI::OnClickPaused)
        .field("inputUI", &GameUI::inputUI)
        .field("resultUI", &GameUI::resultUI)
        .field("hpUI", &GameUI::hpUI)
        .field("hitEffectTextUI", &GameUI::hitEffectTextUI)
        .field("crossAd", &GameUI::crossAd)
        .field("touchToplay", &GameUI::touchToplay)
        .field("aimButton", &GameUI::aimButton)
        .field("stageStep", &GameUI::stageStep)
        .field("stageInfoEX", &GameUI::stageInfoEX)
        .field("portrait", &GameUI::portrait)
        .field("hpBarPooler", &GameUI::hpBarPooler)
        .field("goldText", &GameUI::goldText)
        .field("headShotRT", &GameUI::headShotRT)
        .field("bulletFrame", &GameUI::bulletFrame)
        .field("bulletText", &GameUI::bulletText)
        .field("bulletInfinity", &GameUI::bulletInfinity)
        .field("popupDamagePooler", &GameUI::popupDamagePooler)
        .field("hpboxBarPooler", &GameUI::hpboxBarPooler)
        .field("vipPopup", &GameUI::vipPopup)
        .field("feverTimeText", &GameUI::feverTimeText)
        .field("feverTimeStopwatch", &GameUI::feverTimeStopwatch)
        .field("feverTimeStopwatchFill", &GameUI::feverTimeStopwatchFill)
        .field("minigunButton", &GameUI::minigunButton)
        .field("minigunADImage", &GameUI::minigunADImage)
        .field("simpleTargetIndicator", &GameUI::simpleTargetIndicator)
        .field("pause", &GameUI::pause)
        .field("dragToMove", &GameUI::dragToMove)
        .field("inventoryUI", &GameUI::inventoryUI)
        .field("inventoryButton", &GameUI::inventoryButton)
        .field("inventoryNew", &GameUI::inventoryNew)
        .field("getCoinsPooler", &GameUI::getCoinsPooler)
        .field("offScreenIndicatorManager", &GameUI::offScreenIndicatorManager)
        .field("adIsNotReady", &GameUI::adIsNotReady)
        .field("popupReview", &GameUI::popupReview)
        .field("moveToDragCount", &GameUI::moveToDragCount)
        .field("introShown", &GameUI::introShown)
        .field("inputOpen", &GameUI::inputOpen)
        .field("resultShown", &GameUI::resultShown)
        .field("feverText", &GameUI::feverText)
        .field("headShotBanners", &GameUI::headShotBanners);
    // The content check wants this list to hold at least one coin and no empty entries.
    Reflect<GetCoins, Behaviour>("GetCoins").field("coins", &GetCoins::coins);

    Reflect<TargetIndicator, Behaviour>("TargetIndicator");
    // Names TargetIndicator as its base instead of Behaviour, and comes after that type's own
    // registration. Keep the two in this order when moving lines.
    Reflect<TargetIndicatorRadial, TargetIndicator>("TargetIndicatorRadial")
        .field("scopeRadiusRatio", &TargetIndicatorRadial::scopeRadiusRatio);
    Reflect<OffScreenIndicatorManager, Behaviour>("OffScreenIndicatorManager")
        .field("prefab", &OffScreenIndicatorManager::prefab)
        .field("index", &OffScreenIndicatorManager::index);
    Reflect<SimpleTargetIndicator, Behaviour>("SimpleTargetIndicator")
        .field("aimPrefab", &SimpleTargetIndicator::aimPrefab)
        .field("targetsStarted", &SimpleTargetIndicator::targetsStarted);

    Reflect<DirectManager, Behaviour>("DirectManager")
        .field("projectilePrefab", &DirectManager::projectilePrefab)
        .field("cameraMoveTime", &DirectManager::cameraMoveTime)
        .field("scaleTime", &DirectManager::scaleTime)
        .field("slowFlag", &DirectManager::slowFlag)
        .field("slowMotions", &DirectManager::slowMotions)
        .field("chaseFrameTime", &DirectManager::chaseFrameTime);
    // The target, camera and callback are not listed because Active supplies them at run time.
    // cameraMoveTime is a setting, 1 second unless data changes it, while dancePlayed is a result
    // that the finale writes once the dance has started.
    Reflect<LastDanceManager, Behaviour>("LastDanceManager")
        .field("cameraMoveTime", &LastDanceManager::cameraMoveTime)
        .field("dancePlayed", &LastDanceManager::dancePlayed);
    RegisterControlSurfaceTypes();
}
