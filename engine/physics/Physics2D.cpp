/*
 * Tests the registered 2D colliders against one another and turns changes since the previous pass
 * into enter and exit calls. Colliders join through add and leave through remove; step compares
 * the new overlaps with the stored pairs, replaces the table, then delivers. The list and the
 * table hold raw pointers, so a collider must be removed before it is destroyed.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactListener.h"

#include <algorithm>

namespace engine {

Physics2D& Physics2D::instance() {
    static Physics2D* p = new Physics2D();  // never freed: colliders may leave during exit
    return *p;
}

void Physics2D::install() {
    Physics2D& p = instance();
    World::instance().addSystem(&p);  // the World ignores a second add
}

void Physics2D::add(Collider2D& c) {
    if (c.registered_) return;
    c.registered_ = true;
    colliders_.push_back(&c);
}

void Physics2D::remove(Collider2D& c) {
    if (!c.registered_) return;
    c.registered_ = false;
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
    // Keys holding this pointer must go too, or the next pass would build exit events from it. A
    // removed collider's open pairs therefore end without an exit event.
    for (auto it = pairs_.begin(); it != pairs_.end();)
        it = (it->first.first == &c || it->first.second == &c) ? pairs_.erase(it) : std::next(it);
}

void Physics2D::onReset() {
    // With the flag left set, add would ignore these colliders after the reset.
    for (Collider2D* c : colliders_) c->registered_ = false;
    colliders_.clear();
    pairs_.clear();
}

void Physics2D::step() {
    struct Event {
        bool enter;
        Ref<Collider2D> a, b;
    };
    std::vector<Event> events;
    std::map<std::pair<Collider2D*, Collider2D*>, bool> now;
    for (size_t i = 0; i < colliders_.size(); ++i)
        for (size_t j = i + 1; j < colliders_.size(); ++j) {
            Collider2D* a = colliders_[i];
            Collider2D* b = colliders_[j];
            if (!a->isTrigger() && !b->isTrigger()) continue;
            // Address order gives a pair one key whatever its list positions, which change when a
            // collider is removed and added again.
            if (a > b) std::swap(a, b);
            if (!a->Overlaps(*b)) continue;
            now[{a, b}] = true;
            if (!pairs_.count({a, b})) events.push_back({true, a, b});
        }
    // This also ends a pair that still overlaps but no longer has a trigger, since the loop above
    // skipped it.
    for (auto& [key, v] : pairs_)
        if (!now.count(key)) events.push_back({false, key.first, key.second});
    // Swapped before delivery, so a callback that removes a collider edits the new table.
    pairs_.swap(now);

    for (Event& e : events) {
        for (int side = 0; side < 2; ++side) {
            Ref<Collider2D>& self = side == 0 ? e.a : e.b;
            Ref<Collider2D>& other = side == 0 ? e.b : e.a;
            if (!self || !other) break;
            Ref<GameObject> g = self->gameObject();
            // A snapshot, because a callback may change the object's components during the walk.
            std::vector<Ref<Component>> targets;
            for (const auto& c : g->components())
                if (dynamic_cast<ContactListener*>(c.get())) targets.emplace_back(c.get());
            for (auto& r : targets) {
                if (!r || !other) continue;
                auto* l = dynamic_cast<ContactListener*>(r.get());
                if (e.enter)
                    l->OnTriggerEnter2D(*other);
                else
                    l->OnTriggerExit2D(*other);
            }
            if (g && other) {
                Collider2D* o = other.get();
                g->SendMessage(e.enter ? "OnTriggerEnter2D" : "OnTriggerExit2D", o);
            }
        }
    }
}

}  // namespace engine
