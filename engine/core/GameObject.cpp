/*
 * Keeps the tree of objects and the components on them, and carries messages and searches through
 * it. A parent owns its children and an object owns its components; changes that may wake or stop
 * components are handed to the World once the links here are in place. Messages go through
 * dispatch, which picks the receiving objects, and deliver, which finds the handlers on one
 * object. Searches share ForEachSceneObject, whose callback returns false to stop.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

// The transform is wired by hand instead of through attach, so the World is not told of it. It
// becomes the first component, and attach later copies transform_ into each one added.
GameObject::GameObject(std::string name) : name_(std::move(name)) {
    auto t = std::unique_ptr<Transform>(new Transform());
    t->gameObject_ = this;
    t->transform_ = t.get();
    t->type_ = &TypeOf<Transform>();
    transform_ = t.get();
    components_.push_back(std::move(t));
}

// Components go from last to first, so the transform, added first, outlives those added after it.
GameObject::~GameObject() {
    // Children first, then components, so a component's destructor never sees a half-freed tree.
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

// The new object becomes a root of the active scene, and the returned pointer does not own it.
GameObject* GameObject::Create(std::string name) {
    World& w = World::instance();
    return w.addRoot(w.activeScene(), std::unique_ptr<GameObject>(new GameObject(std::move(name))));
}

// The caller owns the result, which has no parent until it is handed on, for example to
// adoptChild.
std::unique_ptr<GameObject> GameObject::CreateDetached(std::string name) {
    return std::unique_ptr<GameObject>(new GameObject(std::move(name)));
}

GameObject* GameObject::adoptChild(std::unique_ptr<GameObject> child) {
    GameObject* g = child.get();
    g->parent_ = this;
    g->transform_->relink(transform_);
    g->transform_->touch();  // a new parent chain
    g->setSceneRecursive(scene_);
    children_.push_back(std::move(child));
    // Comes last because activation can run component code, which must find the child linked,
    // listed and in its scene. Templates and inactive branches are left asleep.
    if (!isTemplate() && activeInHierarchy_ && g->activeSelf_) World::instance().activateTree(*g);
    return g;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    activeSelf_ = active;
    // Under an inactive parent just the flag changes; it counts once the parent is activated.
    // Templates likewise only record it.
    if (isTemplate() || !parentActive) return;
    if (active)
        World::instance().activateTree(*this);
    else
        World::instance().deactivateTree(*this);
}

// A template is not activated by SetActive or adoptChild, so its state is worked out from the
// flags up the parent chain.
bool GameObject::activeForLookup() const {
    if (!isTemplate()) return activeInHierarchy_;
    for (const GameObject* g = this; g; g = g->parent_)
        if (!g->activeSelf_) return false;
    return true;
}

// The back pointers are set and the component is listed before the World hears of it, since that
// call may lead to code that uses them.
Component* GameObject::attach(std::unique_ptr<Component> c, const TypeInfo& type) {
    c->gameObject_ = this;
    c->transform_ = transform_;
    c->type_ = &type;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    componentsChanged();
    World::instance().onComponentAdded(*raw);
    return raw;
}

// Returns null after logging when the type has no factory, so callers must be ready for that.
Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.create) {
        Log::ErrorF("AddComponent: '{}' cannot be created (abstract or not registered)", type.name);
        return nullptr;
    }
    return attach(type.create(), type);
}

// The first match in the order of adding wins, and asking for a base type finds derived ones.
// Components queued for destruction no longer count.
Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (!c->destroyQueued_ && c->type_->isA(type)) return c.get();
    return nullptr;
}

// Each component is searched from its own type up through its bases. At each level a handler for
// the exact argument type beats one without a parameter, but a parameterless handler on the
// derived type still beats an exact one on the base. One component answers at most once, while
// several on the object may all answer.
bool GameObject::deliver(std::string_view method, std::type_index arg, const void* value) {
    bool received = false;
    std::string key(method);
    // Index loop: a handler may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyQueued_) continue;
        // Taken before the call, because afterwards c may dangle and could not be asked.
        Ref<Component> alive(c);
        for (const TypeInfo* t = c->type_; t; t = t->base) {
            auto it = t->messages.find(key);
            if (it == t->messages.end()) continue;
            const MessageHandler* match = nullptr;
            for (const auto& h : it->second)
                if (h.arg == arg) match = &h;
            if (!match)
                for (const auto& h : it->second)
                    if (h.arg == typeid(void)) match = &h;
            if (match) {
                match->call(*c, match->arg == typeid(void) ? nullptr : value);
                received = true;
                break;  // the most derived handler answers, as an override would
            }
        }
        if (!alive) break;  // the handler destroyed its own object at once
    }
    return received;
}

// Self reaches an inactive object too, whereas a broadcast from an inactive object that is not a
// template ends quietly, without the missing receiver error.
void GameObject::dispatch(std::string_view method, std::type_index arg, const void* value,
                          SendMessageOptions o, Reach reach) {
    bool received = false;
    if (reach == Reach::Self) {
        received = deliver(method, arg, value);
    } else {
        if (!activeInHierarchy_ && !isTemplate()) return;
        // Collect first: handlers may reshape the hierarchy while the message travels.
        std::vector<Ref<GameObject>> targets;
        // Lists parents before their children and leaves out a whole branch when its top is
        // switched off. The lambda receives itself as an argument so it can recurse.
        auto walk = [&](GameObject& g, auto& self) -> void {
            targets.emplace_back(&g);
            for (auto& child : g.children_)
                if (child->activeSelf_) self(*child, self);
        };
        walk(*this, walk);
        // An earlier handler may have destroyed a later target, so each reference is tested first.
        // Receiving does not end the round.
        for (auto& t : targets)
            if (t) received |= t->deliver(method, arg, value);
    }
    if (!received && o == SendMessageOptions::RequireReceiver)
        Log::ErrorF("SendMessage {} has no receiver on '{}'", method, path());
}

// The void type marks a message without a value, so handlers that take a parameter do not match.
void GameObject::SendMessage(std::string_view method, SendMessageOptions o) {
    dispatch(method, typeid(void), nullptr, o, Reach::Self);
}

void GameObject::BroadcastMessage(std::string_view method, SendMessageOptions o) {
    dispatch(method, typeid(void), nullptr, o, Reach::Descendants);
}

// Names are put in front while climbing, giving a form such as Root/Arm/Hand.
std::string GameObject::path() const {
    std::string p = name_;
    for (const GameObject* g = parent_; g; g = g->parent_) p = g->name_ + "/" + p;
    return p;
}

void GameObject::setSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_) c->setSceneRecursive(scene);
}

// A name with a slash is split at the first one. For Arm/Hand, active objects named Arm are tried
// in turn until one has an active Hand below it; /Arm/Hand accepts only a root Arm.
GameObject* GameObject::Find(std::string_view nameOrPath) {
    GameObject* found = nullptr;
    if (nameOrPath.find('/') != std::string_view::npos) {
        bool rooted = nameOrPath.front() == '/';
        if (rooted) nameOrPath.remove_prefix(1);
        size_t slash = nameOrPath.find('/');
        std::string_view first = nameOrPath.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? "" : nameOrPath.substr(slash + 1);
        ForEachSceneObject(false, [&](GameObject& g) {
            if (g.name_ != first || (rooted && g.parent_)) return true;
            Transform* t = rest.empty() ? g.transform_ : g.transform_->Find(rest);
            // The walk checked the first object alone, so the one found beneath it needs its own
            // test.
            if (t && t->gameObject()->activeInHierarchy_) found = t->gameObject();
            return found == nullptr;
        });
        return found;
    }
    ForEachSceneObject(false, [&](GameObject& g) {
        if (g.name_ == nameOrPath) found = &g;
        return found == nullptr;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    ForEachSceneObject(false, [&](GameObject& g) {
        if (g.tag_ == tag) found = &g;
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    ForEachSceneObject(false, [&](GameObject& g) {
        if (g.tag_ == tag) out.push_back(&g);
        return true;
    });
    return out;
}

namespace {
// False means fn asked to stop, and it is passed up through all levels. A skipped object returns
// true, so its branch is left out but its siblings are still visited.
bool Walk(GameObject& g, bool includeInactive, const std::function<bool(GameObject&)>& fn) {
    if (!includeInactive && !g.activeInHierarchy()) return true;
    if (g.destroyQueued()) return true;
    if (!fn(g)) return false;
    // Index loop over a snapshot size: fn may not add children, but be safe if it does.
    const auto& kids = g.children();
    for (size_t i = 0; i < kids.size(); ++i)
        if (!Walk(*kids[i], includeInactive, fn)) return false;
    return true;
}
}  // namespace

void ForEachSceneObject(bool includeInactive, const std::function<bool(GameObject&)>& fn) {
    World& w = World::instance();
    auto visitScene = [&](Scene& s) {
        // By index: a visitor may create roots (they are visited) but never removes one at once.
        for (int i = 0; i < s.rootCount(); ++i)
            if (!Walk(*s.root(i), includeInactive, fn)) return false;
        return true;
    };
    for (const auto& s : w.scenes())
        if (!visitScene(*s)) return;
    // The kept scene comes last, and not at all if the visitor stopped earlier, so a search
    // prefers a match in the scenes before it.
    visitScene(w.keptScene());
}

void Destroy(Object* object, float delay) {
    if (object) World::instance().queueDestroy(object, delay);
}

void DestroyImmediate(Object* object) {
    if (object) World::instance().destroyNow(object);
}

// Given a component, keeps the object it sits on. Null and templates are ignored.
void DontDestroyOnLoad(Object* object) {
    GameObject* g = dynamic_cast<GameObject*>(object);
    if (!g)
        if (auto* c = dynamic_cast<Component*>(object)) g = c->gameObject();
    if (!g || g->isTemplate()) return;
    World::instance().keep(*g);
}

}  // namespace engine
