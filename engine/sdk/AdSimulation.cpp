/*
 * Keeps the ad settings in force and the random generator in one state made on first use, with
 * each access under its lock; settings go in and out by copy.
 */
#include "engine/sdk/AdSimulation.h"

#include <mutex>
#include <random>

namespace engine::sdk {

namespace {
struct State {
    std::mutex lock;
    AdSimulation current;
    // Starts from seed 1, so the sequence of draws repeats between runs even without Seed.
    std::mt19937 random{1};
};
State& state() {
    static State s;
    return s;
}
}  // namespace

AdSimulation AdSimulation::Current() {
    std::lock_guard l(state().lock);
    return state().current;
}

void AdSimulation::SetCurrent(const AdSimulation& s) {
    std::lock_guard l(state().lock);
    state().current = s;
}

void AdSimulation::Seed(uint32_t seed) {
    std::lock_guard l(state().lock);
    state().random.seed(seed);
}

double AdSimulation::Draw() {
    std::lock_guard l(state().lock);
    return std::uniform_real_distribution<double>(0.0, 1.0)(state().random);
}

}  // namespace engine::sdk
