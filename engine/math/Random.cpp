/*
 * Builds the shared generator on first use, before any draw.
 */
#include "engine/math/Random.h"

namespace engine {

RandomGenerator& Random::generator() {
    static RandomGenerator instance;
    return instance;
}

}  // namespace engine
