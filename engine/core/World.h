#pragma once
// The World runs the frame and owns what lives in it: the loaded scenes, the objects kept across
// loads, the per-frame list of components, the queue of Starts and the queue of destructions.
// There is one World per process; tests call World::reset() between cases.

#include "engine/core/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Scene;
class SceneManager;
class Transform;

// A module that takes part in the frame at fixed points (input, physics, animation, rendering,
// scene loading). Systems run in registration order within each phase.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void onInput() {}           // raise touch, button and gesture events
    virtual void onFixedStep() {}       // after each FixedUpdate pass: the physics step and contacts
    virtual void onAfterUpdate() {}     // after Update and the routines resumed by it: normal tweens
    virtual void onAnimate() {}         // state machines, root motion, animation events, IK
    virtual void onAfterLateUpdate() {} // late tweens
    virtual void onRender() {}          // draw the frame
    virtual void onFrameEnd() {}        // after destruction: pending scene loads take effect here
    virtual void onReset() {}           // World::reset(): drop every reference into the world
};

class World {
public:
    static World& instance();

    // --- frame ---
    // One whole frame that lasted `realDt` seconds of real time; the order is written out in
    // World.cpp and in docs/ARCHITECTURE.md.
    void RunFrame(double realDt);
    void addSystem(FrameSystem* system);
    void removeSystem(FrameSystem* system);

    // --- scenes ---
    Scene& activeScene();
    void setActiveScene(Scene& scene);
    Scene& createScene(std::string name);
    // The objects marked to survive loads ("DontDestroyOnLoad").
    Scene& keptScene() { return *kept_; }
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    // Runs OnDisable and OnDestroy of everything in it, then frees it at once.
    void unloadScene(Scene& scene);
    // Adds a root object to a scene; its hooks run at once when it is active.
    GameObject* addRoot(Scene& scene, std::unique_ptr<GameObject> object, bool activate = true);
    // Moves a root object (or the root of the given one) into the kept scene.
    void keep(GameObject& object);

    // --- lifetime ---
    void queueDestroy(Object* object, float delay);
    void destroyNow(Object* object);
    void flushDestroyed();  // end of frame
    // Sends OnApplicationQuit to every component and flags quitting.
    void quit();
    bool quitting() const { return quitting_; }
    // Back to an empty world with a fresh active scene (tests and the start of a run).
    void reset();

    size_t liveComponentCount() const { return liveCount_; }
    // Seconds the last frame spent in the render phase (every system's onRender).
    double lastRenderSeconds() const { return renderSeconds_; }

private:
    // The lifecycle plumbing, for the objects, components and transforms themselves and the scene
    // loader (which wakes a file's roots only once all of them exist).
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class SceneManager;
    // `object` just became active in the hierarchy (or deactivated): flags and hooks, at once.
    void activateTree(GameObject& object);
    void deactivateTree(GameObject& object);
    void onComponentAdded(Component& c);
    void onEnabledChanged(Component& c);

    World();
    ~World();
    struct Entry {
        uint64_t order;  // creation order, so per-frame hooks run in scene order
        Component* c;
    };
    // The components of one per-frame hook, sorted by creation order. Removal leaves a tombstone
    // and additions during a pass wait in `pending`, so a pass never sees the list move.
    struct LiveList {
        std::vector<Entry> entries, pending;
        size_t dead = 0;
        void add(const Entry& e, bool iterating);
        void remove(const Component& c, uint64_t order);
        void merge();
        void clear();
    };
    void activateComponent(Component& c);
    void deactivateComponent(Component& c, bool stopRoutines);
    void addLive(Component& c);
    void removeLive(Component& c);
    void mergePendingLive();
    LiveList& listOf(int hook);
    void runStarts();
    void runPhase(int hook);
    void destroyObjectNow(GameObject& g);
    void destroyComponentNow(Component& c);
    void callOnDestroy(GameObject& g);

    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> kept_;
    Scene* active_ = nullptr;
    std::vector<FrameSystem*> systems_;

    LiveList update_, fixedUpdate_, lateUpdate_;
    size_t liveCount_ = 0;
    bool iterating_ = false;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Object>> destroyQueue_;
    struct Timed { double at; Ref<Object> object; };
    std::vector<Timed> timedDestroy_;
    bool quitting_ = false;
    double renderSeconds_ = 0;
};

}  // namespace engine
