// Sounds obey the effects option (checked through the mixer's voices), the gauge sound stops on
// time, one-shots overlap, and a state behaviour plays its clip when its state is entered.

#include "PresentationFixture.h"

#include "engine/anim/Animator.h"
#include "engine/anim/RuntimeAnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ContentError.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneFile.h"
#include "game/data/TovelFunc.h"
#include "game/presentation/GameSound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <cmath>
#include <vector>

namespace {

using namespace engine;
using presentationtest::PresentationTest;

class SoundTest : public PresentationTest {
protected:
    // Adds a child named after its clip and gives it a source. A clip that is not found fails the
    // test with the loader's message, but the source is still returned, so the caller must not
    // assume it has a clip.
    AudioSource* Source(GameObject* parent, const char* clip) {
        GameObject* g = Child(parent, clip);
        auto* s = g->AddComponent<AudioSource>();
        std::string error;
        s->setClip(AudioClip::Find(clip, error));
        EXPECT_TRUE(s->clip()) << error;
        return s;
    }
    // Wires five of the sources and leaves the rest unset, which the last-shot call in the first
    // test relies on. The sources are in place before the first frame runs.
    GameSound* MakeSound() {
        GameObject* g = GameObject::Create("Sound");
        auto* sound = g->AddComponent<GameSound>();
        sound->bodyHit = Source(g, "body_hit");
        sound->feverStart = Source(g, "fever_start");
        sound->feverEffect = Source(g, "fever_loop");
        sound->gaugeFill = Source(g, "gauge_fill_long");
        sound->explosionNodelay = Source(g, "explosion_nodelay");
        frame();
        return sound;
    }
};

TEST_F(SoundTest, WithTheEffectsOptionOffNothingStartsButAStopStillStops) {
    GameSound* sound = MakeSound();
    ASSERT_EQ(GameSound::Instance.get(), sound);
    sound->PlaySoundFeverStart();
    // The start sound is a single voice, while the effect source loops until it is told to stop.
    EXPECT_EQ(sound->feverStart->voiceCount(), 1u);
    EXPECT_TRUE(sound->feverEffect->isPlaying());
    EXPECT_TRUE(sound->feverEffect->loop());

    LocalFile::Instance()->GameOptionData.isSoundEffect = false;
    // The fever sounds started above are still counted here, so the check is for an unchanged
    // number and not for zero. No frame runs between the two counts.
    const size_t before = Voices();
    sound->PlaySoundBodyHit();
    sound->PlaySoundExplosionNodelay();
    sound->PlaySoundFeverStart();
    sound->PlaySoundGaugeFill(1.0f);
    EXPECT_EQ(Voices(), before) << "no voice was added";
    // The option is still off at this point: it holds back starts, not stops.
    sound->StopSoundFeverEffect();
    EXPECT_FALSE(sound->feverEffect->isPlaying()) << "the loop started before is stopped";
    sound->PlaySoundLastShot();  // a missing source is nothing
}

// The weapons' sounds are effects: the sound switch (the mixer's effects level) silences them.
TEST_F(SoundTest, EveryWeaponSoundPlaysOnTheEffectsGroup) {
    // Renders the next 1024 frames, two floats to a frame, and returns the largest absolute
    // sample.
    auto peak = [] {
        std::vector<float> out(2 * 1024);
        MixerEngine::instance().render(out.data(), 1024);
        float p = 0;
        for (float v : out) p = std::max(p, std::abs(v));
        return p;
    };
    std::vector<std::string> names;
    for (const auto& e :
         std::filesystem::directory_iterator(std::filesystem::path(SNIPER_ASSETS_DIR) / "prefabs/weapons")) {
        const std::string file = e.path().filename().string();
        // The test for position 0 keeps names that begin with the prefix, and the cut at the first
        // dot drops every extension: "sound_x.a.b" gives "sound_x".
        if (file.rfind("sound_", 0) == 0) names.push_back(file.substr(0, file.find('.')));
    }
    // Without this floor an empty folder would pass, because the loop below would check nothing.
    ASSERT_GE(names.size(), 5u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        GameObject* g = Instantiate(Prefabs::Get("weapons/" + name));
        for (AudioSource* s : g->GetComponentsInChildren<AudioSource>(true))
            EXPECT_EQ(s->outputAudioMixerGroup, MixerGroup::SFX) << s->gameObject()->name();
        auto* fire = g->GetComponent<WeaponSound>()->soundFire.get();
        ASSERT_TRUE(fire);
        // The level is zero before the shot starts and is raised while the same voice plays.
        // Silence followed by sound shows that the level acts on a running voice, not just at the
        // moment of Play.
        TovelFunc::SetSFXValue(0);
        fire->Play();
        EXPECT_EQ(peak(), 0.0f);
        TovelFunc::SetSFXValue(1);
        EXPECT_GT(peak(), 0.01f);
        // A voice left running would be heard in the next weapon's silence check, which expects
        // exactly zero.
        fire->Stop();
        // The frame lets the destruction take effect before the next weapon is created.
        Destroy(g);
        frame();
    }
}

TEST_F(SoundTest, TwoOneShotsOverlapAndTheGaugeStopsOnItsTime) {
    GameSound* sound = MakeSound();
    sound->PlaySoundExplosionNodelay();
    frame();
    // One frame later the first explosion is still sounding, so the second has to add a voice and
    // not restart the first.
    sound->PlaySoundExplosionNodelay();
    EXPECT_EQ(sound->explosionNodelay->voiceCount(), 2u);

    sound->PlaySoundGaugeFill(0.5f);
    // The clip must outlast the 0.5 s asked for, or silence at the end could just mean that it ran
    // out.
    ASSERT_GT(sound->gaugeFill->clip()->length(), 1.0f);
    // At 60 frames a second 0.5 s is 30 frames: 29 falls just short of the stop and the two more
    // below pass it.
    frames(29);
    EXPECT_GT(sound->gaugeFill->voiceCount(), 0u);
    frames(2);
    EXPECT_EQ(sound->gaugeFill->voiceCount(), 0u) << "stopped 0.5 s after it started";
}

TEST_F(SoundTest, AStateBehaviourPlaysItsClipWhenTheStateIsEnteredAndAnUnknownOneIsNamed) {
    // Idle carries no behaviour and Reload carries one, so any sound can be traced to entering
    // Reload.
    const std::string file = R"({
      "layers": [ { "name": "Base Layer", "default": "Idle", "states": [
        { "name": "Idle", "clip": "Idle" },
        { "name": "Reload", "clip": "Reload",
          "behaviours": [ { "type": "PlaySoundScript", "soundClip": "weapon_halvern_reload" } ] } ] } ] })";
    std::string error;
    auto controller = RuntimeAnimatorController::Parse(file, "test", "test.controller.json");
    ASSERT_TRUE(controller);
    GameObject* g = GameObject::Create("Soldier");
    auto* source = g->AddComponent<AudioSource>();
    auto* anim = g->AddComponent<Animator>();
    anim->setController(controller);
    frames(3);
    EXPECT_FALSE(source->isPlaying()) << "the default state has no behaviour";
    // The fade takes 0.1 s, about six frames, yet the sound is expected after one: the state
    // counts as entered when the fade begins, not when it ends.
    anim->CrossFade("Reload", 0.1f);
    frame();
    EXPECT_TRUE(source->isPlaying());
    ASSERT_TRUE(source->clip());
    EXPECT_EQ(source->clip()->name(), "weapon_halvern_reload");
    // A behaviour that played on each update would start the source again within the next five
    // frames.
    source->Stop();
    frames(5);
    EXPECT_FALSE(source->isPlaying()) << "entered once, played once";

    std::string bad = file;
    // 15 is the length of "PlaySoundScript", so the replacement swaps the type name and leaves the
    // JSON around it valid.
    bad.replace(bad.find("PlaySoundScript"), 15, "NoSuchBehaviour");
    try {
        (void)RuntimeAnimatorController::Parse(bad, "bad", "bad.controller.json");
        ADD_FAILURE() << "an unknown behaviour must be refused";
    } catch (const ContentError& e) {
        // The message must give both the unknown type and its place in the list, so that an author
        // can find the entry.
        EXPECT_NE(std::string(e.what()).find("NoSuchBehaviour"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("behaviours[0]"), std::string::npos) << e.what();
    }
}

// This test needs no world, so it uses no fixture and has to set the resource root itself before
// looking up a clip.
TEST(ShippedGameSounds, EveryRecipeRendersAudibleAndTheMusicLoopsForHalfAMinute) {
    Resources::setRoot(SNIPER_ASSETS_DIR);
    for (const char* name : {"body_hit",
                             "male_screams",
                             "explosion_nodelay",
                             "box_hit",
                             "box_destroy",
                             "head_shot",
                             "last_shot",
                             "progress_bar",
                             "stage_start",
                             "stage_start_bonus",
                             "stage_success",
                             "stage_failed",
                             "play_button",
                             "button_success",
                             "button_failed",
                             "popup_open",
                             "reward",
                             "buy_failed",
                             "coin_effect",
                             "gauge_fill_long",
                             "gauge_complete",
                             "spin",
                             "roulette_spin",
                             "roulette_hit",
                             "fever_start",
                             "fever_loop",
                             "weapon_halvern_fire",
                             "weapon_brakkon_fire",
                             "weapon_thundrel_fire",
                             "weapon_whirlan_fire",
                             "weapon_vessaro_bolt",
                             "weapon_raskel_reload",
                             "weapon_corvane_aimin",
                             "weapon_nimbet_zoomin",
                             "weapon_ombrel_zoomout"}) {
        SCOPED_TRACE(name);
        std::string error;
        AudioClipPtr clip = AudioClip::Find(name, error);
        ASSERT_TRUE(clip) << error;
        // The samples are loaded before data() is read; a clip that was merely found is not
        // enough.
        ASSERT_TRUE(clip->LoadAudioData());
        float peak = 0;
        for (float v : clip->data()) peak = std::max(peak, std::abs(v));
        // The peak must be loud enough to hear and stay within full scale, since samples beyond
        // 1.0 would clip.
        EXPECT_GT(peak, 0.05f);
        EXPECT_LE(peak, 1.0f);
        EXPECT_LT(clip->length(), 5.0f);
    }
    std::string error;
    AudioClipPtr music = AudioClip::Find("music_stage", error);
    ASSERT_TRUE(music) << error;
    EXPECT_GE(music->length(), 30.0f);
    ASSERT_TRUE(music->LoadAudioData());
    // Not one phrase repeated: the second half differs from the first.
    const auto& d = music->data();
    const size_t half = d.size() / 2;
    double diff = 0;
    // Compares each sample with the one half a track later and takes the mean. A phrase played
    // twice would give 0; with ten samples, 0 to 4 are set against 5 to 9.
    for (size_t i = 0; i < half; ++i) diff += std::abs(d[i] - d[i + half]);
    EXPECT_GT(diff / static_cast<double>(half), 0.01);
}

}  // namespace

namespace {

using namespace engine;
using presentationtest::PresentationTest;

using ContentNamesTest = PresentationTest;

// A stage file naming a sound or an effect template that cannot be built is refused at load, and
// the message names what is missing and where.
TEST_F(ContentNamesTest, AMissingSoundOrEffectTemplateIsRefusedByName) {
    // The missing name serves twice: as the trace label and as the text the error message has to
    // contain.
    struct Case {
        const char* component;
        const char* missing;
    };
    for (const Case c :
         {Case{R"({"type": "AudioSource", "clip": "clip:no_such_sound"})", "no_such_sound"},
          Case{R"({"type": "ParticlePooler", "pooledObject": "prefab:fx/no_such_effect"})", "no_such_effect"},
          Case{R"({"type": "DirectManager", "projectilePrefab": "prefab:fx/no_bullet"})", "no_bullet"}}) {
        SCOPED_TRACE(c.missing);
        // The smallest stage that can hold the component: one object, whose name is what the
        // message must give as the place.
        const std::string file =
            std::string(R"({"objects": [{"id": 1, "name": "Presentation", "components": [)") + c.component +
            "]}]}";
        // Only ContentError is caught, so a failure of another type fails the test as well.
        try {
            (void)ReadObjectFile(file, "stage.scene.json");
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.missing), std::string::npos) << what;
            EXPECT_NE(what.find("Presentation"), std::string::npos) << what;
        }
    }
}

}  // namespace
