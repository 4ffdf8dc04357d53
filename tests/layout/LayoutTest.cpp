// The include rule holds on the source tree, and each kind of breach is caught.

#include "LayoutRules.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace {

// One line per breach in the form "file:line: include: why", so that a failed expectation lists
// what Check returned and not just that something was found. An empty vector gives an empty
// string.
std::string Describe(const std::vector<layout::Violation>& found) {
    std::string s;
    for (const layout::Violation& v : found)
        s += v.file + ":" + std::to_string(v.line) + ": " + v.include + ": " + v.why + "\n";
    return s;
}

TEST(Layout, TheSourceTreeKeepsTheIncludeRule) {
    // Runs on the real sources, so an include added under engine or game can change this result;
    // the next test sees nothing but files it writes itself.
    const std::vector<layout::Violation> found = layout::Check(SNIPER_SOURCE_DIR);
    EXPECT_TRUE(found.empty()) << Describe(found);
}

TEST(Layout, EachBreachIsNamedWithItsFileAndInclude) {
    struct Case {
        const char* file;
        const char* include;  // written as it stands after #include
        bool allowed;
    };
    // The verdict can hang on the single file and not just on its module: GameManager.h is refused
    // in game/world/Actor.cpp but allowed in game/world/StageLinks.cpp, and SDL_ttf.h is refused
    // in FontLibrary.h but allowed in FontLibrary.cpp. Direction counts too: anim may include
    // physics, physics may not include anim.
    const Case cases[] = {
        {"game/data/Stage.cpp", "\"game/world/HPBox.h\"", false},
        {"game/world/Actor.cpp", "\"game/stage/GameManager.h\"", false},
        {"game/world/Enemy.h", "\"game/presentation/GameUI.h\"", false},
        {"game/common/Singleton.h", "\"game/data/LocalFile.h\"", false},
        {"game/world/StageLinks.cpp", "\"game/stage/GameManager.h\"", true},
        {"game/world/StageLinks.cpp", "\"game/controls/GameController.h\"", true},
        {"game/presentation/GameUI.cpp", "\"game/stage/GameManager.h\"", true},
        {"game/stage/GameManager.cpp", "\"game/world/Enemy.h\"", true},
        {"game/stage/GameManager.cpp", "\"engine/render/gl/SceneRenderer.h\"", false},
        {"game/world/Drone.cpp", "<SDL.h>", false},
        {"game/GameTypes.cpp", "\"game/screens/SceneSyncer.h\"", true},
        {"engine/core/World.h", "\"game/stage/GameManager.h\"", false},
        {"engine/physics/Rigidbody.cpp", "\"engine/anim/Animator.h\"", false},
        {"engine/anim/Animator.cpp", "\"engine/physics/Rigidbody.h\"", true},
        {"engine/render/Camera.cpp", "<SDL.h>", false},
        {"engine/render/Camera.cpp", "\"engine/render/gl/GlApi.h\"", false},
        {"engine/render/Camera.cpp", "\"engine/ui/DrawList.h\"", true},
        {"engine/render/Camera.cpp", "\"engine/ui/Text.h\"", false},
        {"engine/render/gl/SdlWindowBackend.cpp", "<SDL.h>", true},
        {"engine/ui/FontLibrary.h", "<SDL_ttf.h>", false},
        {"engine/ui/FontLibrary.cpp", "<SDL_ttf.h>", true},
        {"engine/shiny/Thing.cpp", "\"engine/core/World.h\"", false},
    };
    // The process id keeps test runs going on at the same time out of each other's directory.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("layout-" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " includes " + c.include);
        // Emptying the root leaves one source file per case, so a breach from the case before
        // cannot add to the count. On the first pass there may be nothing to remove, which is not
        // an error.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories((root / c.file).parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Check reads it. The include stands on the third line, which is the line number expected
        // below.
        std::ofstream(root / c.file) << "#pragma once\n// a fixture\n#include " << c.include << "\n";
        const std::vector<layout::Violation> found = layout::Check(root);
        if (c.allowed) {
            EXPECT_TRUE(found.empty()) << Describe(found);
            continue;
        }
        // An ASSERT, because the lines below read found[0].
        ASSERT_EQ(found.size(), 1u) << Describe(found);
        EXPECT_EQ(found[0].file, c.file);
        EXPECT_EQ(found[0].line, 3);
        const std::string written = c.include;
        // Drops the first and last character, quotes or brackets alike: "<SDL.h>" has 7
        // characters, and substr(1, 5) leaves "SDL.h".
        EXPECT_EQ(found[0].include, written.substr(1, written.size() - 2));
        EXPECT_FALSE(found[0].why.empty());
    }
    std::filesystem::remove_all(root);
}

}  // namespace
