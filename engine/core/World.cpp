/*
 * Drives the frame and moves components through their lifecycle. RunFrame drains the Start queue,
 * runs the per-frame hooks from lists sorted by creation order, calls the systems between them and
 * destroys queued objects near the end. Activation feeds those lists and the Start queue, and
 * deactivation takes components out again; the flags on each component keep a hook from running
 * twice. Hooks may activate, disable or destroy objects while a pass is running, so queues are
 * swapped out before use, list changes are deferred, and Refs are checked again after a hook
 * returns.
 */
#include "engine/core/World.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/routine/Scheduler.h"

#include <algorithm>
#include <chrono>

namespace engine {

namespace {

// No exception from game code crosses the frame loop: it is logged and the frame goes on.
template <class F>
void Guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Exception(e);
    } catch (...) {
        Log::Exception("unknown exception in a component hook");
    }
}

// Visits a parent before its children. The walk iterates the live child list, so fn must not add
// or remove children.
void PreOrder(GameObject& g, const std::function<void(GameObject&)>& fn) {
    fn(g);
    for (const auto& c : g.children()) PreOrder(*c, fn);
}

}  // namespace

World& World::instance() {
    static World w;
    return w;
}

World::World() {
    // The kept scene stays outside scenes_, so unloading the listed scenes does not touch its
    // objects.
    kept_ = std::make_unique<Scene>("DontDestroyOnLoad");
    active_ = &createScene("Main");
}

// Defined here because deleting the owned Scenes needs their complete type.
World::~World() = default;

// ---------------------------------------------------------------------------------------------
// The frame. Every phase in order; docs/ARCHITECTURE.md repeats this list.

void World::RunFrame(double realDt) {
    Time::beginFrame(realDt);
    Scheduler& routines = Scheduler::instance();

    runStarts();
    for (auto* s : systems_) s->onInput();  // touches, touch buttons, gestures

    for (int i = 0, n = Time::takeFixedSteps(); i < n; ++i) {
        // The flag covers both the FixedUpdate hooks and the physics step, and is cleared before
        // the variable-rate phases.
        Time::setInFixedStep(true);
        runPhase(kHookFixedUpdate);
        for (auto* s : systems_) s->onFixedStep();  // physics step and its contacts
        Time::setInFixedStep(false);
    }

    runStarts();  // objects activated by input or physics callbacks start before their Update
    runPhase(kHookUpdate);
    routines.resumeFrame();                       // next-frame, seconds and until waits
    for (auto* s : systems_) s->onAfterUpdate();  // normal tweens
    for (auto* s : systems_) s->onAnimate();      // animators, root motion, events, IK
    runPhase(kHookLateUpdate);
    for (auto* s : systems_) s->onAfterLateUpdate();  // late tweens
    const auto renderStart = std::chrono::steady_clock::now();
    for (auto* s : systems_) s->onRender();
    renderSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - renderStart).count();
    // End-of-frame routines resume before the flush, so objects queued for destruction this frame
    // still exist for them.
    routines.resumeEndOfFrame();
    flushDestroyed();
    for (auto* s : systems_) s->onFrameEnd();  // pending scene loads
}

// Ignores null and duplicates. The World does not own systems, so one must be removed before it
// dies; and since each phase iterates systems_ directly, a system must not add or remove systems
// from inside a callback.
void World::addSystem(FrameSystem* system) {
    if (system && std::find(systems_.begin(), systems_.end(), system) == systems_.end())
        systems_.push_back(system);
}

void World::removeSystem(FrameSystem* system) { std::erase(systems_, system); }

void World::runStarts() {
    // A Start may activate more objects; their Starts run in the same pass.
    for (int round = 0; round < 64 && !startQueue_.empty(); ++round) {
        // Swapping the queue out lets a Start append to startQueue_ without disturbing this loop.
        // Whatever remains after 64 rounds stays queued for the next call.
        std::vector<Ref<Component>> batch;
        batch.swap(startQueue_);
        for (auto& ref : batch) {
            Component* c = ref.get();
            // A component inactive at this point loses its place, but started_ is still false, so
            // activateComponent queues it again when it is next enabled. Toggling it before its
            // Start can queue it twice; setting started_ before the call makes the second entry a
            // no-op.
            if (!c || c->started_ || !c->isActiveAndEnabled() || c->destroyQueued_) continue;
            c->started_ = true;
            Guarded([c] { c->Start(); });
        }
    }
}

void World::runPhase(int hook) {
    LiveList& list = listOf(hook);
    // One flag covers the three lists: while it is set, additions to any of them wait in pending
    // and removals only leave null entries, so the index below stays valid. The merge must come
    // after the flag is cleared and the loop is done.
    iterating_ = true;
    for (size_t i = 0; i < list.entries.size(); ++i) {
        Component* c = list.entries[i].c;
        if (!c) continue;
        // A component whose Start is still queued (activated mid-frame) waits for it.
        if ((c->type_->hooks & kHookStart) && !c->started_) continue;
        Guarded([c, hook] {
            if (hook == kHookUpdate)
                c->Update();
            else if (hook == kHookFixedUpdate)
                c->FixedUpdate();
            else
                c->LateUpdate();
        });
    }
    iterating_ = false;
    mergePendingLive();
}

// ---------------------------------------------------------------------------------------------
// The per-frame lists, one per hook, so a pass touches only the components that answer it.

World::LiveList& World::listOf(int hook) {
    if (hook == kHookUpdate) return update_;
    if (hook == kHookFixedUpdate) return fixedUpdate_;
    return lateUpdate_;
}

void World::LiveList::add(const Entry& e, bool iterating) {
    if (iterating) {
        pending.push_back(e);
        return;
    }
    // Keeps creation order even when an old component is enabled again: adding order 5 to 3, 7, 9
    // puts it between 3 and 7. An equal order goes after its tombstone.
    auto at = std::upper_bound(entries.begin(), entries.end(), e.order,
                               [](uint64_t o, const Entry& x) { return o < x.order; });
    entries.insert(at, e);
}

void World::LiveList::remove(const Component& c, uint64_t order) {
    // A component switched off and on again before the list was compacted has a tombstone of
    // the same order in front of its live entry.
    for (auto it = std::lower_bound(entries.begin(), entries.end(), order,
                                    [](const Entry&x, uint64_t o) { return x.order < o; });
         it != entries.end() && it->order == order; ++it)
        if (it->c == &c) {
            // Only the pointer is cleared. The order stays, so binary search still works over a
            // list with tombstones.
            it->c = nullptr;
            ++dead;
            return;
        }
    // Reached when entries has no live match, as for a component added and removed within the same
    // pass. Nulls in pending are not counted in dead; merge drops them separately.
    for (auto& p : pending)
        if (p.c == &c) p.c = nullptr;
}

// Drops tombstones, then folds pending in by order. With entries 2, 5, 9 and pending 7, 3, the
// additions sort to 3, 7, are appended after mid = 3, and merge to 2, 3, 5, 7, 9. It shifts
// indexes, so it must not run during a pass.
void World::LiveList::merge() {
    if (dead > 0) {
        std::erase_if(entries, [](const Entry& e) { return e.c == nullptr; });
        dead = 0;
    }
    if (pending.empty()) return;
    std::vector<Entry> more;
    more.swap(pending);
    std::erase_if(more, [](const Entry& e) { return e.c == nullptr; });
    std::sort(more.begin(), more.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
    size_t mid = entries.size();
    entries.insert(entries.end(), more.begin(), more.end());
    std::inplace_merge(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(mid), entries.end(),
                       [](const Entry& a, const Entry& b) { return a.order < b.order; });
}

void World::LiveList::clear() {
    entries.clear();
    pending.clear();
    dead = 0;
}

// live_ keeps a component from being listed twice. liveCount_ counts components, not entries: one
// with both Update and LateUpdate adds two entries but counts once.
void World::addLive(Component& c) {
    uint16_t hooks = c.type_->hooks;
    if (c.live_ || !(hooks & kHookPerFrame)) return;
    c.live_ = true;
    ++liveCount_;
    Entry e{c.GetInstanceID(), &c};
    for (int hook : {kHookUpdate, kHookFixedUpdate, kHookLateUpdate})
        if (hooks & hook) listOf(hook).add(e, iterating_);
}

// Picks the lists from the same hook mask addLive used, so the mask must not change while a
// component is live, or a pointer to it would stay behind in a list. Compaction needs more than 64
// tombstones making up over a quarter of the list: 65 among 259 entries qualify (260 > 259), 65
// among 260 do not.
void World::removeLive(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    --liveCount_;
    uint16_t hooks = c.type_->hooks;
    for (int hook : {kHookUpdate, kHookFixedUpdate, kHookLateUpdate})
        if (hooks & hook) {
            LiveList& list = listOf(hook);
            list.remove(c, c.GetInstanceID());
            // Many removals outside a pass (a scene unload) compact at once.
            if (!iterating_ && list.dead > 64 && list.dead * 4 > list.entries.size()) list.merge();
        }
}

void World::mergePendingLive() {
    update_.merge();
    fixedUpdate_.merge();
    lateUpdate_.merge();
}

// ---------------------------------------------------------------------------------------------
// Activation. Flags change first for the whole subtree, then hooks run object by object in
// pre-order, so a hook always sees the final active state of the hierarchy.

void World::activateComponent(Component& c) {
    GameObject* g = c.gameObject_;
    if (!g || !g->activeInHierarchy_ || c.destroyQueued_) return;
    // Awake or OnEnable may destroy the component, so this Ref is tested before c is touched
    // again.
    Ref<Component> alive(&c);
    uint16_t hooks = c.type_->hooks;
    // awoken_ is set before the hook, so re-entry cannot repeat Awake. This comes ahead of the
    // enabled_ test: a disabled component on an active object still gets Awake, but no OnEnable or
    // Start.
    if (!c.awoken_) {
        c.awoken_ = true;
        if (hooks & kHookAwake) Guarded([&c] { c.Awake(); });
        if (!alive || !g->activeInHierarchy_) return;
    }
    if (!c.enabled_ || c.enableCalled_) return;
    c.enableCalled_ = true;
    if (hooks & kHookOnEnable) Guarded([&c] { c.OnEnable(); });
    if (!alive || !c.enableCalled_) return;  // disabled or deactivated by its own OnEnable
    addLive(c);
    if (!c.started_ && (hooks & kHookStart)) startQueue_.emplace_back(&c);
}

// Clears enableCalled_ and leaves the lists before OnDisable runs, so a nested call does not
// repeat the hook. Routines are stopped on request even if the component was not enabled.
void World::deactivateComponent(Component& c, bool stopRoutines) {
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        removeLive(c);
        if (c.type_->hooks & kHookOnDisable) Guarded([&c] { c.OnDisable(); });
    }
    if (stopRoutines && c.hostsRoutines_) Scheduler::instance().stopAll(c);
}

// Stops at objects that are switched off themselves or already active, and does not check the
// root's parent, so the caller must pass a root whose parents are active.
void World::activateTree(GameObject& root) {
    if (root.isTemplate()) return;
    std::vector<Ref<GameObject>> order;
    auto mark = [&](GameObject& g, auto& self) -> void {
        if (!g.activeSelf_ || g.activeInHierarchy_) return;
        g.activeInHierarchy_ = true;
        order.emplace_back(&g);
        for (auto& child : g.children_) self(*child, self);
    };
    mark(root, mark);
    for (auto& ref : order) {
        GameObject* g = ref.get();
        if (!g) continue;
        // Indexed because a hook may add components and reallocate the vector. An added component
        // is activated by onComponentAdded and met again here, where its flags make the second
        // call do nothing.
        for (size_t i = 0; i < g->components_.size() && g->activeInHierarchy_; ++i)
            activateComponent(*g->components_[i]);
    }
}

// Only objects active in the hierarchy are marked, so a branch that was already inactive gets no
// second OnDisable.
void World::deactivateTree(GameObject& root) {
    std::vector<Ref<GameObject>> order;
    auto mark = [&](GameObject& g, auto& self) -> void {
        if (!g.activeInHierarchy_) return;
        g.activeInHierarchy_ = false;
        order.emplace_back(&g);
        for (auto& child : g.children_) self(*child, self);
    };
    mark(root, mark);
    for (auto& ref : order) {
        GameObject* g = ref.get();
        if (!g) continue;
        for (size_t i = 0; i < g->components_.size(); ++i) deactivateComponent(*g->components_[i], true);
    }
}

void World::onComponentAdded(Component& c) {
    if (c.gameObject_->isTemplate() || !c.gameObject_->activeInHierarchy_) return;
    activateComponent(c);
}

// On an inactive object nothing runs now; activateTree leads to enabled_ being read when the
// object becomes active.
void World::onEnabledChanged(Component& c) {
    if (!c.gameObject_ || !c.gameObject_->activeInHierarchy_) return;
    if (c.enabled_)
        activateComponent(c);
    else
        deactivateComponent(c, false);  // disabling alone keeps the routines running
}

// ---------------------------------------------------------------------------------------------
// Scenes

Scene& World::activeScene() { return *active_; }

void World::setActiveScene(Scene& scene) { active_ = &scene; }

Scene& World::createScene(std::string name) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name)));
    return *scenes_.back();
}

// The caller must already have taken the object out of its former owner. Activation comes last, so
// hooks find the object linked into its scene. The returned pointer does not own it.
GameObject* World::addRoot(Scene& scene, std::unique_ptr<GameObject> object, bool activate) {
    GameObject* g = object.get();
    if (g->parent_) g->transform_->touch();  // leaves its parent chain
    g->parent_ = nullptr;
    g->transform_->relink(nullptr);
    g->setSceneRecursive(&scene);
    scene.roots_.push_back(std::move(object));
    if (activate && g->activeSelf_) activateTree(*g);
    return g;
}

void World::keep(GameObject& object) {
    GameObject* root = &object;
    while (root->parent_) root = root->parent_;
    Scene* from = root->scene_;
    if (!from || from == kept_.get()) return;
    auto it = std::find_if(from->roots_.begin(), from->roots_.end(),
                           [root](const auto& p) { return p.get() == root; });
    if (it == from->roots_.end()) return;
    // Ownership moves out before the erase, which would otherwise delete the tree. No hooks run,
    // and active states stay as they are.
    std::unique_ptr<GameObject> owned = std::move(*it);
    from->roots_.erase(it);
    owned->setSceneRecursive(kept_.get());
    kept_->roots_.push_back(std::move(owned));
}

void World::unloadScene(Scene& scene) {
    scene.loaded_ = false;
    while (!scene.roots_.empty()) {
        size_t before = scene.roots_.size();
        destroyObjectNow(*scene.roots_.front());
        // destroyObjectNow returns early for a root already marked destroyQueued_, leaving the
        // list unchanged. Erasing that root directly lets the loop end.
        if (scene.roots_.size() == before) scene.roots_.erase(scene.roots_.begin());
    }
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& p) { return p.get() == &scene; });
    // The kept scene is not in scenes_, so it is emptied but not freed.
    if (it == scenes_.end()) return;
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes_.erase(it);
    if (active_ == owned.get()) active_ = scenes_.empty() ? &createScene("Main") : scenes_.front().get();
    // (reset() clears active_ first, so unloading everything does not recreate a scene.)
}

// ---------------------------------------------------------------------------------------------
// Destruction

void World::queueDestroy(Object* object, float delay) {
    // A zero or negative delay means the next flush, not an immediate destruction.
    if (delay > 0.0f)
        timedDestroy_.push_back({Time::timeD() + delay, Ref<Object>(object)});
    else
        destroyQueue_.emplace_back(object);
}

void World::flushDestroyed() {
    // Due objects join the ordinary queue, and their entry is nulled so that the erase below drops
    // it along with entries whose object has already died. The small tolerance absorbs rounding:
    // an entry due at 2.5 also fires at 2.49999995.
    for (auto& t : timedDestroy_)
        if (t.object && Time::timeD() + 1e-7 >= t.at) {
            destroyQueue_.push_back(t.object);
            t.object = nullptr;
        }
    std::erase_if(timedDestroy_, [](const Timed& t) { return !t.object; });
    // OnDestroy hooks may destroy more; bounded so a hook that always does cannot hang a frame.
    for (int round = 0; round < 16 && !destroyQueue_.empty(); ++round) {
        std::vector<Ref<Object>> batch;
        batch.swap(destroyQueue_);
        for (auto& ref : batch)
            if (Object* o = ref.get()) destroyNow(o);
    }
}

// A null pointer, or an Object that is neither a GameObject nor a Component, fails both casts and
// is ignored.
void World::destroyNow(Object* object) {
    if (auto* g = dynamic_cast<GameObject*>(object)) {
        destroyObjectNow(*g);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::ErrorF("Destroying the Transform of '{}' is not allowed; destroy the object",
                        c->gameObject()->path());
            return;
        }
        destroyComponentNow(*c);
    }
}

void World::destroyComponentNow(Component& c) {
    if (c.destroyQueued_) return;
    c.destroyQueued_ = true;
    // Saved up front because erasing the list entry frees c, yet the object must still be told
    // afterwards. The entry is searched for only after the hooks, which may have changed the list.
    GameObject* g = c.gameObject_;
    deactivateComponent(c, true);
    if (c.awoken_ && (c.type_->hooks & kHookOnDestroy)) Guarded([&c] { c.OnDestroy(); });
    removeLive(c);
    auto& list = g->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
    g->componentsChanged();
}

void World::destroyObjectNow(GameObject& g) {
    if (g.destroyQueued_) return;
    // The whole subtree is marked before any hook runs, so a hook that destroys one of these
    // objects again returns at the check above.
    PreOrder(g, [](GameObject& x) { x.destroyQueued_ = true; });
    Ref<GameObject> alive(&g);
    if (g.activeInHierarchy_) deactivateTree(g);
    // Reaches the inactive objects that deactivateTree skipped, whose routines may still need
    // stopping. Components already disabled have enableCalled_ cleared, so OnDisable does not run
    // again.
    PreOrder(g, [this](GameObject& x) {
        for (auto& c : x.components_) {
            c->destroyQueued_ = true;
            deactivateComponent(*c, true);
            removeLive(*c);
        }
    });
    callOnDestroy(g);
    if (!alive) return;
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &g; });
        if (it == list.end()) return false;
        // Held in a local so the subtree is freed after the list erase has finished, not in the
        // middle of it.
        std::unique_ptr<GameObject> owned = std::move(*it);
        list.erase(it);
        return true;  // `owned` frees the subtree here; every Ref to it reads null from now on
    };
    if (g.parent_)
        take(g.parent_->children_);
    else if (g.scene_ && take(g.scene_->roots_)) {
    } else if (g.scene_ == nullptr)
        Log::ErrorF("Destroy of template '{}' ignored: templates belong to their asset", g.name_);
}

// Collects Refs first, since an OnDestroy may destroy other targets or change the lists being
// walked. Components that were never awoken get no OnDestroy.
void World::callOnDestroy(GameObject& g) {
    std::vector<Ref<Component>> targets;
    PreOrder(g, [&](GameObject& x) {
        for (auto& c : x.components_)
            if (c->awoken_ && (c->type_->hooks & kHookOnDestroy)) targets.emplace_back(c.get());
    });
    for (auto& ref : targets)
        if (Component* c = ref.get()) Guarded([c] { c->OnDestroy(); });
}

// ---------------------------------------------------------------------------------------------

void World::quit() {
    if (quitting_) return;
    // Set before the hooks, so they see quitting() as true and a nested quit returns at once. Only
    // reset clears it.
    quitting_ = true;
    std::vector<Ref<Component>> all;
    ForEachSceneObject(true, [&](GameObject& g) {
        for (auto& c : g.components_) all.emplace_back(c.get());
        return true;
    });
    for (auto& ref : all)
        if (Component* c = ref.get()) Guarded([c] { c->OnApplicationQuit(); });
}

void World::reset() {
    // Systems and routines let go of the world first, before its objects are destroyed.
    for (auto* s : systems_) s->onReset();
    Scheduler::instance().reset();
    active_ = nullptr;
    while (!scenes_.empty()) unloadScene(*scenes_.back());
    while (!kept_->roots_.empty()) {
        size_t before = kept_->roots_.size();
        destroyObjectNow(*kept_->roots_.front());
        if (kept_->roots_.size() == before) kept_->roots_.erase(kept_->roots_.begin());
    }
    // The removals above can leave tombstones, and hooks may have queued more work, so lists and
    // queues are emptied only after the destruction.
    update_.clear();
    fixedUpdate_.clear();
    lateUpdate_.clear();
    liveCount_ = 0;
    startQueue_.clear();
    destroyQueue_.clear();
    timedDestroy_.clear();
    quitting_ = false;
    scenes_.clear();
    active_ = &createScene("Main");
    Time::reset();
}

}  // namespace engine
