#pragma once
// Pools of effect copies. A pool makes a few copies of its template up front and hands out the
// first inactive one; a copy goes back by deactivating itself (particle copies through their
// ParticleReturner, widgets through their own routines), so a pool never deactivates anything.
// A pool may grow by one copy when every copy is in use, unless `willGrow` is off.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <vector>

namespace engine {
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine

// Screen-space widgets (HP bars, damage numbers, floating words, coin bursts).
class UIPrefabPooler : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> parent;
    engine::Ref<engine::GameObject> pooledObject;
    int pooledAmount = 1;
    bool willGrow = true;
    std::vector<engine::Ref<engine::GameObject>> pooledObjects;

    void Start() override;
    // An active copy, or none (logged) when the pool has no parent or template or is used up.
    engine::GameObject* GetPooledObject();
    engine::GameObject* GetObject() { return GetPooledObject(); }
    // Copies handed out and not yet back.
    int InUse() const;
    // Requests that found every copy in use, since the pool started: refused (`misses`) or met
    // with a new copy (`grown`). The busiest stage must need neither.
    int misses = 0;
    int grown = 0;
    // Texts of every copy drawn this much larger (the HUD's large-text option).
    float textScale = 1.0f;

private:
    bool Check() const;
    engine::GameObject* Make();
    bool started_ = false;
};

// 3D particle effects; copies are the pool's own children.
class ParticlePooler : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> pooledObject;
    int pooledAmount = 1;
    bool willGrow = true;
    std::vector<engine::Ref<engine::GameObject>> pooledObjects;
    int misses = 0;
    int grown = 0;

    void Start() override;
    engine::GameObject* GetPooledObject(engine::Vector3 pos, engine::Quaternion rot);
    int InUse() const;

private:
    engine::GameObject* Make();
    bool started_ = false;
};

// On a particle template: deactivates its copy once the particles have died (checked every 30
// frames, staggered between copies) or, when asked, after a fixed real time.
class ParticleReturner : public engine::Behaviour {
public:
    static constexpr int CHECK_EVERY_N_FRAME = 30;
    inline static int globalStartFrameOffset = 0;

    bool forceDeactivateAfterDelay = false;
    float deactivateDelay = 5.0f;
    float activateTime = 0.0f;
    int startFrameOffset = 0;
    engine::Ref<engine::ParticleSystem> rootParticleSystem;

    void Start() override;
    void OnEnable() override;
    void Update() override;
};
