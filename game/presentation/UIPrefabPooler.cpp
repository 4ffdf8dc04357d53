/*
 * Keeps reusable copies of a template so that effects need not be created on each use. Both
 * poolers work alike: Start fills the list with inactive copies, and GetPooledObject activates the
 * first free one, growing or refusing when there is none. A copy's own active flag is the only
 * record of its use, so whoever deactivates it returns it. ParticleReturner does that for particle
 * copies.
 */
#include "game/presentation/UIPrefabPooler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Skips copies already queued for destruction, which would vanish in the new user's hands. It
// reads the copy's own flag, so one under a hidden parent still counts as taken.
GameObject* FirstFree(const std::vector<Ref<GameObject>>& copies) {
    for (const Ref<GameObject>& c : copies)
        if (c && !c->destroyQueued() && !c->activeSelf()) return c.get();
    return nullptr;
}

int CountInUse(const std::vector<Ref<GameObject>>& copies) {
    int n = 0;
    for (const Ref<GameObject>& c : copies)
        if (c && c->activeSelf()) ++n;
    return n;
}

}  // namespace

// --- widgets ------------------------------------------------------------------------------------

bool UIPrefabPooler::Check() const {
    if (!parent) {
        Log::Error("UIPrefabPooler : parent is null.");
        return false;
    }
    if (!pooledObject) {
        Log::Error("UIPrefabPooler : object is null.");
        return false;
    }
    return true;
}

GameObject* UIPrefabPooler::Make() {
    GameObject* copy = Instantiate(pooledObject.get(), parent.get());
    if (!copy) return nullptr;
    // Scaling happens once, when a copy is made, so a later textScale reaches only new copies.
    // Adding 0.5 rounds the size: 15 at 1.25 is 18.75, and 19.25 is cut to 19.
    if (textScale != 1.0f)
        for (ui::Text* t : copy->GetComponentsInChildren<ui::Text>(true))
            t->fontSize = static_cast<int>(static_cast<float>(t->fontSize) * textScale + 0.5f);
    // Copies join the list inactive, since FirstFree would pass over an active one.
    copy->SetActive(false);
    pooledObjects.emplace_back(copy);
    return copy;
}

void UIPrefabPooler::Start() {
    if (started_) return;
    started_ = true;
    if (!Check()) return;
    for (int i = 0; i < pooledAmount; ++i) Make();
}

GameObject* UIPrefabPooler::GetPooledObject() {
    // A request before the pool's own Start (an actor hit in the first frame) fills it first.
    if (!started_) Start();
    if (!Check()) return nullptr;
    GameObject* copy = FirstFree(pooledObjects);
    if (!copy) {
        if (!willGrow) {
            // Only a pool at its fixed size counts a miss; a failed copy returns null uncounted.
            ++misses;
            return nullptr;
        }
        copy = Make();
        if (!copy) return nullptr;
        ++grown;
    }
    // Marks the copy as taken, so the next request cannot receive it too.
    copy->SetActive(true);
    return copy;
}

int UIPrefabPooler::InUse() const { return CountInUse(pooledObjects); }

// --- particles ----------------------------------------------------------------------------------

GameObject* ParticlePooler::Make() {
    GameObject* copy = Instantiate(pooledObject.get(), transform());
    if (!copy) return nullptr;
    copy->SetActive(false);
    pooledObjects.emplace_back(copy);
    return copy;
}

void ParticlePooler::Start() {
    if (started_) return;
    started_ = true;
    if (!pooledObject) {
        Log::Error("ParticlePooler : object is null.");
        return;
    }
    for (int i = 0; i < pooledAmount; ++i) Make();
}

GameObject* ParticlePooler::GetPooledObject(Vector3 pos, Quaternion rot) {
    if (!started_) Start();
    if (!pooledObject) {
        Log::Error("ParticlePooler : object is null.");
        return nullptr;
    }
    GameObject* copy = FirstFree(pooledObjects);
    if (!copy) {
        if (!willGrow) {
            ++misses;
            return nullptr;
        }
        copy = Make();
        if (!copy) return nullptr;
        ++grown;
    }
    copy->SetActive(true);
    // Written on each request, so nothing remains of where the copy was last used.
    copy->transform()->setPosition(pos);
    copy->transform()->setRotation(rot);
    return copy;
}

int ParticlePooler::InUse() const { return CountInUse(pooledObjects); }

// --- returner -----------------------------------------------------------------------------------

void ParticleReturner::Start() {
    // Consecutive numbers spread the checks over frames: offset 0 is checked at frame 30, offset 1
    // at frame 29.
    startFrameOffset = globalStartFrameOffset++;
    rootParticleSystem = GetComponent<ParticleSystem>();
}

void ParticleReturner::OnEnable() {
    // Restarts the delay on each reuse. The flag must be set before the copy is enabled, or the
    // delay counts from an old time.
    if (forceDeactivateAfterDelay) activateTime = Time::realtimeSinceStartup();
}

void ParticleReturner::Update() {
    ParticleSystem* ps = rootParticleSystem.get();
    // Without a particle system neither test below runs, not even the timed one.
    if (!ps) return;
    if ((Time::frameCount() + startFrameOffset) % CHECK_EVERY_N_FRAME == 0 && !ps->IsAlive(true)) {
        gameObject()->SetActive(false);
        return;
    }
    // Tested every frame, unlike the check above: enabled at 12.0 with a delay of 5, the copy goes
    // back just after 17.0.
    if (forceDeactivateAfterDelay && Time::realtimeSinceStartup() > activateTime + deactivateDelay)
        gameObject()->SetActive(false);
}
