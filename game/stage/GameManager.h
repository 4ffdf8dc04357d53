#pragma once
// GameManager: the controller of one stage's play. It initialises the stage in a fixed order,
// waits for the touch-to-play button, spawns the actors on their delays, runs the optional time
// limit, decides the end of the stage once and runs the finish sequence up to the result screen.
// It also turns a shot's hits into reactions, applies explosion damage and berserk mode.
// Every collaborator (HUD, controls, cinematics, sound, services) is optional: each use tests
// that it exists, so a bare scene of actors still plays.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"
#include "game/world/HitData.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class ComicFlashFilter;
class FastRadialBlurFilter;
class GameObject;
class Material;
class ParticleSystem;
class RainbowVisionFilter;
class Transform;
struct RaycastHit;
}  // namespace engine

class Actor;
class Enemy;
class GameController;
class GameData;
class GameUI;
class SkinData;
class Stage;
class StaticObject;
class WeaponData;

class GameManager : public engine::Behaviour {
public:
    enum class GameEndRuleType {
        CheckAllEnemy = 0,
        EnemyGole = 1,
        HitBoxAllDestroy = 2,
        CastleHitObjectAllDestroy = 3,
        ImmediatelyGameFinished = 4,
    };

    // The controller of the loaded stage, set when the component is created.
    inline static engine::Ref<GameManager> Instance;

    GameManager();
    ~GameManager() override;

    // --- fields, in declaration order ---
    engine::Ref<GameController> gameController;
    engine::Ref<engine::Transform> canvasBase;
    engine::Ref<engine::Transform> allwaysVisible;
    engine::Ref<engine::GameObject> sceneSyncer;
    GameData* gameData = nullptr;  // the item catalogue
    std::shared_ptr<engine::Material> deadMaterial;
    std::vector<engine::Ref<Actor>> actors;  // NPCs first
    std::vector<engine::Ref<Enemy>> enemys;
    std::vector<engine::Ref<StaticObject>> staticObjs;
    engine::Ref<Stage> currentStage;
    engine::Ref<GameUI> UI;
    int feverTimeCount = 3;
    engine::Ref<engine::GameObject> userCharacterPrefab;
    int health = 10;
    int berserkCount = 2;
    float berserkSpeedRate = 2.0f;
    engine::Ref<engine::GameObject> berserkModeEffectPrefab;
    engine::Ref<engine::ComicFlashFilter> mangaFlashFilter;
    engine::Ref<engine::FastRadialBlurFilter> radialBlurFilter;
    engine::Ref<engine::RainbowVisionFilter> rainbowFilter;
    float FeverTime = 0.0f;
    int GameResultHeadShotCount = 0;
    int bulletCount = 10;
    bool isFirstTouch = false;
    int maxHealth = 10;
    engine::Ref<engine::GameObject> userActor;
    bool isPaused = false;
    bool IsGameFinished = false;
    // How the stage ended: -1 still playing, 0 failed, 1 cleared (the bot's report reads it).
    int lastGameResult = -1;
    engine::Ref<engine::ParticleSystem> userAuraPS;
    engine::Vector3 preCameraPos{0, 0, 0};
    engine::Quaternion preCameraRot = engine::Quat::Identity();
    bool useBerserkMode = false;
    int currentBerserkCount = 0;

    // --- properties ---
    bool Paused() const { return isPaused; }
    void SetPaused(bool paused);  // also switches the AI to the opposite
    engine::GameObject* UserActor() const { return userActor.get(); }
    bool IsBerserkMode() const { return currentBerserkCount >= berserkCount; }

    // --- lifecycle ---
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // --- stage play ---
    void CheckGameEndRule(GameEndRuleType rule);
    void GameFinished(bool success, float delay = 0.0f);
    bool IsEnemyAllDead() const;
    bool IsVIPDead() const;
    engine::Transform* GetVIP() const;
    void SetActiveAI(bool b);
    void OnFirstTouch();
    void OnFirstTouchComplete();
    void NextStage();
    void Replay();
    void UpdateHP(int add);
    void OpenInventory();
    void CloseInventory();

    // --- shot outcome ---
    // `hitDatas` must outlive the routine: it is the shot component's own list.
    void OnShot(const engine::RaycastHit& hit, const std::vector<HitData>& hitDatas);
    engine::Routine RunOnShot(engine::RaycastHit hit, const std::vector<HitData>* hitDatas);
    void ExplosionDamage(StaticObject* self, engine::Vector3 pos, float radius, int damage, bool npc);
    void AddBerserkCount();
    bool IsLastTarget(const Actor* actor) const;
    Actor* GetNearNPC(const Actor* actor) const;
    void PreRunLastShot();

    // --- cinematics ---
    // A cinematic takes the view: play pauses, the AI and the controller stop, the HUD steps aside.
    void OnDirectMode();
    void OnLastDanceMode();
    void EnableMangaFlashFilter(bool enable);
    void EnableRadialBlurFilter(bool enable);
    // Stays off while the decisive-shot cinematic runs.
    void EnableRanbowFilter(bool enable);
    void EnableUserAura(bool enable);

    // --- camera staging and the avatar ---
    void SetupCameraPosition();
    void EnableOutline(bool enable);
    void CreateUserAvatar(const std::string& skinName);
    // The inventory's preview on the avatar: weapon in the hands, dance and idle poses.
    void SetBasePlayerWeapon(const std::string& name);
    void BasePlayerDanceAnimation(const std::string& name);
    void BasePlayerIdleAnimation();
    std::string basePlayerWeapon;  // the weapon the avatar holds (set by the inventory)
    void UseActorQuick180Turn(bool forward);
    void OnSniperModeChanged(bool b);
    void OnAim(bool b);
    void SetUserActorVisible(bool visible);
    void BasePlayerReloadAnimation();
    void SetUIVisible(bool visible);

    // The current weapon's record, or none before the weapon manager exists.
    static const WeaponData* CurrentWeapon();
    // A weapon of the catalogue every stage is played with in place of its own (--weapon); empty: none.
    inline static std::string playWeapon;

private:
    void ApplySkin(const SkinData* skin);
    void CheckServiceManager();
    void CheckReviewPopup();
    void Initialize();
    void SetupCameraFilters();
    engine::Routine RunPlayTime();
    engine::Routine RunGameFinished(bool success, float delay);
    engine::Routine RunCloseInventory();
};
