#pragma once
// UIParticleSystem: particles drawn by the canvas, among the widgets, so they sort with the HUD
// and follow canvas groups and masks. Particles live in the object's local pixel frame (they move
// with the widget) and are born around its pivot; speeds, sizes and gravity are canvas units, so
// they scale with the canvas. Simulated in Update with game time (the time scale slows them),
// with or without a window.
//
// Two levels of control: Play / Pause / Stop drive the whole system (Pause freezes every
// particle, Stop ends emission and lets the living ones die out), while StartEmission /
// PauseEmission only switch the birth of new particles on a playing system. The material's main
// texture is a sprite that may be replaced at any time (null draws plain colour).

#include "engine/math/Color.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector.h"
#include "engine/ui/Graphic.h"

#include <vector>

namespace engine::ui {

struct Sprite;

struct UIParticleMaterial {
    const Sprite* mainTexture = nullptr;
};

class UIParticleSystem final : public Graphic {
public:
    UIParticleSystem();

    // --- authored ---
    float duration = 1.0f;  // seconds per emission cycle
    bool looping = true;
    bool playOnAwake = true;
    Vector2 startLifetime{1.0f, 1.0f};  // seconds, min and max
    Vector2 startSpeed{100.0f, 100.0f};
    Vector2 startSize{32.0f, 32.0f};
    Vector2 startRotation{0.0f, 0.0f};  // degrees
    float angularVelocity = 0.0f;       // degrees per second
    float direction = 90.0f;            // degrees from +x, counter-clockwise (90: up)
    float spread = 360.0f;              // full cone angle in degrees around `direction`
    float radius = 0.0f;                // birth disc around the pivot
    Vector2 gravity{0.0f, 0.0f};
    float rateOverTime = 10.0f;  // particles per second
    int burstCount = 0;          // particles at the start of every cycle
    int maxParticles = 100;
    float endSize = 1.0f;                    // size factor at the end of a life
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};  // colour factor at the end of a life
    UIParticleMaterial material;

    struct Particle {
        Vector2 position;
        Vector2 velocity;
        float lifetime;
        float remaining;
        float size;
        float rotation;
    };

    // --- control ---
    void Play();
    void Pause();
    void Stop();
    void Clear();
    void StartEmission();
    void PauseEmission();
    // Runs the system forward by dt seconds.
    void Simulate(float dt);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const { return state_ == State::Playing && emitting_; }
    bool IsAlive() const;
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    const Sprite* mainTexture() const { return material.mainTexture; }
    void setMainTexture(const Sprite* s) { material.mainTexture = s; }

    void Awake() override;
    void Update() override;
    void populate(DrawListBuilder& out, float groupAlpha) override;

private:
    enum class State { Playing, Paused, Stopped };
    void emit(int count);

    State state_ = State::Stopped;
    bool emitting_ = true;
    float time_ = 0.0f;
    float emitCarry_ = 0.0f;
    bool burstDone_ = false;
    bool cycleOver_ = false;
    std::vector<Particle> particles_;
    RandomGenerator random_;
};

}  // namespace engine::ui
