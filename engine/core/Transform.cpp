/*
 * Keeps each object's local pose and derives its world pose lazily. A write to a local value goes
 * through touch, which stamps the transform from a global counter, marks the subtree stale and
 * notes the change on the ancestors; the next world read runs computeWorld, which refreshes the
 * chain from the top down. World setters convert into the parent's space and store local values.
 * The hierarchy exists twice, as the owning child lists in GameObject and Scene and as raw links
 * between transforms, and SetParent updates both.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {

namespace {

// Equals translate * rotate * scale: scaling the rotation's columns applies the scale first, along
// the object's own axes.
glm::mat4 TRS(const Vector3& p, const Quaternion& q, const Vector3& s) {
    glm::mat4 m = glm::mat4_cast(q);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = glm::vec4(p, 1.0f);
    return m;
}

}  // namespace

Transform::~Transform() {
    relink(nullptr);
    // An owner's children go before its own components, so none should be left; a survivor
    // would otherwise point back at freed memory.
    for (Transform* c = firstChild_; c;) {
        Transform* next = c->nextSibling_;
        c->parent_ = c->nextSibling_ = c->previousSibling_ = nullptr;
        c = next;
    }
}

// Unlinking needs no search because siblings are doubly linked, and a new child goes in at the
// head. Nothing is marked stale here, so a caller that changes a live transform's parent must call
// touch afterwards.
void Transform::relink(Transform* parent) {
    if (parent_) {
        if (previousSibling_)
            previousSibling_->nextSibling_ = nextSibling_;
        else
            parent_->firstChild_ = nextSibling_;
        if (nextSibling_) nextSibling_->previousSibling_ = previousSibling_;
    }
    parent_ = parent;
    previousSibling_ = nullptr;
    nextSibling_ = parent ? parent->firstChild_ : nullptr;
    if (nextSibling_) nextSibling_->previousSibling_ = this;
    if (parent) parent->firstChild_ = this;
}

void Transform::markStale() {
    // Relies on computeWorld refreshing the parent before the child, so that a fresh transform
    // does not sit below a stale one.
    if (worldStale_) return;  // and so is everything below it
    worldStale_ = true;
    for (Transform* c = firstChild_; c; c = c->nextSibling_) c->markStale();
}

void Transform::touch() {
    // The stamp must be taken before the walk up, which writes it to the ancestors. With seen_ at
    // 10, change 11 marks the whole chain; change 12 stops at the first ancestor holding 11, which
    // still answers correctly for stamp 10.
    version_ = ++counter_;
    markStale();
    // Ancestors already marked since the last MarkSeen have marked theirs too.
    for (Transform* a = parent_; a && a->below_ <= seen_; a = a->parent_) a->below_ = version_;
}

bool Transform::changedSince(uint64_t stamp) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t->version_ > stamp) return true;
    return false;
}

void Transform::setLocalRotation(const Quaternion& q) {
    localRotation_ = Quat::Normalize(q);
    touch();
}

Vector3 Transform::localEulerAngles() const { return Quat::EulerAngles(localRotation_); }
void Transform::setLocalEulerAngles(const Vector3& e) {
    localRotation_ = Quat::Euler(e);
    touch();
}

const glm::mat4& Transform::computeWorld() const {
    if (!worldStale_) return world_;
    if (const Transform* p = parent_) {
        // The recursion ends at the first fresh ancestor or the root. The parent's rotation and
        // scale are valid only after this call.
        const glm::mat4& above = p->computeWorld();
        world_ = above * TRS(localPosition_, localRotation_, localScale_);
        worldRotation_ = p->worldRotation_ * localRotation_;
        // Scales multiply per axis, so a rotated child under a non-uniform parent gets an
        // approximation; the matrix holds the combined result.
        worldScale_ = p->worldScale_ * localScale_;
    } else {
        world_ = TRS(localPosition_, localRotation_, localScale_);
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    // The current counter, not version_: an ancestor's change may be what made this pose stale,
    // and worldChangedSince must see it.
    worldAt_ = counter_;
    worldStale_ = false;
    return world_;
}

glm::mat4 Transform::localToWorldMatrix() const { return worldMatrix(); }

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(worldMatrix()); }

// Needs only the parent's matrix, so reading a position leaves this transform's own world values
// stale if they were.
Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? Vector3(p->worldMatrix() * glm::vec4(localPosition_, 1.0f)) : localPosition_;
}

void Transform::setPosition(const Vector3& pos) {
    const Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(pos) : pos;
    touch();
}

Quaternion Transform::rotation() const {
    worldMatrix();
    return worldRotation_;
}

void Transform::setRotation(const Quaternion& q) {
    const Transform* p = parent();
    localRotation_ = Quat::Normalize(p ? Quat::Inverse(p->rotation()) * q : q);
    touch();
}

Vector3 Transform::eulerAngles() const { return Quat::EulerAngles(rotation()); }
void Transform::setEulerAngles(const Vector3& e) { setRotation(Quat::Euler(e)); }

Vector3 Transform::lossyScale() const {
    worldMatrix();
    return worldScale_;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent()) t = t->parent();
    return const_cast<Transform*>(t);
}

int Transform::childCount() const { return static_cast<int>(gameObject()->children().size()); }

Transform* Transform::GetChild(int index) const {
    const auto& kids = gameObject()->children();
    if (index < 0 || index >= static_cast<int>(kids.size())) return nullptr;
    return kids[static_cast<size_t>(index)]->transform();
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    // Empty segments are skipped, so "a//b" finds what "a/b" does, and an empty path returns this
    // transform. Among children of the same name the first not queued for destruction wins.
    while (!path.empty() && t) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (const auto& child : t->gameObject()->children())
            if (child->name() == part && !child->destroyQueued()) {
                next = child->transform();
                break;
            }
        t = next;
    }
    return const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
    GameObject* g = gameObject();
    const auto& list = g->parent() ? g->parent()->children_ : g->scene_ ? g->scene_->roots_ : g->children_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == g) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject* g = gameObject();
    auto* list = g->parent() ? &g->parent()->children_ : g->scene_ ? &g->scene_->roots_ : nullptr;
    if (!list || list->empty()) return;
    auto it = std::find_if(list->begin(), list->end(), [g](const auto& p) { return p.get() == g; });
    if (it == list->end()) return;
    std::unique_ptr<GameObject> self = std::move(*it);
    list->erase(it);
    // The index counts positions after the removal. In a list of 4, index 4 is clamped to 3, the
    // end of the remaining three, which is how SetAsLastSibling can pass the full count.
    size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list->size())));
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(at), std::move(self));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(childCountOfOwner()); }

int Transform::childCountOfOwner() const {
    GameObject* g = gameObject();
    if (g->parent()) return static_cast<int>(g->parent()->children_.size());
    return g->scene_ ? static_cast<int>(g->scene_->roots_.size()) : 0;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* g = gameObject();
    GameObject* np = newParent ? newParent->gameObject() : nullptr;
    if (np == g->parent()) return;
    // Refuse cycles: a parent cannot become its own descendant.
    if (newParent && newParent->IsChildOf(this)) return;

    // Read before any link changes, since the old parent chain gives these values.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    bool wasActive = g->activeInHierarchy();

    // Take ownership out of the old place.
    std::unique_ptr<GameObject> self;
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [g](const auto& p) { return p.get() == g; });
        if (it != list.end()) {
            // The pointer is moved out first; erasing it while it still owned the object would
            // destroy the object.
            self = std::move(*it);
            list.erase(it);
        }
    };
    if (g->parent_)
        take(g->parent_->children_);
    else if (g->scene_)
        take(g->scene_->roots_);
    if (!self) return;  // a detached template root is owned by its holder; it cannot be moved

    if (np) {
        g->parent_ = np;
        relink(np->transform());
        if (g->scene_ != np->scene_) g->setSceneRecursive(np->scene_);
        np->children_.push_back(std::move(self));
    } else {
        g->parent_ = nullptr;
        relink(nullptr);
        // A child taken from a tree that has no scene joins the active one.
        Scene* scene = g->scene_ ? g->scene_ : &World::instance().activeScene();
        g->setSceneRecursive(scene);
        scene->roots_.push_back(std::move(self));
    }
    touch();  // a new parent chain: the world pose may differ even when the local one stays

    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        // The local scale is the old world scale over the new parent's: 6 under a parent of 2
        // becomes 3. A zero parent axis keeps the world value instead of dividing by zero.
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3(1, 1, 1);
        auto div = [](float a, float b) { return b == 0.0f ? a : a / b; };
        setLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }

    // Compared only after the pose is final, and only a change of state is passed on, so moving
    // between two active parents triggers neither call.
    bool nowActive = g->activeSelf() && (!np || np->activeInHierarchy()) && !g->isTemplate();
    if (nowActive && !wasActive)
        World::instance().activateTree(*g);
    else if (!nowActive && wasActive)
        World::instance().deactivateTree(*g);
}

// Each SetParent removes the child from the list, so the count falls; going from the back shifts
// no remaining entries, and the children become roots in reverse order.
void Transform::DetachChildren() {
    while (childCount() > 0) GetChild(childCount() - 1)->SetParent(nullptr, true);
}

bool Transform::IsChildOf(const Transform* p) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == p) return true;
    return false;
}

void Transform::Translate(const Vector3& v, Space relativeTo) {
    if (relativeTo == Space::World)
        setPosition(position() + v);
    else
        setPosition(position() + TransformDirection(v));
}

void Transform::Rotate(const Vector3& euler, Space relativeTo) {
    Quaternion e = Quat::Euler(euler);
    // On the right the turn is about the object's own axes; the world branch puts it on the left,
    // for world axes.
    if (relativeTo == Space::Self)
        setLocalRotation(localRotation_ * e);
    else
        setRotation(e * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self) {
        setLocalRotation(localRotation_ * Quat::AngleAxis(angle, axis));
    } else {
        setRotation(Quat::AngleAxis(angle, axis) * rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Quat::AngleAxis(angle, axis);
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 dir = worldPosition - position();
    if (Vec3::SqrMagnitude(dir) == 0.0f) return;
    setRotation(Quat::LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
    if (target) LookAt(target->position(), worldUp);
}

void Transform::WorldPose(const Vector3& localPoint, Vector3& point, Quaternion& rotation,
                          Vector3& scale) const {
    // Must come first: it also refreshes the rotation and scale read below.
    const glm::mat4& m = worldMatrix();
    point = Vector3(m * glm::vec4(localPoint, 1.0f));
    rotation = worldRotation_;
    scale = worldScale_;
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(worldMatrix() * glm::vec4(p, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}

Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }

Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return Quat::Inverse(rotation()) * d; }

Vector3 Transform::TransformVector(const Vector3& v) const {
    // A w of 0 leaves out the translation.
    return Vector3(worldMatrix() * glm::vec4(v, 0.0f));
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return Vector3(worldToLocalMatrix() * glm::vec4(v, 0.0f));
}

}  // namespace engine
