/*
 * Tests AudioSource from the outside: sources live in a test world, are driven by calls or by
 * scene JSON, and are judged by voice counts, by isPlaying or by samples rendered from the mixer.
 * The clips hold one constant level, so an expected sample is a plain product of that level and
 * the gains. frame and frames let time pass so that clips can run out, while Render pulls samples
 * directly. SetUp registers the types and installs the audio system before a source is made.
 */
#include "AudioTestUtil.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ContentError.h"
#include "engine/core/Time.h"
#include "engine/core/Resources.h"
#include "engine/scene/Registration.h"
#include "engine/scene/SceneFile.h"
#include "support/WorldTest.h"

namespace engine::test {
namespace {

class AudioSourceTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        RegisterEngineTypes();
        RegisterAudioTypes();
        AudioSystem::install(true);
        Resources::setRoot(SNIPER_ASSETS_DIR);
    }
    void TearDown() override {
        // The world is torn down before the count, because the check is about what the reset does
        // to voices a test left running.
        WorldTest::TearDown();
        EXPECT_EQ(mixer().voiceCount(), 0u) << "the reset stops every voice";
    }
    static MixerEngine& mixer() { return MixerEngine::instance(); }
    // The clip may be null for a source that plays one-shots only.
    static AudioSource* MakeSource(const AudioClipPtr& clip, const char* name = "speaker") {
        GameObject* g = GameObject::Create(name);
        auto* s = g->AddComponent<AudioSource>();
        s->setClip(clip);
        return s;
    }
    AudioClipPtr tenth = DcClip(0.5f, 4800);  // 0.1 s at 48 kHz
};

TEST_F(AudioSourceTest, StoppingASourceStopsItsOneShots) {
    AudioSource* s = MakeSource(tenth);
    s->Play();
    s->PlayOneShot(tenth);
    s->PlayOneShot(tenth, 0.5f);
    AudioSource* other = MakeSource(tenth, "other");
    other->PlayOneShot(tenth);
    // One voice for the source's own clip and one for each of its two one-shots.
    EXPECT_EQ(s->voiceCount(), 3u);
    s->Stop();
    EXPECT_EQ(s->voiceCount(), 0u);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(other->voiceCount(), 1u) << "another source's one-shot carries on";
}

TEST_F(AudioSourceTest, OneShotsOverlapAndScaleTheirVolume) {
    AudioSource* s = MakeSource(nullptr);
    s->setVolume(0.5f);
    s->PlayOneShot(tenth);
    s->PlayOneShot(tenth, 0.5f);
    EXPECT_FALSE(s->isPlaying()) << "one-shots are not the source's clip";
    std::vector<float> out = Render(mixer(), 100);
    // The first one-shot gives clip level 0.5 * volume 0.5 = 0.25, the second is halved again to
    // 0.125, and overlapping voices add up to 0.375.
    EXPECT_NEAR(out[10], 0.5f * 0.5f + 0.5f * 0.5f * 0.5f, 1e-6f);
    // Mute is set while both voices are sounding. Only 200 of the clip's 4800 samples are rendered
    // in all, so the silence cannot come from the clips running out.
    s->setMute(true);
    EXPECT_EQ(Render(mixer(), 100)[10], 0.0f) << "mute reaches the one-shots";
}

// Every way a source can leave the scene ends its voices.
struct LeaveCase {
    const char* name;
    void (*leave)(AudioSource*);
    // World frames to run before the count. The Destroy cases are given one frame to take effect;
    // deactivating and disabling get none, so they must end the voices at once.
    int frames;
};

class SourceLeavesTest : public AudioSourceTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(SourceLeavesTest, VoicesDieWithTheSource) {
    // Five seconds is far longer than the test runs, so neither the looping voice nor the one-shot
    // can end by itself and hide a failure.
    AudioClipPtr longClip = DcClip(0.5f, 48000 * 5);
    AudioSource* s = MakeSource(longClip);
    s->setLoop(true);
    s->Play();
    s->PlayOneShot(longClip);
    ASSERT_EQ(mixer().voiceCount(), 2u);
    GetParam().leave(s);
    frames(GetParam().frames);
    EXPECT_EQ(mixer().voiceCount(), 0u) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SourceLeavesTest,
    ::testing::Values(LeaveCase{"destroy object", [](AudioSource* s) { Destroy(s->gameObject()); }, 1},
                      LeaveCase{"destroy source", [](AudioSource* s) { Destroy(s); }, 1},
                      LeaveCase{"deactivate", [](AudioSource* s) { s->gameObject()->SetActive(false); }, 0},
                      LeaveCase{"disable", [](AudioSource* s) { s->setEnabled(false); }, 0}),
    [](const auto& p) {
        // Test names may hold only letters, digits and underscores, so the spaces of the readable
        // names are replaced.
        std::string n = p.param.name;
        for (char& c : n)
            if (c == ' ') c = '_';
        return n;
    });

TEST_F(AudioSourceTest, LoopingSourceLoopsAndPlainOneEnds) {
    AudioSource* looped = MakeSource(tenth, "loop");
    looped->setLoop(true);
    looped->Play();
    AudioSource* once = MakeSource(tenth, "once");
    once->Play();
    frames(30);  // half a second of silent running
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_FALSE(once->isPlaying());
    // Clearing the flag lets the current pass play out instead of cutting it. Ten frames are about
    // 0.17 s, more than the 0.1 s the clip can still need.
    looped->setLoop(false);
    frames(10);
    EXPECT_FALSE(looped->isPlaying());
}

TEST_F(AudioSourceTest, TimeScaleDoesNotSlowSound) {
    AudioSource* s = MakeSource(tenth);
    s->Play();
    // Scaled time now stands still, so the source can end only if its voice runs on real time.
    Time::setTimeScale(0.0f);
    frames(12);  // 0.2 s of real time
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PitchHalvesTheTimeToEnd) {
    AudioSource* fast = MakeSource(tenth, "fast");
    fast->setPitch(2.0f);
    fast->Play();
    AudioSource* plain = MakeSource(tenth, "plain");
    plain->Play();
    // 0.07 s lies between the 0.05 s the fast source needs and the 0.1 s of the plain one.
    frame(0.07);
    EXPECT_FALSE(fast->isPlaying()) << "0.05 s at pitch 2";
    EXPECT_TRUE(plain->isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsAndUnPauseResumes) {
    AudioSource* s = MakeSource(tenth);
    s->Play();
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    // Half a second, five times the clip's length: if a paused voice kept counting, nothing would
    // be left to resume.
    frames(30);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying()) << "paused time did not use it up";
    frames(10);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsAndRoutesToItsGroup) {
    AudioSource* s = MakeSource(tenth);
    s->outputAudioMixerGroup = MixerGroup::BGM;
    s->Play();
    s->Play();
    EXPECT_EQ(s->voiceCount(), 1u) << "Play restarts rather than layering";
    // -40 dB is a gain of 10^(-40/20) = 0.01, so the clip's 0.5 comes out as 0.005. A second
    // layered voice would double that.
    ASSERT_TRUE(AudioMixer::instance().SetFloat("BGM", -40.0f));
    EXPECT_NEAR(Render(mixer(), 100)[10], 0.005f, 1e-6f);
}

TEST_F(AudioSourceTest, PlayOnADisabledSourceWarnsAndDoesNothing) {
    LogCapture log;
    AudioSource* s = MakeSource(tenth);
    s->setEnabled(false);
    s->Play();
    s->PlayOneShot(tenth);
    EXPECT_EQ(mixer().voiceCount(), 0u);
    // One warning from Play and one from PlayOneShot.
    EXPECT_EQ(log.count(LogLevel::Warning), 2);
}

TEST_F(AudioSourceTest, SceneFileSourcePlaysOnAwakeWithANamedClip) {
    const std::string scene = R"({"objects": [{"id": 1, "name": "bgm", "components": [
        {"type": "AudioSource", "clip": "clip:click", "loop": true, "playOnAwake": true,
         "volume": 0.8, "outputAudioMixerGroup": "BGM"}]}]})";
    auto objects = ReadObjectFile(scene, "test.scene.json");
    ASSERT_EQ(objects.size(), 1u);
    // Reading the file only hands back the objects, so the test puts this one into the active
    // scene itself before it expects playback.
    GameObject* g = World::instance().addRoot(World::instance().activeScene(), std::move(objects[0]));
    auto* s = g->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->clip(), nullptr);
    EXPECT_EQ(s->clip()->name(), "click");
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->volume(), 0.8f);
    EXPECT_EQ(s->outputAudioMixerGroup, MixerGroup::BGM);
}

struct BadField {
    // One JSON member without braces, placed after the type in an otherwise plain AudioSource.
    const char* json;
    const char* says;
};

class AudioSourceFieldTest : public AudioSourceTest, public ::testing::WithParamInterface<BadField> {};

TEST_P(AudioSourceFieldTest, BadFieldsNameTheProblem) {
    // The spliced member is the only part that changes between cases, so a refusal can be put down
    // to it.
    std::string scene =
        std::string(R"({"objects": [{"id": 1, "name": "s", "components": [{"type": "AudioSource", )") +
        GetParam().json + "}]}]}";
    try {
        ReadObjectFile(scene, "bad.scene.json");
        FAIL() << "accepted " << GetParam().json;
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().says), std::string::npos) << e.what();
    }
}

// The clip cases cover a name with no asset behind it, a reference without the clip: prefix, and a
// path that tries to climb with two dots. The last case is a mixer group that does not exist.
INSTANTIATE_TEST_SUITE_P(Fields, AudioSourceFieldTest,
                         ::testing::Values(BadField{R"("clip": "clip:no_such_sound")", "no_such_sound"},
                                           BadField{R"("clip": "shot")", "clip"},
                                           BadField{R"("clip": "clip:../secret")", ".."},
                                           BadField{R"("outputAudioMixerGroup": "Voice")", "Voice"}));

}  // namespace
}  // namespace engine::test
