#pragma once
// One headless test context: every test starts from an empty world at time 0 and steps the
// clock by hand.

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace engine::test {

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { World::instance().reset(); }
    void TearDown() override {
        World::instance().reset();
        Time::setTimeScale(1.0f);
    }
    static void frame(double dt = 1.0 / 60.0) { World::instance().RunFrame(dt); }
    static void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) frame(dt);
    }
};

}  // namespace engine::test
