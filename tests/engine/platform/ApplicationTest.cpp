/*
 * Runs the whole application inside the test process and judges it by its exit code, its output,
 * the JSON state dump and the world it leaves behind. The fixture points Resources at the test
 * assets, registers InputProbe for reflection and makes a temporary folder. Its run() passes
 * arguments to Application::main and keeps stderr in errors, which the next run overwrites. The
 * world, the random numbers and the app's flags and hooks outlive a single run, so tests that run
 * the app more than once have to mind what is left over.
 */
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/platform/AppIdentity.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "engine/core/Resources.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Registration.h"
#include "support/WorldTest.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine::test {
namespace {

// Counts frames and touches the way game code sees them; quits the game when told to.
class InputProbe : public Behaviour {
public:
    int updates = 0;
    int touchesBegan = 0;
    int quitAfter = 0;  // 0: never
    void Update() override {
        ++updates;
        // The comparison adds 1 or 0, so a touch counts in the frame where it begins and not while
        // it is held.
        for (const auto& t : Input::touches()) touchesBegan += t.phase == TouchPhase::Began;
        // Equality asks for the quit once, at the update with that number, and not again on later
        // ones.
        if (quitAfter > 0 && updates == quitAfter) World::instance().quit();
    }
};

class ApplicationTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        SetAppIdentity({"probes", "probe", ""});
        // Saved before the root is changed, because TearDown puts it back for the tests that
        // follow.
        previousRoot_ = Resources::root();
        Resources::setRoot(PLATFORM_TEST_ASSETS);
        RegisterEngineTypes();
        // The names given here are the keys under which the fields are found in the dump.
        Reflect<InputProbe, Behaviour>("InputProbe")
            .field("updates", &InputProbe::updates)
            .field("touchesBegan", &InputProbe::touchesBegan)
            .field("quitAfter", &InputProbe::quitAfter);
        // The test's name in the path keeps the folders of different tests apart. Clearing the
        // folder first removes what an interrupted run may have left.
        dir_ = std::filesystem::temp_directory_path() /
               ("sniper-app-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        Resources::setRoot(previousRoot_);
        Input::reset();
        // With an error code a failed delete does not throw, so the base TearDown is still
        // reached.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        WorldTest::TearDown();
    }

    // Runs the app with these arguments; stderr is kept in `errors`.
    int run(std::vector<std::string> args) {
        // The program name goes in before the pointers are taken, since changing args afterwards
        // could leave them dangling.
        args.insert(args.begin(), "probe");
        std::vector<const char*> argv;
        for (const auto& a : args) argv.push_back(a.c_str());
        ::testing::internal::CaptureStderr();
        int code = Application::main(static_cast<int>(argv.size()), argv.data());
        errors = ::testing::internal::GetCapturedStderr();
        return code;
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    std::string write(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is handed out.
        std::ofstream(dir_ / name) << text;
        return path(name);
    }
    nlohmann::json readDump(const std::string& name) const {
        std::ifstream in(dir_ / name);
        // A missing or malformed file makes the parser throw, which fails the calling test.
        return nlohmann::json::parse(in);
    }
    // The result points into dump, so dump has to outlive it. It is the first component of the
    // named object, or nullptr when no object has that name.
    static const nlohmann::json* component(const nlohmann::json& dump,
                                           const std::string& objectName) {
        for (const auto& o : dump["objects"])
            if (o["name"] == objectName) return &o["components"][0];
        return nullptr;
    }

    std::string errors;
    std::filesystem::path dir_;
    std::filesystem::path previousRoot_;
};

TEST_F(ApplicationTest, AHeadlessRunPlaysTheScriptForItsFramesAndDumpsTheState) {
    std::string script =
        write("in.json", R"({"events": [{"frame": 2, "type": "tap", "x": 10, "y": 10}]})");
    int code = run({"--headless", "--scene", "Tiny", "--frames", "5", "--data-dir", path("data"),
                    "--input", script, "--dump", path("state.json")});
    ASSERT_EQ(code, 0) << errors;
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "data"));
    EXPECT_EQ(Platform::persistentDataPath(), std::filesystem::absolute(dir_ / "data"));
    // No temporary file of this name may remain beside the finished dump.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "state.json.tmp"));
    nlohmann::json dump = readDump("state.json");
    EXPECT_EQ(dump["frame"], 5);
    const nlohmann::json* probe = component(dump, "Probe");
    ASSERT_NE(probe, nullptr) << dump.dump();
    EXPECT_EQ((*probe)["updates"], 5);
    // The tap on frame 2 has to begin once, however many of the five updates see the touch.
    EXPECT_EQ((*probe)["touchesBegan"], 1);
    EXPECT_TRUE(World::instance().quitting()) << "the run ends with World::quit()";
}

TEST_F(ApplicationTest, WithoutASceneTheStartSceneOfTheConfigurationIsLoaded) {
    ASSERT_EQ(run({"--headless", "--frames", "1", "--data-dir", path("data")}), 0) << errors;
    // The loaded scene is still in the world after main returns, which lets the test look for its
    // object.
    EXPECT_NE(GameObject::Find("Probe"), nullptr);
}

TEST_F(ApplicationTest, TheRunStopsWhenTheGameQuits) {
    ASSERT_EQ(run({"--headless", "--scene", "Quits", "--frames", "100", "--data-dir", path("data"),
                   "--dump", path("state.json")}),
              0)
        << errors;
    nlohmann::json dump = readDump("state.json");
    EXPECT_EQ(dump["frame"], 3);
}

TEST_F(ApplicationTest, TheSeedSeedsTheGamesRandomNumbers) {
    ASSERT_EQ(run({"--headless", "--scene", "Tiny", "--frames", "0", "--seed", "7", "--data-dir",
                   path("data")}),
              0)
        << errors;
    // With 0 frames no Update can draw a number before this one. Seeding with 7 again must then
    // give exactly the same first value.
    const float first = Random::value();
    Random::InitState(7);
    EXPECT_EQ(Random::value(), first);
}

struct FailingRun {
    bool headless;
    std::vector<std::string> args;  // after the frames and data folder
    // In the table below, 1 stands for something the run cannot do, such as writing the dump, 2
    // for a refused command line, and 3 for a scene or input script that cannot be loaded.
    int code;
    std::string fragment;  // of stderr
};

TEST_F(ApplicationTest, FailuresExitWithTheirCodeAndAOneLineReason) {
    write("bad.json", R"({"events": [{"frame": 1, "type": "tap", "x": 1}]})");
    const std::vector<FailingRun> cases = {
        {true, {"--scene", "Nowhere"}, 3, "Nowhere"},
        {true,
         {"--scene", "Tiny", "--input", path("bad.json")},
         3,
         "bad.json: events[0]: missing field 'y'"},
        {true, {"--scene", "Tiny", "--input", path("none.json")}, 3, "none.json"},
        {false, {"--scene", "Tiny"}, 1, "probe: no window backend yet; run with --headless"},
        {true,
         {"--scene", "Tiny", "--screenshot", path("a.png")},
         1,
         "--screenshot: this build has no renderer"},
        {true,
         {"--scene", "Tiny", "--dump", path("no/such/dir/state.json")},
         1,
         "--dump: cannot write"},
        {true, {"--dt", "x"}, 2, "probe: --dt: \"x\" is not a number\nusage: probe"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--frames", "2", "--data-dir", path("data")};
        // A row must not list --headless itself, because the parser refuses that flag when it is
        // given twice.
        if (c.headless) args.insert(args.begin(), "--headless");
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(::testing::PrintToString(args));
        // The rows share one World, so what an earlier run loaded, and its request to quit, must
        // not carry over into the next.
        World::instance().reset();
        EXPECT_EQ(run(args), c.code);
        EXPECT_NE(errors.find(c.fragment), std::string::npos) << errors;
        // A refused command line prints the usage after its reason, so code 2 may take more than
        // one line.
        if (c.code != 2) {
            EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << "one line: " << errors;
        }
    }
}

TEST_F(ApplicationTest, ADataFolderThatCannotBeMadeIsAFailure) {
    write("afile", "x");
    // Since afile is a plain file, no folder can be created below it.
    EXPECT_EQ(run({"--headless", "--scene", "Tiny", "--data-dir", path("afile") + "/data"}), 1);
    EXPECT_NE(errors.find("cannot create the data folder"), std::string::npos) << errors;
}

TEST_F(ApplicationTest, HelpPrintsTheUsageAndSucceeds) {
    ::testing::internal::CaptureStdout();
    // This calls main directly because the usage goes to stdout, while run() captures stderr.
    const char* argv[] = {"probe", "--help"};
    EXPECT_EQ(Application::main(2, argv), 0);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("usage: probe"), std::string::npos);
}

TEST_F(ApplicationTest, TheAppsOwnFlagsJoinTheCommandLineAndItsUsage) {
    // An added flag stays registered for the process, and adding it again throws. The static makes
    // sure it is added once, even if the test is repeated in the same process.
    static const bool added = [] {
        Application::addFlag({"--probe-level", "N", "how hard to probe",
                              [](const std::string& v) -> std::optional<std::string> {
                                  if (v == "1" || v == "2") return std::nullopt;
                                  return "must be 1 or 2";
                              }});
        return true;
    }();
    ASSERT_TRUE(added);
    EXPECT_THROW(Application::addFlag({"--probe-level", "", "again", {}}), std::invalid_argument);
    EXPECT_THROW(Application::addFlag({"--frames", "", "the engine's", {}}), std::invalid_argument);

    ::testing::internal::CaptureStdout();
    const char* help[] = {"probe", "--help"};
    EXPECT_EQ(Application::main(2, help), 0);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("  --probe-level N          how hard to probe\n"),
              std::string::npos);

    EXPECT_EQ(run({"--headless", "--scene", "Tiny", "--frames", "1", "--data-dir", path("data"), "--probe-level=2"}), 0)
        << errors;
    // Application::options() is read here, ahead of the next run, whose command line is refused.
    EXPECT_EQ(Application::options().value("--probe-level"), "2");
    EXPECT_EQ(run({"--headless", "--probe-level", "3"}), 2);
    EXPECT_NE(errors.find("probe: --probe-level: must be 1 or 2"), std::string::npos) << errors;
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

TEST_F(ApplicationTest, RunHooksStartBeforeTheFirstSceneAndStopLastFirstAfterTheRun) {
    std::vector<std::string> calls;
    const int a = Application::addRunHook(
        {[&](const AppOptions& o) {
             // The 88 from --safe-area shows that the hook receives the parsed options; -1 would
             // mean the area was not set.
             calls.push_back(fmt::format("a start {}", o.safeArea ? (*o.safeArea)[0] : -1.0f));
             // Probe belongs to the scene, so failing to find it shows that the hook ran before
             // the scene was loaded.
             calls.push_back(GameObject::Find("Probe") ? "scene already loaded" : "no scene yet");
         },
         [&] { calls.push_back("a stop"); }});
    const int b = Application::addRunHook({[&](const AppOptions&) { calls.push_back("b start"); },
                                           [&] { calls.push_back("b stop"); }});
    const int gone = Application::addRunHook({[&](const AppOptions&) { calls.push_back("removed"); }, {}});
    Application::removeRunHook(gone);
    const int code = run({"--headless", "--scene", "Tiny", "--frames", "2", "--data-dir", path("data"),
                          "--safe-area", "88,0,0,0"});
    // The hooks refer to the local calls. They are removed before the ASSERT, which would
    // otherwise leave the test on failure with hooks still pointing at a destroyed vector.
    Application::removeRunHook(a);
    Application::removeRunHook(b);
    ASSERT_EQ(code, 0) << errors;
    // Starts follow the order in which the hooks were added and stops run in reverse, so b ends
    // before a. The hook removed before the run leaves no entry.
    EXPECT_EQ(calls, (std::vector<std::string>{"a start 88", "no scene yet", "b start", "b stop", "a stop"}));

    calls.clear();
    ASSERT_EQ(run({"--headless", "--scene", "Tiny", "--frames", "1", "--data-dir", path("data")}), 0);
    EXPECT_TRUE(calls.empty()) << "removed hooks stay out of later runs";
}

TEST_F(ApplicationTest, AFrameHookHearsEachFrameWithItsLogicAndRenderingTimes) {
    std::vector<std::pair<double, double>> frames;
    // Start and stop are left empty, as a hook may consist of the frame part alone.
    const int id = Application::addRunHook({{}, {}, [&](double logic, double render) { frames.emplace_back(logic, render); }});
    const int code = run({"--headless", "--scene", "Tiny", "--frames", "4", "--data-dir", path("data")});
    // Removed ahead of the ASSERT for the same reason as above: the hook refers to the local
    // frames.
    Application::removeRunHook(id);
    ASSERT_EQ(code, 0) << errors;
    ASSERT_EQ(frames.size(), 4u);
    for (const auto& [logic, render] : frames) {
        EXPECT_GT(logic, 0.0);
        // A headless run may report 0 for rendering, whereas the logic time has to be above 0.
        EXPECT_GE(render, 0.0);
        EXPECT_LT(logic + render, 10.0);
    }
}

}  // namespace
}  // namespace engine::test
