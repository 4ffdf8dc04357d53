#pragma once
// ParticleSystem: CPU-simulated billboards. The simulation runs after LateUpdate with game time
// (so it follows the time scale), with or without a window. Particle positions are kept in the
// system's space (local: they move with the object; world: they stay where they were born) and
// sizes follow the object's scale.
//
// State: Play() starts (or resumes) emitting; Stop() ends emission and lets living particles die
// out; Pause() freezes everything; Clear() removes every particle. isStopped is true after Stop()
// or once a non-looping system has emitted its duration and its last particle died.

#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector.h"
#include "engine/render/Material.h"

#include <memory>
#include <vector>

namespace engine {

class GameObject;

// A constant (min == max) or a random value between two constants.
struct MinMaxFloat {
    float min = 0.0f;
    float max = 0.0f;
    MinMaxFloat() = default;
    MinMaxFloat(float v) : min(v), max(v) {}  // NOLINT: a constant reads as a number
    MinMaxFloat(float a, float b) : min(a), max(b) {}
    float sample(RandomGenerator& r) const { return min == max ? min : r.Range(min, max); }
};

struct MinMaxColor {
    Color min = Color::white();
    Color max = Color::white();
    MinMaxColor() = default;
    MinMaxColor(Color c) : min(c), max(c) {}  // NOLINT
    MinMaxColor(Color a, Color b) : min(a), max(b) {}
    Color sample(RandomGenerator& r) const { return min == max ? min : Color::Lerp(min, max, r.value()); }
};

struct ParticleBurst {
    float time = 0.0f;  // seconds into the cycle
    int count = 10;
};

enum class ParticleShape { Sphere, Cone, Box };
enum class SimulationSpace { Local, World };

struct Particle {
    Vector3 position;
    Vector3 velocity;
    float lifetime;   // total
    float remaining;  // seconds left
    float startSize;
    float rotation;  // degrees about the view axis
    Color startColor;
    float currentSize;
    Color currentColor;
};

class ParticleSystem : public Behaviour {
public:
    ParticleSystem();

    // --- main ---
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    MinMaxFloat startLifetime{5.0f};
    MinMaxFloat startSpeed{5.0f};
    MinMaxFloat startSize{1.0f};
    MinMaxFloat startRotation{0.0f};  // degrees
    MinMaxColor startColor{Color::white()};
    float gravityModifier = 0.0f;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    float simulationSpeed = 1.0f;
    int maxParticles = 1000;

    // --- emission and shape ---
    bool emissionEnabled = true;
    float rateOverTime = 10.0f;  // particles per second
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    float radius = 1.0f;  // sphere and cone base
    float angle = 25.0f;  // cone half-angle, degrees
    Vector3 boxSize{1, 1, 1};

    // --- over lifetime (t = age / lifetime) ---
    bool sizeOverLifetimeEnabled = false;
    AnimationCurve sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 1);
    bool colorOverLifetimeEnabled = false;
    Color colorOverLifetimeStart = Color::white();
    Color colorOverLifetimeEnd = Color::white();

    // --- collision with the physics world ---
    bool collisionEnabled = false;
    float bounce = 0.5f;
    float lifetimeLoss = 0.0f;  // fraction of the lifetime lost per hit; 1 kills
    uint32_t collidesWith = 0xffffffffu;
    bool sendCollisionMessages = true;

    std::shared_ptr<Material> material;

    // --- control ---
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits count particles now, as a burst would.
    void Emit(int count);
    // Runs the simulation forward by `dt` seconds (scaled by simulationSpeed).
    void Simulate(float dt);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const { return state_ == State::Playing && emitting_; }
    // Particles still alive or still to come (children included when asked).
    bool IsAlive(bool withChildren = true) const;
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }
    // Where particles are drawn: world position and size of particle i.
    Vector3 worldPosition(const Particle& p) const;
    float worldSize(const Particle& p) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Every enabled system on an active object (what the simulation and the renderer walk).
    static const std::vector<Ref<ParticleSystem>>& live();

private:
    enum class State { Playing, Paused, Stopped };
    std::vector<ParticleSystem*> systemsInTree(bool withChildren);
    Vector3 toWorld(const Vector3& p) const;
    void emitOne();
    void stepEmission(float dt);
    void stepParticles(float dt, std::vector<GameObject*>& hits);

    State state_ = State::Stopped;
    bool emitting_ = false;
    float time_ = 0.0f;       // seconds into the current cycle
    float emitCarry_ = 0.0f;  // fractional particles owed by the rate
    std::vector<bool> burstDone_;
    std::vector<Particle> particles_;
    RandomGenerator random_;
};

}  // namespace engine
