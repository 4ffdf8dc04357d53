/*
 * Plays clips of known level or tone through a MixerEngine, renders frames without a device and
 * reads the result from the samples. AudioMixer sets group levels and the music filter by
 * parameter name, while the engine starts, pauses, loops and ends voices by id. Output is
 * interleaved stereo, so frame f has its left sample at 2 * f and its right one just after it.
 * Voices move on only when a test renders or advances the engine, which makes the frame counts
 * exact.
 */
#include "AudioTestUtil.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

// Each test gets a fresh engine and mixer, so levels and voices do not carry over. The engine has
// to be declared first because the mixer is built on it.
class MixerTest : public ::testing::Test {
protected:
    MixerEngine engine{48000};
    AudioMixer mixer{engine};

    // Returns the engine's voice id, or 0 when the clip is refused.
    uint64_t play(const AudioClipPtr& clip, MixerGroup group, float pitch = 1.0f, bool loop = false) {
        VoiceParams p;
        p.group = group;
        p.pitch = pitch;
        p.loop = loop;
        return engine.play(clip, p);
    }
};

struct DbCase {
    float db;
    float gain;
};

class MixerLevelTest : public MixerTest, public ::testing::WithParamInterface<DbCase> {};

// The gain is 10^(dB / 20), so -6 dB gives 0.501187 and turns 0.5 into about 0.2506. Indexes 200
// and 201 are the left and right samples of frame 100.
TEST_P(MixerLevelTest, SfxLevelScalesEffectsByTenToTheDbOverTwenty) {
    const DbCase c = GetParam();
    AudioClipPtr clip = DcClip(0.5f, 4800);
    ASSERT_TRUE(mixer.SetFloat("SFX", c.db));
    play(clip, MixerGroup::SFX);
    std::vector<float> out = Render(engine, 1000);
    EXPECT_NEAR(out[200], 0.5f * c.gain, 1e-6f) << c.db << " dB";
    EXPECT_NEAR(out[201], 0.5f * c.gain, 1e-6f) << "both channels";
}

// By the formula -80 dB would still leave 0.0001 of the level, far above the tolerance, so these
// cases pin it down as true silence. At +6 dB the 0.5 clip reaches about 0.998, just under full
// scale.
INSTANTIATE_TEST_SUITE_P(Levels, MixerLevelTest,
                         ::testing::Values(DbCase{0.0f, 1.0f}, DbCase{-6.0f, 0.501187f}, DbCase{-20.0f, 0.1f},
                                           DbCase{-40.0f, 0.01f}, DbCase{-80.0f, 0.0f}, DbCase{-200.0f, 0.0f},
                                           DbCase{6.0f, 1.995262f}));

// The two clips have different levels, so the sum shows which group is heard. Both voices last
// 4800 frames and keep playing through the two short renders, so the second check also shows that
// a level change reaches voices already playing.
TEST_F(MixerTest, GroupsAreIndependent) {
    ASSERT_TRUE(mixer.SetFloat("BGM", -80.0f));
    play(DcClip(0.25f, 4800), MixerGroup::SFX);
    play(DcClip(0.5f, 4800), MixerGroup::BGM);
    EXPECT_NEAR(Render(engine, 100)[50], 0.25f, 1e-6f) << "music silenced, effect untouched";

    ASSERT_TRUE(mixer.SetFloat("BGM", 0.0f));
    ASSERT_TRUE(mixer.SetFloat("SFX", -80.0f));
    EXPECT_NEAR(Render(engine, 100)[50], 0.5f, 1e-6f) << "effect silenced, music untouched";
}

TEST_F(MixerTest, ParametersReadBackAndBadNamesAreRefused) {
    LogCapture log;
    float v = 0.0f;
    EXPECT_TRUE(mixer.SetFloat("SFX", -12.5f));
    ASSERT_TRUE(mixer.GetFloat("SFX", v));
    EXPECT_FLOAT_EQ(v, -12.5f);
    EXPECT_TRUE(mixer.SetFloat("BGMEQ", 0.3f));
    ASSERT_TRUE(mixer.GetFloat("BGMEQ", v));
    EXPECT_FLOAT_EQ(v, 0.3f);
    EXPECT_TRUE(mixer.SetFloat("BGM", -500.0f));
    ASSERT_TRUE(mixer.GetFloat("BGM", v));
    EXPECT_FLOAT_EQ(v, AudioMixer::kSilentDb) << "clamped to silence";

    EXPECT_FALSE(mixer.SetFloat("Music", 0.0f));
    EXPECT_FALSE(mixer.GetFloat("Music", v));
    EXPECT_TRUE(log.contains("Music"));
    // NaN has to be refused outright, since comparing it with a limit is always false and a plain
    // clamp could let it through.
    EXPECT_FALSE(mixer.SetFloat("SFX", std::nanf("")));
    ASSERT_TRUE(mixer.GetFloat("SFX", v));
    EXPECT_FLOAT_EQ(v, -12.5f) << "a refused value leaves the old one";
}

TEST_F(MixerTest, OnlyTheAudioMixerResourceLoads) {
    LogCapture log;
    // Load gives the shared instance, not the mixer owned by this fixture.
    EXPECT_EQ(AudioMixer::Load("AudioMixer"), &AudioMixer::instance());
    EXPECT_EQ(AudioMixer::Load("OtherMixer"), nullptr);
    EXPECT_TRUE(log.contains("OtherMixer"));
}

// High tones lose most of their energy through the music filter at 0.3; low ones keep it.
struct EqCase {
    float hz;
    float eq;
    // Limits for the filtered energy divided by the unfiltered energy of the same tone.
    double minRatio, maxRatio;
};

class MusicFilterTest : public MixerTest, public ::testing::WithParamInterface<EqCase> {};

TEST_P(MusicFilterTest, BgmEqShapesOnlyTheMusic) {
    const EqCase c = GetParam();
    AudioClipPtr clip = ToneClip(c.hz, 1.0f);
    play(clip, MixerGroup::BGM);
    // Skips 4800 values, which is 2400 stereo frames or 50 ms, to leave out the filter's start-up.
    double open = Energy(Render(engine, 24000), 4800);

    // Ends the first voice so it is not mixed into the second render, where the clip starts again
    // from its beginning.
    engine.stopAll();
    ASSERT_TRUE(mixer.SetFloat("BGMEQ", c.eq));
    play(clip, MixerGroup::BGM);
    double filtered = Energy(Render(engine, 24000), 4800);
    double ratio = filtered / open;
    EXPECT_GE(ratio, c.minRatio) << c.hz << " Hz at " << c.eq;
    EXPECT_LE(ratio, c.maxRatio) << c.hz << " Hz at " << c.eq;
}

INSTANTIATE_TEST_SUITE_P(Tones, MusicFilterTest,
                         ::testing::Values(EqCase{8000.0f, 0.3f, 0.0, 0.05}, EqCase{4000.0f, 0.3f, 0.0, 0.1},
                                           EqCase{100.0f, 0.3f, 0.85, 1.01},
                                           EqCase{8000.0f, 1.0f, 0.999, 1.001}));

TEST_F(MixerTest, MusicFilterLeavesEffectsAlone) {
    ASSERT_TRUE(mixer.SetFloat("BGMEQ", 0.3f));
    AudioClipPtr clip = ToneClip(8000.0f, 1.0f);
    play(clip, MixerGroup::SFX);
    double filtered = Energy(Render(engine, 24000), 4800);
    ASSERT_TRUE(mixer.SetFloat("BGMEQ", 1.0f));
    engine.stopAll();
    play(clip, MixerGroup::SFX);
    EXPECT_NEAR(filtered / Energy(Render(engine, 24000), 4800), 1.0, 1e-6);
}

// The expected length is 4800 * (48000 / clipRate) / pitch. Doubling the pitch halves it to 2400,
// and a 24 kHz clip lasts twice as long, 9600 frames.
struct PitchCase {
    float pitch;
    int clipRate;
    size_t expectFrames;  // at the mixer's 48 kHz, for a 4800-frame clip
};

class PitchTest : public MixerTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(PitchTest, PitchAndRateChangeTheLength) {
    const PitchCase c = GetParam();
    uint64_t v = play(DcClip(0.5f, 4800, c.clipRate), MixerGroup::Master, c.pitch);
    // Longer than the longest case, 9600 frames, so every voice has time to end.
    std::vector<float> out = Render(engine, 20000);
    size_t sounding = 0;
    for (size_t f = 0; f < 20000; ++f)
        if (out[f * 2] > 0.25f) ++sounding;
    // Counts frames above half the clip's level; the tolerance of 2 leaves room for rounding at
    // the ends.
    EXPECT_NEAR(static_cast<double>(sounding), static_cast<double>(c.expectFrames), 2.0);
    EXPECT_FALSE(engine.isActive(v)) << "the voice ended";
}

INSTANTIATE_TEST_SUITE_P(Rates, PitchTest,
                         ::testing::Values(PitchCase{1.0f, 48000, 4800}, PitchCase{2.0f, 48000, 2400},
                                           PitchCase{0.5f, 48000, 9600}, PitchCase{1.0f, 24000, 9600}));

// Frame 500 holds both voices, 0.25 + 0.5 = 0.75, and frame 4500 lies in the loop's fifth pass
// with only 0.25 left.
TEST_F(MixerTest, LoopingVoiceWrapsWhileOneShotEnds) {
    uint64_t looped = play(DcClip(0.25f, 1000), MixerGroup::Master, 1.0f, true);
    uint64_t once = play(DcClip(0.5f, 1000), MixerGroup::Master);
    std::vector<float> out = Render(engine, 5000);
    EXPECT_NEAR(out[500 * 2], 0.75f, 1e-6f);
    EXPECT_NEAR(out[4500 * 2], 0.25f, 1e-6f) << "the loop still sounds after four lengths";
    EXPECT_TRUE(engine.isActive(looped));
    EXPECT_FALSE(engine.isActive(once));
    engine.setLoop(looped, false);
    // After 5000 frames at most one pass of 1000 remains, so this render is enough to finish it.
    Render(engine, 1000);
    EXPECT_FALSE(engine.isActive(looped)) << "ends at the end of its current pass";
}

TEST_F(MixerTest, StereoClipsKeepTheirSides) {
    // Six interleaved values make three stereo frames, left before right.
    AudioClipPtr clip = AudioClip::FromSamples("lr", {0.5f, -0.25f, 0.5f, -0.25f, 0.5f, -0.25f}, 48000, 2);
    play(clip, MixerGroup::Master);
    std::vector<float> out = Render(engine, 2);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], -0.25f);
}

// Half of the 1000 frames play before the pause. Neither rendering nor advancing may use up the
// other 500, so after resuming, frame 499 is the last one to sound.
TEST_F(MixerTest, PausedVoicesHoldTheirPlace) {
    uint64_t v = play(DcClip(0.5f, 1000), MixerGroup::Master);
    Render(engine, 500);
    engine.setPaused(v, true);
    EXPECT_EQ(Render(engine, 5000)[100], 0.0f);
    engine.advance(10.0);
    EXPECT_TRUE(engine.isActive(v)) << "silent time does not move a paused voice";
    engine.setPaused(v, false);
    std::vector<float> out = Render(engine, 1000);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[499 * 2], 0.5f);
    EXPECT_EQ(out[501 * 2], 0.0f) << "the remaining half played, then silence";
}

// advance moves voices by seconds. The steps add up to 0.11 s, just past the 0.1 s clip, while a
// looping voice has no end to reach.
TEST_F(MixerTest, AdvanceEndsVoicesWithoutMixing) {
    uint64_t once = play(DcClip(0.5f, 4800), MixerGroup::Master);  // 0.1 s
    uint64_t looped = play(DcClip(0.5f, 4800), MixerGroup::Master, 1.0f, true);
    engine.advance(0.05);
    EXPECT_TRUE(engine.isActive(once));
    engine.advance(0.06);
    EXPECT_FALSE(engine.isActive(once));
    EXPECT_TRUE(engine.isActive(looped));
}

TEST_F(MixerTest, UnloadedOrEmptyClipsAreRefused) {
    LogCapture log;
    std::string error;
    // A clip made from a recipe has no samples until LoadAudioData is called, which this test
    // leaves out on purpose.
    AudioClipPtr lazy = AudioClip::FromRecipe("lazy", {{"layers", {{{"oscillator", "sine"}}}}}, error);
    ASSERT_TRUE(lazy) << error;
    EXPECT_EQ(play(lazy, MixerGroup::Master), 0u) << "not loaded yet";
    EXPECT_EQ(play(AudioClip::FromSamples("empty", {}, 48000, 1), MixerGroup::Master), 0u);
    EXPECT_EQ(play(nullptr, MixerGroup::Master), 0u);
    EXPECT_EQ(engine.voiceCount(), 0u);
    // One warning for each of the three refusals.
    EXPECT_EQ(log.count(LogLevel::Warning), 3);
}

TEST_F(MixerTest, VoiceCountIsCapped) {
    LogCapture log;
    AudioClipPtr clip = DcClip(0.0f, 100);
    // Nothing is rendered between the calls, so no voice ends and frees its place.
    for (size_t i = 0; i < MixerEngine::kMaxVoices; ++i) ASSERT_NE(play(clip, MixerGroup::SFX), 0u);
    EXPECT_EQ(play(clip, MixerGroup::SFX), 0u);
    EXPECT_TRUE(log.contains("voices busy"));
}

}  // namespace
}  // namespace engine::test
