/*
 * Simulates small sprites and draws them as quads. Simulate first ages and moves the living
 * particles, then, while Playing, spends the same dt on the emission cycle, which adds new ones
 * through emit. populate turns the survivors into vertices without changing them. Stopping ends
 * emission only: particles already born go on until their lifetime runs out or Clear drops them.
 */
#include "engine/ui/UIParticleSystem.h"

#include "engine/core/Time.h"
#include "engine/ui/DrawListBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Effects draw from sequences of their own so they never shift the game's random numbers; seeds
// follow creation order, which repeats in headless runs.
uint32_t NextSeed() {
    static uint32_t seed = 0x0a11;
    return seed++;
}

float Sample(RandomGenerator& r, Vector2 range) {
    // Equal ends return without drawing a random number, so fixed settings do not advance the
    // sequence.
    return range.x == range.y ? range.x : r.Range(range.x, range.y);
}
}  // namespace

UIParticleSystem::UIParticleSystem() : random_(NextSeed()) { raycastTarget_ = false; }

void UIParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void UIParticleSystem::Play() {
    // Only a start from Stopped rewinds the cycle. After a Pause, time_ and the carried fraction
    // go on from where they were and a burst already fired is not repeated.
    if (state_ == State::Stopped) {
        time_ = 0.0f;
        emitCarry_ = 0.0f;
        burstDone_ = false;
        cycleOver_ = false;
    }
    state_ = State::Playing;
}

void UIParticleSystem::Pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void UIParticleSystem::Stop() { state_ = State::Stopped; }

void UIParticleSystem::Clear() { particles_.clear(); }

void UIParticleSystem::StartEmission() {
    emitting_ = true;
    Play();
}

void UIParticleSystem::PauseEmission() { emitting_ = false; }

bool UIParticleSystem::IsAlive() const {
    return !particles_.empty() || (state_ != State::Stopped && (looping || !cycleOver_));
}

void UIParticleSystem::emit(int count) {
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p{};
        // Half the spread lies on either side: direction 90 with spread 60 gives angles from 60 to
        // 120 degrees.
        const float a = (direction + random_.Range(-0.5f, 0.5f) * spread) * kDegToRad;
        const Vector2 dir{std::cos(a), std::sin(a)};
        // The square root spreads births evenly over the disc's area, where a plain random
        // distance would crowd the centre. A draw of 0.25 lands at half the radius.
        p.position = radius > 0.0f ? dir * (radius * std::sqrt(random_.value())) : Vector2{0, 0};
        p.velocity = dir * Sample(random_, startSpeed);
        // The floor keeps lifetime above zero, since populate divides by it.
        p.lifetime = std::max(Sample(random_, startLifetime), 1e-3f);
        p.remaining = p.lifetime;
        p.size = Sample(random_, startSize);
        p.rotation = Sample(random_, startRotation);
        particles_.push_back(p);
    }
}

void UIParticleSystem::Simulate(float dt) {
    if (state_ == State::Paused || dt <= 0.0f) return;
    for (Particle& p : particles_) {
        p.remaining -= dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += angularVelocity * dt;
    }
    // Dropping the dead before emission makes room under maxParticles for this step's births.
    std::erase_if(particles_, [](const Particle& p) { return p.remaining <= 0.0f; });
    if (state_ != State::Playing) return;

    // The step is cut at cycle ends so that each cycle it enters gets its own burst. Looping with
    // duration 1 from time 0, a dt of 2.5 runs as 1, 1 and 0.5.
    float left = dt;
    while (left > 0.0f && !cycleOver_) {
        if (!burstDone_) {
            if (emitting_) emit(burstCount);
            // Marked done even while emission is off, so switching it on in mid-cycle fires no
            // late burst.
            burstDone_ = true;
        }
        const float step = std::min(left, std::max(duration, 1e-3f) - time_);
        if (emitting_) {
            // Fractions of a particle carry over: rate 10 and step 0.06 give 0.6 and no birth,
            // then 1.2, which is one birth with 0.2 kept.
            emitCarry_ += rateOverTime * step;
            const int n = static_cast<int>(emitCarry_);
            emitCarry_ -= static_cast<float>(n);
            emit(n);
        }
        time_ += step;
        left -= step;
        if (time_ >= duration) {
            if (looping) {
                time_ = 0.0f;
                burstDone_ = false;
            } else {
                cycleOver_ = true;
            }
        }
    }
    // A system that does not loop stops itself once its last particle is gone, and the next Play
    // then starts a fresh cycle.
    if (cycleOver_ && particles_.empty()) state_ = State::Stopped;
}

void UIParticleSystem::Update() { Simulate(Time::deltaTime()); }

void UIParticleSystem::populate(DrawListBuilder& out, float groupAlpha) {
    if (particles_.empty()) return;
    auto* rt = rectTransform();
    const float scale = rt ? rt->scaleFactor() : 1.0f;
    const Color base = finalColor(groupAlpha);
    if (base.a <= 0.0f) return;
    const Sprite* tex = material.mainTexture;
    out.setImage(tex ? tex->page : nullptr);
    const float u0 = tex ? tex->u0() : 0.0f, u1 = tex ? tex->u1() : 1.0f;
    const float vt = tex ? tex->vTop() : 0.0f, vb = tex ? tex->vBottom() : 1.0f;
    for (const Particle& p : particles_) {
        const float t = 1.0f - p.remaining / p.lifetime;
        const Color f = Color::Lerp(Color::white(), endColor, t);
        const Color c{base.r * f.r, base.g * f.g, base.b * f.b, base.a * f.a};
        if (c.a <= 0.0f) continue;
        // Half the side, with the size factor moving from 1 to endSize: size 32 and endSize 0.5 at
        // mid-life give 16 * 0.75 = 12 at scale 1.
        const float half = 0.5f * p.size * (1.0f + (endSize - 1.0f) * t) * scale;
        const Vector2 centre = p.position * scale;
        const float r = p.rotation * kDegToRad;
        const Vector2 ax{std::cos(r) * half, std::sin(r) * half};
        // ax turned by 90 degrees, which keeps the quad square at any rotation.
        const Vector2 ay{-ax.y, ax.x};
        const uint32_t bl = out.vertex(centre - ax - ay, {u0, vb}, c);
        const uint32_t br = out.vertex(centre + ax - ay, {u1, vb}, c);
        const uint32_t tr = out.vertex(centre + ax + ay, {u1, vt}, c);
        const uint32_t tl = out.vertex(centre - ax + ay, {u0, vt}, c);
        out.triangle(bl, br, tr);
        out.triangle(bl, tr, tl);
    }
}

}  // namespace engine::ui
