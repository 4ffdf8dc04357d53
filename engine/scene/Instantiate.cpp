/*
 * Copies an object tree in two passes, then puts the copy into the active scene or under a parent.
 * CloneStructure builds the objects and components and records original and copy in the
 * CopyContext; CloneDetached then copies the field values, once that map is complete. The copy
 * stays detached until Place, so RunAfterLoad can rebuild derived data before its scene hooks run.
 */
#include "engine/scene/Instantiate.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Reflect.h"

namespace engine {

namespace {

using Pairs = std::vector<std::pair<const Component*, Component*>>;

// Recurses depth first and fills ctx and pairs on the way. Reflected fields wait for the second
// pass, since a reference may point to an object that has no copy yet.
std::unique_ptr<GameObject> CloneStructure(const GameObject& from, CopyContext& ctx, Pairs& pairs) {
    auto to = GameObject::CreateDetached(from.name());
    to->setTag(from.tag());
    to->setLayer(from.layer());
    to->setHideFlags(from.hideFlags());
    to->SetActive(from.activeSelf());  // a detached object runs no hooks either way
    Transform* ft = from.transform();
    Transform* tt = to->transform();
    tt->setLocalPosition(ft->localPosition());
    tt->setLocalRotation(ft->localRotation());
    tt->setLocalScale(ft->localScale());
    ctx.map(&from, to.get());
    ctx.map(ft, tt);
    for (const auto& c : from.components()) {
        if (c.get() == ft) continue;
        Component* copy = to->AddComponent(c->typeInfo());
        // A component that was not created gets no map entry and no pair, so the field pass skips
        // it.
        if (!copy) continue;  // AddComponent logged why
        if (auto* b = dynamic_cast<Behaviour*>(copy)) b->setEnabled(c->enabled());
        ctx.map(c.get(), copy);
        pairs.emplace_back(c.get(), copy);
    }
    for (const auto& child : from.children()) to->adoptChild(CloneStructure(*child, ctx, pairs));
    return to;
}

GameObject* Place(std::unique_ptr<GameObject> copy, Transform* parent) {
    if (parent) return parent->gameObject()->adoptChild(std::move(copy));
    World& w = World::instance();
    return w.addRoot(w.activeScene(), std::move(copy));
}

}  // namespace

std::unique_ptr<GameObject> CloneDetached(const GameObject& original, CopyContext& ctx) {
    Pairs pairs;
    auto copy = CloneStructure(original, ctx, pairs);
    for (const auto& pair : pairs) {
        const Component* from = pair.first;
        Component* to = pair.second;
        from->typeInfo().forEachField([&](const FieldInfo& f) { f.copy(*from, *to, ctx); });
    }
    return copy;
}

// For one component the search goes from its own type up through the bases and stops at the first
// hook, so a derived hook replaces the one of its base.
void RunAfterLoad(GameObject& root) {
    for (const auto& c : root.components())
        for (const TypeInfo* t = &c->typeInfo(); t; t = t->base)
            if (t->afterLoad) {
                t->afterLoad(*c);
                break;
            }
    for (const auto& child : root.children()) RunAfterLoad(*child);
}

GameObject* Instantiate(const GameObject* original) { return Instantiate(original, nullptr, false); }

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original) {
        Log::Error("Instantiate: the object to copy is null");
        return nullptr;
    }
    CopyContext ctx;
    auto copy = CloneDetached(*original, ctx);
    RunAfterLoad(*copy);
    // Read before Place, because hooks that run there could move the original.
    Vector3 worldPos = original->transform()->position();
    Quaternion worldRot = original->transform()->rotation();
    GameObject* placed = Place(std::move(copy), parent);
    // The world setters need the new parent in place to work out the local pose. Without a parent
    // the flag has no effect.
    if (worldPositionStays && parent) {
        placed->transform()->setPosition(worldPos);
        placed->transform()->setRotation(worldRot);
    }
    return placed;
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    if (!original) {
        Log::Error("Instantiate: the object to copy is null");
        return nullptr;
    }
    CopyContext ctx;
    auto copy = CloneDetached(*original, ctx);
    RunAfterLoad(*copy);
    // Pose first, so the copy's Awake already sees where it stands.
    if (!parent) {
        copy->transform()->setLocalPosition(position);
        copy->transform()->setLocalRotation(rotation);
        return Place(std::move(copy), nullptr);
    }
    Transform* pt = parent;
    // The given pose is in world space and has to be turned into the parent's. With an unrotated,
    // unscaled parent at (10, 0, 0), position (12, 0, 0) becomes local (2, 0, 0).
    copy->transform()->setLocalPosition(pt->InverseTransformPoint(position));
    // World rotation is parent times local, so local is the parent's inverse times the wanted
    // rotation.
    copy->transform()->setLocalRotation(Quat::Inverse(pt->rotation()) * rotation);
    return Place(std::move(copy), parent);
}

}  // namespace engine
