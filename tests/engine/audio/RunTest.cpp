// Audio in a headless run of the app: no device is opened, even where one could be (the tests'
// dummy driver), and the scene's music still plays on (silently) for the whole run.

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/core/Resources.h"
#include "engine/scene/Registration.h"
#include "support/WorldTest.h"

#include <filesystem>
#include <optional>
#include <string>

namespace engine::test {
namespace {

class AudioRunTest : public WorldTest {};

TEST_F(AudioRunTest, AHeadlessRunOpensNoDeviceAndItsMusicPlaysOn) {
    const auto previousRoot = Resources::root();
    Resources::setRoot(AUDIO_TEST_ASSETS);
    AudioClip::ClearCache();
    RegisterEngineTypes();
    InstallAudio();
    InstallAudio();  // a second call adds nothing
    std::optional<bool> playing, device;
    const int probe = Application::addRunHook({{}, [&] {
                                                   auto* bgm = GameObject::Find("BGM");
                                                   auto* source =
                                                       bgm ? bgm->GetComponent<AudioSource>() : nullptr;
                                                   playing = source && source->isPlaying();
                                                   device = AudioSystem::instance().hasDevice();
                                               }});
    const auto dir = std::filesystem::temp_directory_path() / "sniper-audio-run";
    const std::string dataDir = (dir / "data").string();
    const char* argv[] = {"sniper",   "--headless", "--scene",    "Music",
                          "--frames", "120",        "--data-dir", dataDir.c_str()};
    const int code = Application::main(8, argv);
    Application::removeRunHook(probe);
    Resources::setRoot(previousRoot);
    AudioClip::ClearCache();
    std::filesystem::remove_all(dir);
    ASSERT_EQ(code, 0);
    ASSERT_TRUE(playing && device);
    EXPECT_TRUE(*playing) << "a looping clip outlives two seconds of a short click";
    EXPECT_FALSE(*device);
}

}  // namespace
}  // namespace engine::test
