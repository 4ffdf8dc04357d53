#pragma once
// Actor: the base of every character on the battlefield (enemies, bosses, flyers and the VIPs).
// It owns hit points and the floating HP bar, the main bones, the reaction to damage and death,
// the frozen pose while play pauses, and the plain enemy behaviour of walking up to the stage's
// HP box and attacking it in a loop.

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routine/Routine.h"

#include <functional>
#include <vector>

namespace engine {
struct Collision;
struct RaycastHit;
}  // namespace engine

class Task;
struct HitData;

class Actor : public engine::Behaviour {
public:
    enum class ActorRole { None = -1, Enemy = 0, Citizen = 1, Protect = 2, Police = 3 };

    // A death callback. It counts as bound while its owner object is alive; an unbound one is
    // skipped (its owner went away, or it never had one).
    struct DeadEvent {
        engine::Ref<engine::Object> owner;
        std::function<void()> fn;
    };

    Actor();
    ~Actor() override;

    // --- fields, in declaration order ---
    int health = 1;
    int maxHealth = 1;
    float speed = 1.0f;
    engine::Vector3 hudOffset{0, 0, 0};
    float spawnDelay = 0.0f;
    int attackDamage = 1;
    float attackDelay = 1.0f;
    float currentSpawnTime = 0.0f;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::CharacterController> CC;
    bool ImmediatelyStart = false;
    engine::Ref<Task> task;
    float startRotationY = 0.0f;
    engine::Ref<engine::GameObject> hpBarInst;
    bool isHit = false;
    engine::Ref<engine::GameObject> leftHandItemInst, rightHandItemInst, headItemInst;
    engine::Ref<engine::Transform> head, rightHand, leftHand, rightFoot, leftFoot, chest;
    std::vector<engine::Ref<engine::Rigidbody>> rigidbodys;
    std::vector<DeadEvent> OnDeadEvents;
    bool isDead = false;
    std::vector<bool> isKinematics;

    // --- properties ---
    bool IsLive() const { return health > 0; }
    bool IsHit() const { return isHit; }
    engine::Vector3 HUDPivot() const;
    engine::GameObject* LeftHandItemInst() const { return leftHandItemInst.get(); }
    void SetLeftHandItemInst(engine::GameObject* g) { leftHandItemInst = g; }
    engine::GameObject* RightHandItemInst() const { return rightHandItemInst.get(); }
    void SetRightHandItemInst(engine::GameObject* g) { rightHandItemInst = g; }
    engine::GameObject* HeadItemInst() const { return headItemInst.get(); }
    void SetHeadItemInst(engine::GameObject* g) { headItemInst = g; }
    engine::Transform* Head() const { return head.get(); }
    engine::Transform* RightHand() const { return rightHand.get(); }
    engine::Transform* LeftHand() const { return leftHand.get(); }
    engine::Transform* RightFoot() const { return rightFoot.get(); }
    engine::Transform* LeftFoot() const { return leftFoot.get(); }
    engine::Transform* Chest() const { return chest.get(); }

    // --- virtual operations, in slot order ---
    virtual void ReadBody();
    void OnEnable() override {}
    void OnDisable() override {}
    void OnDestroy() override {}
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override {}
    virtual void OnTriggerDamage(int damage);
    virtual void OnTriggerHit(const HitData& hit);
    virtual void OnTriggerShot(const engine::RaycastHit& hit);
    virtual void OnDamage() {}
    virtual void OnHit(const HitData& hit);
    virtual bool CalculateDamage(bool headShot, int damage);
    virtual void OnDead(bool gameRuleChecked);
    virtual void SetActiveAI(bool b);
    virtual void OnTriggerMoveCollision(const engine::Collision& collision);
    virtual void SetAttackTarget(engine::Transform* target);
    virtual engine::Transform* GetAttackTarget();
    virtual void Move(engine::Vector3 pos, float stopDistance);
    virtual void OnGameStartEvent() {}
    virtual void OnGameEndEvent() {}

    // --- other operations ---
    bool IsNPC() const;
    bool IsEnemy() const;
    bool IsFlyEnemy() const;
    engine::Vector3 GetPosition() const;
    float GetRadius() const;
    void Show(bool show);
    void GenerateRigidbodys();
    static void OnMoveAttack(Actor* actor);
    void OnStandAttack();
    void AddHPBar();
    void RemoveHPBar();
    // The hit is read before the first wait, so the caller's record need not outlive the call.
    engine::Routine RunHit(const HitData& hit);
    void CreateRegdoll();

    // Adds a death callback bound to `owner` (run once, when the actor dies).
    void AddDeadEvent(engine::Object* owner, std::function<void()> fn);

protected:
    engine::Routine RunPostMoveAttack(engine::Vector3 pos, float stopDistance);
    engine::Routine RunAttack();
    engine::Routine RunDeactive();

    // Whether the stage holds still: play paused or the decisive-shot cinematic running.
    static bool IsHeldStill();
};
