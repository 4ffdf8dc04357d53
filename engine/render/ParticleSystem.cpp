/*
 * Moves particles on the CPU and decides when new ones are born. Simulate drives it: it ages and
 * moves the living particles, then emits, then settles the state, and last sends the collision
 * messages gathered on the way. Play, Stop and Pause only set state that the next Simulate reads,
 * while Emit adds particles at once. Enabled systems sit in one static list that OnEnable,
 * OnDisable and OnDestroy maintain.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
std::vector<Ref<ParticleSystem>>& Live() {
    static std::vector<Ref<ParticleSystem>> live;
    return live;
}
// Each system draws from its own sequence so effects never shift the game's random numbers;
// seeds follow creation order, which repeats in headless runs.
uint32_t NextSeed() {
    static uint32_t seed = 0x5eed;
    return seed++;
}
}  // namespace

ParticleSystem::ParticleSystem() : random_(NextSeed()) {}

// Drops dead references first, then returns the shared list itself, so a caller that may enable or
// disable systems while walking it needs a copy.
const std::vector<Ref<ParticleSystem>>& ParticleSystem::live() {
    auto& l = Live();
    std::erase_if(l, [](const Ref<ParticleSystem>& r) { return !r; });
    return l;
}

void ParticleSystem::Awake() {}

void ParticleSystem::OnEnable() {
    Live().emplace_back(this);
    // Only this system starts here; a child system follows its own playOnAwake.
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    std::erase_if(Live(), [this](const Ref<ParticleSystem>& r) { return !r || r.get() == this; });
    // An effect switched off and on again starts over (pooled copies rely on it).
    particles_.clear();
    // Stopped, not Paused, so that the next Play rewinds the time, the carry and the burst flags.
    state_ = State::Stopped;
    emitting_ = false;
}

void ParticleSystem::OnDestroy() {
    std::erase_if(Live(), [this](const Ref<ParticleSystem>& r) { return !r || r.get() == this; });
}

std::vector<ParticleSystem*> ParticleSystem::systemsInTree(bool withChildren) {
    if (!withChildren) return {this};
    return gameObject()->GetComponentsInChildren<ParticleSystem>(true);
}

// Rewinds the cycle only from Stopped. Resuming from Paused keeps the time, the owed fraction and
// the burst flags, so bursts already fired in this cycle don't repeat.
void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* s : systemsInTree(withChildren)) {
        if (s->state_ == State::Stopped) {
            s->time_ = 0.0f;
            s->emitCarry_ = 0.0f;
            s->burstDone_.assign(s->bursts.size(), false);
        }
        s->state_ = State::Playing;
        s->emitting_ = true;
    }
}

void ParticleSystem::Stop(bool withChildren) {
    for (ParticleSystem* s : systemsInTree(withChildren)) {
        s->state_ = State::Stopped;
        s->emitting_ = false;
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* s : systemsInTree(withChildren))
        if (s->state_ == State::Playing) s->state_ = State::Paused;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* s : systemsInTree(withChildren)) s->particles_.clear();
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    auto alive = [](const ParticleSystem& s) {
        return !s.particles_.empty() || s.isEmitting() || s.isPaused();
    };
    if (alive(*this)) return true;
    if (!withChildren) return false;
    for (auto* s : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
        if (alive(*s)) return true;
    return false;
}

// Adds one particle unless maxParticles is reached. A particle refused here is lost, not queued,
// because stepEmission has already taken it off the carry.
void ParticleSystem::emitOne() {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Vector3 pos(0.0f), dir(0, 0, 1);
    switch (shape) {
        case ParticleShape::Sphere: {
            pos = random_.insideUnitSphere() * radius;
            // Too near the centre, normalising the position would divide by almost zero, so a
            // random direction is drawn instead.
            dir = glm::length(pos) > 1e-6f ? glm::normalize(pos) : random_.onUnitSphere();
            break;
        }
        case ParticleShape::Cone: {
            // A point on the base disc; its direction leans out by the cone angle in proportion.
            const Vector2 d = random_.insideUnitCircle();
            pos = Vector3(d.x * radius, d.y * radius, 0.0f);
            const float s = std::sin(glm::radians(angle));
            // With angle 25, a point on the rim leans 25 degrees away from +z, one halfway out
            // about 13, and the centre goes straight along +z.
            dir = glm::normalize(Vector3(d.x * s, d.y * s, std::cos(glm::radians(angle))));
            break;
        }
        case ParticleShape::Box:
            pos =
                Vector3(random_.Range(-0.5f, 0.5f), random_.Range(-0.5f, 0.5f), random_.Range(-0.5f, 0.5f)) *
                boxSize;
            break;
    }
    Particle p{};
    const float speed = startSpeed.sample(random_);
    // World particles pass through the transform once, at birth; local ones stay in object space
    // and are transformed when read, so they follow the object.
    if (simulationSpace == SimulationSpace::World) {
        p.position = transform()->TransformPoint(pos);
        p.velocity = transform()->TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    // The floor keeps lifetime above zero, as stepParticles divides by it.
    p.lifetime = std::max(1e-3f, startLifetime.sample(random_));
    p.remaining = p.lifetime;
    p.startSize = startSize.sample(random_);
    p.rotation = startRotation.sample(random_);
    p.startColor = startColor.sample(random_);
    p.currentSize = p.startSize;
    p.currentColor = p.startColor;
    particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) emitOne();
}

// Walks dt through one or more cycles. With duration 1, looping, rate 10, time_ 0.9 and dt 0.3,
// the first pass covers 0.1 s and emits 1; time_ returns to 0 and the second pass covers the other
// 0.2 s and emits 2.
void ParticleSystem::stepEmission(float dt) {
    if (burstDone_.size() != bursts.size()) burstDone_.assign(bursts.size(), false);
    const float cycle = std::max(duration, 1e-3f);
    // A step may cross the end of a cycle: the rest of it belongs to the next one, whose bursts
    // (a burst at time 0 above all) must fire too. Bounded so a tiny cycle cannot spin forever.
    float left = dt;
    for (int guard = 0; guard < 64; ++guard) {
        const float t0 = time_, t1 = time_ + left;
        if (emissionEnabled) {
            // Within a cycle the window is half open: a burst exactly at t1 waits for the next
            // step, whose t0 equals it, so it fires once.
            for (size_t i = 0; i < bursts.size(); ++i)
                if (!burstDone_[i] && bursts[i].time >= t0 && bursts[i].time < t1 &&
                    bursts[i].time <= duration) {
                    burstDone_[i] = true;
                    Emit(bursts[i].count);
                }
            emitCarry_ += rateOverTime * std::max(0.0f, std::min(t1, cycle) - t0);
            // The small margin keeps 0.2 + 0.2 + ... from landing just under a whole particle.
            const int n = static_cast<int>(emitCarry_ + 1e-4f);
            // The margin can round up a carry such as 0.99995, leaving a small negative rest,
            // hence the clamp.
            emitCarry_ = std::max(0.0f, emitCarry_ - static_cast<float>(n));
            Emit(n);
        }
        if (t1 < cycle) {
            time_ = t1;
            return;
        }
        if (!looping) {
            time_ = t1;
            emitting_ = false;
            return;
        }
        left = t1 - cycle;
        time_ = 0.0f;
        burstDone_.assign(bursts.size(), false);
        if (left <= 0.0f) return;
    }
}

Vector3 ParticleSystem::toWorld(const Vector3& p) const {
    return simulationSpace == SimulationSpace::World ? p : transform()->TransformPoint(p);
}

Vector3 ParticleSystem::worldPosition(const Particle& p) const { return toWorld(p.position); }

float ParticleSystem::worldSize(const Particle& p) const {
    const Vector3 s = glm::abs(transform()->lossyScale());
    return p.currentSize * std::max(s.x, std::max(s.y, s.z));
}

void ParticleSystem::stepParticles(float dt, std::vector<GameObject*>& hits) {
    Vector3 gravity = Physics::gravity() * gravityModifier;
    // Local velocities are in object space, so the world gravity is turned into that space once
    // per step.
    if (simulationSpace == SimulationSpace::Local) gravity = transform()->InverseTransformDirection(gravity);
    for (auto& p : particles_) {
        p.remaining -= dt;
        if (p.remaining <= 0) continue;
        p.velocity += gravity * dt;
        const Vector3 before = p.position;
        p.position += p.velocity * dt;
        if (collisionEnabled) {
            const Vector3 a = toWorld(before), b = toWorld(p.position);
            const Vector3 d = b - a;
            const float len = glm::length(d);
            RaycastHit hit;
            // Casts along the path moved in this step, since testing just the end point would miss
            // a thin collider in between. The length check also guards the division by len.
            if (len > 1e-6f && Physics::Raycast(a, d / len, hit, len, collidesWith)) {
                Vector3 vWorld = simulationSpace == SimulationSpace::World
                                     ? p.velocity
                                     : transform()->TransformDirection(p.velocity);
                vWorld = Vec3::Reflect(vWorld, hit.normal) * bounce;
                // Lifts the particle 0.01 off the surface so the next step's ray doesn't start on
                // it.
                const Vector3 at = hit.point + hit.normal * 0.01f;
                if (simulationSpace == SimulationSpace::World) {
                    p.position = at;
                    p.velocity = vWorld;
                } else {
                    p.position = transform()->InverseTransformPoint(at);
                    p.velocity = transform()->InverseTransformDirection(vWorld);
                }
                // With lifetime 4 and lifetimeLoss 0.25 a hit costs 1 s; a loss of 1 leaves
                // nothing, and the particle is erased in this same step.
                p.remaining -= p.lifetime * lifetimeLoss;
                if (hit.transform) hits.push_back(hit.transform->gameObject());
            }
        }
        // A costly hit can push remaining below zero, which would take t past 1 without the clamp.
        const float t = std::clamp(1.0f - p.remaining / p.lifetime, 0.0f, 1.0f);
        p.currentSize = p.startSize * (sizeOverLifetimeEnabled ? sizeOverLifetime.Evaluate(t) : 1.0f);
        p.currentColor = colorOverLifetimeEnabled
                             ? p.startColor * Color::Lerp(colorOverLifetimeStart, colorOverLifetimeEnd, t)
                             : p.startColor;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.remaining <= 0; });
}

void ParticleSystem::Simulate(float dt) {
    if (state_ == State::Paused || dt <= 0) return;
    dt *= simulationSpeed;
    std::vector<GameObject*> hits;
    stepParticles(dt, hits);
    if (state_ == State::Playing && emitting_) stepEmission(dt);
    if (state_ == State::Playing && !emitting_ && particles_.empty()) state_ = State::Stopped;
    if (sendCollisionMessages) {
        // Messages go out last because a handler may clear the particles or destroy this object;
        // the Ref notices the latter and ends the loop. An object is reported once per hit, so it
        // can come up several times.
        Ref<GameObject> self = gameObject();
        for (GameObject* other : hits) {
            if (!self) break;
            self->SendMessage("OnParticleCollision", other);
        }
    }
}

}  // namespace engine
