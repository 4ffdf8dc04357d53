// The device path, through SDL's drivers: "dummy" opens a device that plays nowhere; an unknown
// driver fails like a machine without sound, and the game must carry on silent.

#include "AudioTestUtil.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace engine::test {
namespace {

// One value for SDL_AUDIODRIVER and whether opening a device with it should succeed.
struct DriverCase {
    const char* driver;
    bool opens;
};

// Swaps the environment variable for each case and puts the old state back, so later tests see
// what the process started with.
class DeviceTest : public ::testing::TestWithParam<DriverCase> {
protected:
    void SetUp() override {
        const char* old = std::getenv("SDL_AUDIODRIVER");
        // Copied before setenv runs, which may invalidate the pointer getenv returned.
        saved_ = old ? old : "";
        // Tells an unset variable from an empty one, so TearDown can unset it again.
        hadOld_ = old != nullptr;
        ::setenv("SDL_AUDIODRIVER", GetParam().driver, 1);
    }
    void TearDown() override {
        if (hadOld_)
            ::setenv("SDL_AUDIODRIVER", saved_.c_str(), 1);
        else
            ::unsetenv("SDL_AUDIODRIVER");
    }
    std::string saved_;
    bool hadOld_ = false;
};

TEST_P(DeviceTest, OpensOrRunsSilentAndPlayIsHarmless) {
    LogCapture log;
    MixerEngine engine;
    // Declared after the engine, so it is destroyed before the engine it was opened with.
    AudioDevice device;
    EXPECT_EQ(device.open(engine), GetParam().opens) << device.status();
    EXPECT_EQ(device.isOpen(), GetParam().opens);
    if (!GetParam().opens) {
        EXPECT_TRUE(log.contains("running silent"));
        EXPECT_GT(engine.sampleRate(), 0);
    }
    // Both cases must accept the voice; an id of 0 would mean it was refused.
    uint64_t v = engine.play(DcClip(0.5f, 480), VoiceParams{});
    EXPECT_NE(v, 0u);
    device.close();
    EXPECT_FALSE(device.isOpen());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the subsystem it started is shut again";
}

INSTANTIATE_TEST_SUITE_P(Drivers, DeviceTest,
                         ::testing::Values(DriverCase{"dummy", true}, DriverCase{"no_such_driver", false}));

TEST(OfflineMixerTest, RendersWithoutSdl) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    MixerEngine engine(44100);
    // Clip and engine share one rate, so the 441 frames play one for one and frame 500 is past the
    // end.
    engine.play(DcClip(0.5f, 441, 44100), VoiceParams{});
    std::vector<float> out = Render(engine, 1000);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_EQ(out[500 * 2], 0.0f);
    EXPECT_EQ(engine.voiceCount(), 0u);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "offline rendering never touched SDL";
}

}  // namespace
}  // namespace engine::test
