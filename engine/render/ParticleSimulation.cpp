#include "engine/render/ParticleSimulation.h"

#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

ParticleSimulation& ParticleSimulation::instance() {
    static ParticleSimulation s;
    return s;
}

void ParticleSimulation::install() { World::instance().addSystem(&instance()); }

void ParticleSimulation::onAfterLateUpdate() {
    // A copy: collision messages may enable or disable systems while we walk.
    const std::vector<Ref<ParticleSystem>> systems = ParticleSystem::live();
    const float dt = Time::deltaTime();
    for (const auto& s : systems)
        if (s && s->isActiveAndEnabled()) s->Simulate(dt);
}

}  // namespace engine
