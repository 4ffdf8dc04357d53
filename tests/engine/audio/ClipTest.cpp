/*
 * Checks the way a sound goes from its source to samples: JSON recipes are parsed and rendered,
 * WAV bytes are decoded, and named clips are looked up through the AudioClip cache. Tables of bad
 * recipes and bad WAV bytes must each fail with an error text that holds a given phrase. The
 * synth's envelope, filters and sweep are measured on their own with plain numbers. Tests that
 * look clips up by name share two process-wide states, the resource root and the clip cache, so a
 * test that changes them has to put them back.
 */
#include "AudioTestUtil.h"

#include "engine/audio/SoundRecipe.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Resources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>

namespace engine::test {
namespace {

using nlohmann::json;

class ShippedSoundTest : public ::testing::TestWithParam<const char*> {};

// The clip comes back unrendered yet already knows its sample count, so the count taken before
// LoadAudioData must match the rendered data exactly. The cache hands out the same clip object for
// a name, so the unloaded check holds only while nothing earlier in the process has loaded that
// sound.
TEST_P(ShippedSoundTest, RendersAudibleBoundedSamples) {
    Resources::setRoot(SNIPER_ASSETS_DIR);
    std::string error;
    AudioClipPtr clip = AudioClip::Find(GetParam(), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_FALSE(clip->loaded()) << "recipes render on first need";
    size_t expected = clip->samples();
    ASSERT_TRUE(clip->LoadAudioData());
    EXPECT_EQ(clip->samples(), expected);
    EXPECT_EQ(clip->data().size(), expected);
    EXPECT_GT(clip->length(), 0.01f);
    EXPECT_LT(clip->length(), 10.0f);
    float peak = Peak(clip->data());
    EXPECT_GT(peak, 0.05f) << "audible";
    EXPECT_LE(peak, 1.0f);
    EXPECT_EQ(AudioClip::Find(GetParam(), error), clip) << "cached";
}

// Each name runs as its own test, looked up under the shipped assets folder. A new sound gets
// these checks only once it is listed here.
INSTANTIATE_TEST_SUITE_P(Sounds, ShippedSoundTest,
                         ::testing::Values("shot", "reload", "explosion", "hit", "headshot", "coin", "click",
                                           "gauge_fill", "fever", "bgm", "victory"));

// At 8000 Hz the 0.1 s recipe has 800 samples. Its note starts at sample 720 and lasts 160, so 80
// samples fall past the end. Without a loop they are dropped; with one they land on samples 0 to
// 79.
TEST(SoundRecipeTest, LoopsWrapTheirTailsToTheStart) {
    json j = {{"length", 0.1},
              {"sampleRate", 8000},
              {"layers",
               {{{"oscillator", "square"},
                 {"frequency", 100},
                 {"start", 0.09},
                 {"duration", 0.02},
                 {"envelope", {{"release", 0.0}}}}}}};
    std::string error;
    auto cut = SoundRecipe::Parse(j, error);
    ASSERT_TRUE(cut) << error;
    // Only this key differs between the two recipes, so any difference in the output comes from
    // looping.
    j["loop"] = true;
    auto looped = SoundRecipe::Parse(j, error);
    ASSERT_TRUE(looped) << error;
    std::vector<float> a = cut->Render(), b = looped->Render();
    ASSERT_EQ(a.size(), 800u);
    ASSERT_EQ(b.size(), 800u);
    // Reading 60 samples stays well inside the 80 that wrap round.
    EXPECT_EQ(Peak(std::vector<float>(a.begin(), a.begin() + 60)), 0.0f);
    EXPECT_GT(Peak(std::vector<float>(b.begin(), b.begin() + 60)), 0.5f) << "the tail came round";
}

// Note k starts at k * step, and a frequency of 0 is a rest that still takes up its step. The
// notes here start at 0, 0.1 and 0.2 s and sound for 0.05 s each. No length is given, so the
// recipe's length follows from the end of its last note.
TEST(SoundRecipeTest, NotesPlayOnTheirSteps) {
    json j = {{"sampleRate", 8000},
              {"layers",
               {{{"oscillator", "square"},
                 {"notes", {200, 0, 200}},
                 {"step", 0.1},
                 {"duration", 0.05},
                 {"envelope", {{"attack", 0.0}, {"release", 0.0}}}}}}};
    std::string error;
    auto r = SoundRecipe::Parse(j, error);
    ASSERT_TRUE(r) << error;
    std::vector<float> s = r->Render();
    ASSERT_EQ(s.size(), 2000u);  // the last note ends at 0.25 s
    // Turns seconds into sample indexes at the recipe's 8000 Hz, so 0.06 to 0.2 s covers samples
    // 480 up to 1600.
    auto peakIn = [&](float from, float to) {
        return Peak(std::vector<float>(s.begin() + long(from * 8000), s.begin() + long(to * 8000)));
    };
    EXPECT_GT(peakIn(0.0f, 0.05f), 0.9f);
    EXPECT_EQ(peakIn(0.06f, 0.2f), 0.0f) << "the rest and the gaps are silent";
    EXPECT_GT(peakIn(0.2f, 0.25f), 0.9f);
}

struct BadRecipe {
    // Must be valid JSON, since json::parse throws on bad syntax before the recipe parser sees it.
    const char* json;
    // A part of the error text, usually the path of the faulty key, so the rest of the message may
    // be reworded freely.
    const char* says;
};

class BadRecipeTest : public ::testing::TestWithParam<BadRecipe> {};

TEST_P(BadRecipeTest, ErrorNamesTheKey) {
    std::string error;
    EXPECT_FALSE(SoundRecipe::Parse(json::parse(GetParam().json), error));
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
}

// The paths count from zero and reach into nested objects, so the second entry of notes is
// notes[1]. In the case with start and duration both 59, the error expected is about their sum,
// 118 s, and not about either key.
INSTANTIATE_TEST_SUITE_P(
    Recipes, BadRecipeTest,
    ::testing::Values(
        BadRecipe{R"([])", "expected an object"}, BadRecipe{R"({})", "layers"},
        BadRecipe{R"({"layers": []})", "layers"},
        BadRecipe{R"({"layers": [{"frequency": 100}]})", "layers[0].oscillator"},
        BadRecipe{R"({"layers": [{"oscillator": "pulse"}]})", "pulse"},
        BadRecipe{R"({"layers": [{"oscillator": "sine", "frequency": -5}]})", "layers[0].frequency"},
        BadRecipe{R"({"layers": [{"oscillator": "sine", "gian": 1}]})", "layers[0].gian: unknown key"},
        BadRecipe{R"({"layers": [{"oscillator": "sine", "envelope": {"sustain": 2}}]})",
                  "layers[0].envelope.sustain"},
        BadRecipe{R"({"layers": [{"oscillator": "sine", "filter": {"type": "band"}}]})",
                  "layers[0].filter.type"},
        BadRecipe{R"({"layers": [{"oscillator": "sine", "notes": [100, "a"]}]})", "layers[0].notes[1]"},
        BadRecipe{R"({"layers": [{"oscillator": "sine", "duration": 59, "start": 59}]})", "runs past"},
        BadRecipe{R"({"sampleRate": 100, "layers": [{"oscillator": "sine"}]})", "sampleRate"}));

// The note is held for 0.5 s. The level climbs to 1 at 0.1 s, falls to the sustain of 0.5 by 0.2 s
// and stays there until 0.5 s. The 0.2 s release then passes 0.25 at 0.6 s and reaches 0 at 0.7 s,
// where it must stay.
TEST(SynthTest, EnvelopeRisesHoldsAndReleases) {
    Envelope e{0.1f, 0.1f, 0.5f, 0.2f};
    struct Point {
        float t, level;
    } points[] = {{0.0f, 0.0f}, {0.05f, 0.5f}, {0.1f, 1.0f}, {0.15f, 0.75f}, {0.3f, 0.5f},
                  {0.5f, 0.5f}, {0.6f, 0.25f}, {0.7f, 0.0f}, {1.0f, 0.0f}};
    for (const Point& p : points) EXPECT_NEAR(e.level(p.t, 0.5f), p.level, 1e-5f) << "t = " << p.t;
}

// The result is the share of a tone's energy left after a 1000 Hz filter. Energy goes with the
// square of amplitude, so a limit of 0.02 means about 0.14 of the amplitude. The first 4800
// samples, 0.1 s, are skipped on both sides of the ratio so the filter's start-up does not count.
TEST(SynthTest, FiltersSplitHighFromLow) {
    auto energyAfter = [](float hz, FilterType type) {
        std::vector<float> s = Synth::Tone(Waveform::Sine, hz, 0.5f, 48000);
        Synth::ApplyFilter(s, type, 1000.0f, 48000);
        return Energy(s, 4800) / Energy(Synth::Tone(Waveform::Sine, hz, 0.5f, 48000), 4800);
    };
    EXPECT_LT(energyAfter(10000.0f, FilterType::LowPass), 0.02);
    EXPECT_GT(energyAfter(50.0f, FilterType::LowPass), 0.99);
    EXPECT_LT(energyAfter(50.0f, FilterType::HighPass), 0.01);
    EXPECT_GT(energyAfter(10000.0f, FilterType::HighPass), 0.85);
}

TEST(SynthTest, SweepEndsAtItsTargetFrequency) {
    // Zero crossings in the last 10 ms give the frequency there.
    std::vector<float> s = Synth::Sweep(Waveform::Sine, 2000.0f, 500.0f, 0.5f, 48000);
    int crossings = 0;
    for (size_t i = s.size() - 480; i < s.size(); ++i)
        if ((s[i - 1] < 0.0f) != (s[i] < 0.0f)) ++crossings;
    // A sine crosses zero twice per cycle, so 500 Hz gives 10 crossings in 10 ms. One crossing
    // more or less moves the result by 50 Hz, which the tolerance of 60 allows.
    EXPECT_NEAR(crossings / 2.0 / 0.01, 500.0, 60.0);
}

// --- WAV ---

std::string Wav(int format, int channels, int rate, int bits, const std::string& pcm) {
    // WAV numbers are little-endian, so the lowest byte goes first.
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint32_t v) { return std::string{char(v), char(v >> 8)}; };
    // The fields must stay in this order and add up to 16 bytes, the chunk size written below. The
    // two derived ones are bytes per second and bytes per frame.
    std::string fmt = u16(uint32_t(format)) + u16(uint32_t(channels)) + u32(uint32_t(rate)) +
                      u32(uint32_t(rate * channels * bits / 8)) + u16(uint32_t(channels * bits / 8)) +
                      u16(uint32_t(bits));
    std::string body =
        "WAVE" + std::string("fmt ") + u32(16) + fmt + "data" + u32(uint32_t(pcm.size())) + pcm;
    // The RIFF size counts what follows it, from "WAVE" on, so it is 8 less than the whole file.
    return "RIFF" + u32(uint32_t(body.size())) + body;
}

// Every case encodes the same two values, half scale up and half scale down. Format 1 is integer
// PCM and 3 is float. 8-bit samples are unsigned around 128, so 0xc0 gives (192 - 128) / 128 =
// 0.5. The explicit string lengths keep the zero bytes, which would otherwise end the literal.
TEST(WavFileTest, ReadsEachSampleFormat) {
    struct Case {
        int format, bits;
        std::string pcm;
        float first, second;
    } cases[] = {
        {1, 16, std::string("\x00\x40\x00\xc0", 4), 0.5f, -0.5f},
        {1, 8, std::string("\xc0\x40", 2), 0.5f, -0.5f},
        {1, 24, std::string("\x00\x00\x40\x00\x00\xc0", 6), 0.5f, -0.5f},
        {1, 32, std::string("\x00\x00\x00\x40\x00\x00\x00\xc0", 8), 0.5f, -0.5f},
        {3, 32, std::string("\x00\x00\x00\x3f\x00\x00\x00\xbf", 8), 0.5f, -0.5f},
    };
    for (const Case& c : cases) {
        std::string error;
        auto wav = WavFile::Parse(Wav(c.format, 1, 22050, c.bits, c.pcm), error);
        ASSERT_TRUE(wav) << c.bits << " bits: " << error;
        EXPECT_EQ(wav->sampleRate, 22050);
        ASSERT_EQ(wav->samples.size(), 2u) << c.bits << " bits";
        EXPECT_NEAR(wav->samples[0], c.first, 1e-6f) << c.bits << " bits";
        EXPECT_NEAR(wav->samples[1], c.second, 1e-6f) << c.bits << " bits";
    }
}

TEST(WavFileTest, BrokenFilesAreRefusedWithAReason) {
    std::string good = Wav(1, 1, 22050, 16, std::string(8, '\0'));
    // The header still promises 8 bytes of samples while only 4 remain.
    std::string truncated = good.substr(0, good.size() - 4);
    // The 12-byte RIFF header and the 24-byte fmt chunk make 36 bytes, so the cut falls just
    // before the data chunk.
    std::string noData = good.substr(0, 36);
    struct Case {
        std::string bytes;
        const char* says;
    } cases[] = {
        {"", "too short"},
        {"RIFF\0\0\0\0WAVX" + std::string(20, '\0'), "not a RIFF/WAVE"},
        {truncated, "runs past the end"},
        {noData, "no data chunk"},
        {Wav(1, 0, 22050, 16, "\0\0"), "0 channels"},
        {Wav(1, 1, 10, 16, "\0\0"), "sample rate"},
        {Wav(2, 1, 22050, 4, "\0\0"), "format 2"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(WavFile::Parse(c.bytes, error)) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(WavFileTest, NamedWavClipLoadsFromTheAssetsFolder) {
    // The process id keeps test processes running at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("sniper_wav_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sounds");
    {
        // The unnamed stream closes at the end of its statement, so the bytes are written out
        // before Find reads the file.
        std::ofstream(dir / "sounds" / "beep.wav", std::ios::binary)
            << Wav(1, 2, 8000, 16, std::string("\x00\x40\x00\xc0", 4));
        std::ofstream(dir / "sounds" / "broken.wav", std::ios::binary) << "RIFF";
    }
    Resources::setRoot(dir);
    // The cache goes by name, so clips found under the earlier root must be dropped first.
    AudioClip::ClearCache();
    std::string error;
    AudioClipPtr clip = AudioClip::Find("beep", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_TRUE(clip->loaded());
    EXPECT_EQ(clip->channels(), 2);
    // Four bytes of 16-bit stereo are two values but one frame, and samples() counts frames.
    EXPECT_EQ(clip->samples(), 1u);
    EXPECT_FALSE(AudioClip::Find("broken", error));
    EXPECT_NE(error.find("broken.wav"), std::string::npos) << error;
    // Later tests must not be given clips from the temporary folder.
    AudioClip::ClearCache();
    Resources::setRoot(SNIPER_ASSETS_DIR);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine::test
