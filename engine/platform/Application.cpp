/*
 * Takes an app from its command line to its exit code. main() parses the arguments and answers
 * --help, run() turns exceptions into exit codes, and RunOrThrow() does the work: it sets up
 * backend, random seed, data folder, input and hooks, loads the first scene, loops over frames,
 * then writes the dump. Guards on its stack undo the setup on a normal return and on an exception
 * alike. Flags, the window factory, the screenshot taker and run hooks are process-wide and must
 * be registered before the run, which reads them as it starts.
 */
#include "engine/platform/Application.h"
#include "engine/core/JsonGuard.h"

#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/GestureSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Random.h"
#include "engine/platform/AppIdentity.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/Platform.h"
#include "engine/core/Resources.h"
#include "engine/platform/ScriptedInput.h"
#include "engine/scene/Dump.h"
#include "engine/scene/SceneManager.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

namespace engine {

namespace {

// This and the other registries are function-local statics, built on first use, so code that runs
// during static initialisation can register with them.
Application::BackendFactory& WindowFactory() {
    static Application::BackendFactory f;
    return f;
}
Application::ScreenshotTaker& Screenshots() {
    static Application::ScreenshotTaker t;
    return t;
}
std::vector<AppFlag>& AppFlags() {
    static std::vector<AppFlag> flags;
    return flags;
}
// The pointer is good only until the identity is next set; use it at once.
const char* Program() { return GetAppIdentity().name.c_str(); }
InputFeed*& CurrentFeed() {
    static InputFeed* feed = nullptr;
    return feed;
}
// The feed is the run's InputSystem, which lives on the run's stack.
class FeedGuard {
public:
    explicit FeedGuard(InputFeed& f) { CurrentFeed() = &f; }
    // Makes inputFeed() return null again outside a run.
    ~FeedGuard() { CurrentFeed() = nullptr; }
    FeedGuard(const FeedGuard&) = delete;
    FeedGuard& operator=(const FeedGuard&) = delete;
};

AppOptions& Current() {
    static AppOptions o;
    return o;
}

// A failure that is not the content's fault: exit code 1 with this message.
struct RunFailure {
    std::string message;
};

std::string OneLine(std::string s) {
    for (char& c : s)
        if (c == '\n' || c == '\r') c = ' ';
    return s;
}

// Systems the run installed leave the World with it, whatever way the run ends.
class SystemsGuard {
public:
    ~SystemsGuard() {
        for (auto* s : systems_) World::instance().removeSystem(s);
    }
    void add(FrameSystem* s) {
        World::instance().addSystem(s);
        systems_.push_back(s);
    }

private:
    std::vector<FrameSystem*> systems_;
};

struct RunHookEntry {
    int id;
    Application::RunHook hook;
};
std::vector<RunHookEntry>& RunHooks() {
    static std::vector<RunHookEntry> hooks;
    return hooks;
}

// Stops the hooks that started, last first, whatever way the run ends.
class HooksGuard {
public:
    void start(const AppOptions& o) {
        const std::vector<RunHookEntry> hooks = RunHooks();  // a hook may add or remove hooks
        for (const auto& h : hooks) {
            if (h.hook.start) h.hook.start(o);
            // Recorded only once start has returned. If a start throws, that hook's own stop is
            // not called, but those of the hooks before it are.
            if (h.hook.stop) stops_.push_back(h.hook.stop);
            if (h.hook.frame) frames_.push_back(h.hook.frame);
        }
    }
    bool wantsFrames() const { return !frames_.empty(); }
    void frame(double logic, double render) const {
        for (const auto& f : frames_) f(logic, render);
    }
    // A stop hook must not throw: an exception leaving a destructor ends the process.
    ~HooksGuard() {
        for (auto it = stops_.rbegin(); it != stops_.rend(); ++it) (*it)();
    }

private:
    std::vector<std::function<void()>> stops_;
    std::vector<std::function<void(double, double)>> frames_;
};

class BackendGuard {
public:
    explicit BackendGuard(PlatformBackend& b) : backend_(b) {}
    // The guard is made before init() is called, so shutdown() also runs when init() fails, and a
    // backend has to cope with that.
    ~BackendGuard() { backend_.shutdown(); }
    BackendGuard(const BackendGuard&) = delete;
    BackendGuard& operator=(const BackendGuard&) = delete;

private:
    PlatformBackend& backend_;
};

void WriteDump(const std::string& file) {
    const std::string text = DumpState().dump(2) + "\n";
    const std::filesystem::path target(file);
    // Written beside the target and then renamed over it, so a failed write leaves an earlier dump
    // as it was. The inner scope closes the stream before the rename, which Windows needs.
    std::filesystem::path temp = target;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) throw RunFailure{fmt::format("--dump: cannot write {}", temp.string())};
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Without the flush, an error in writing the last buffered bytes would go unseen until the
        // stream closes, after the test below.
        out.flush();
        if (!out) {
            std::error_code ignored;
            // The error_code overload keeps a failed clean-up from throwing in place of the real
            // message.
            std::filesystem::remove(temp, ignored);
            throw RunFailure{fmt::format("--dump: cannot write {}", temp.string())};
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        throw RunFailure{
            fmt::format("--dump: cannot move {} to {}: {}", temp.string(), file, ec.message())};
    }
}

int RunOrThrow(const AppOptions& o) {
    if (!o.screenshotFile.empty() && !Screenshots())
        throw RunFailure{"--screenshot: this build has no renderer to take screenshots with"};

    std::unique_ptr<PlatformBackend> backend;
    if (o.headless) {
        backend = std::make_unique<HeadlessBackend>();
    } else if (WindowFactory()) {
        // The first call fetches the registered factory, the second runs it. A null result ends in
        // the error below.
        backend = WindowFactory()();
    }
    if (!backend) throw RunFailure{"no window backend yet; run with --headless"};

    // The script is content: read it before anything else starts, so a bad one fails fast.
    std::optional<InputScript> script;
    if (!o.inputScript.empty()) script = InputScript::Load(o.inputScript);

    if (o.seed)
        Random::InitState(*o.seed);
    else if (o.headless)
        Random::InitState(AppOptions::kDefaultHeadlessSeed);
    else
        Random::InitState(std::random_device{}());

    std::filesystem::path dataDir = o.dataDir;
    if (dataDir.empty()) {
        std::string why;
        auto pref = Platform::DefaultDataPath(&why);
        if (!pref) throw RunFailure{why};
        dataDir = *pref;
    }
    if (auto why = Platform::usePersistentDataPath(dataDir)) throw RunFailure{*why};

    BackendGuard backendGuard(*backend);
    if (!backend->init(o)) {
        std::string why = backend->error();
        throw RunFailure{why.empty() ? "the window backend failed to start" : why};
    }

    SystemsGuard systems;
    InputSystem input;
    std::optional<ScriptedInput> scripted;
    if (script) {
        scripted.emplace(std::move(*script), input);
        systems.add(&*scripted);  // before the InputSystem, so its events count the same frame
    }
    systems.add(&input);
    FeedGuard feedGuard(input);
    GestureSystem gestures;  // after the InputSystem: it reads the touches of the frame
    systems.add(&gestures);
    // Declared after the other guards, so its destructor runs first: stop hooks are called while
    // the input objects still exist and the backend is not yet shut down. Start hooks run before
    // the first scene loads.
    HooksGuard hooks;
    hooks.start(o);
    SceneManager::install();

    SceneManager::instance().LoadSceneNow(o.scene.empty() ? Application::StartScene() : o.scene);

    World& world = World::instance();
    const auto limit = o.frameLimit();
    // Frames count from 0, so the last one is the limit less 1: 599 for the headless default of
    // 600. Asking for frame 600 there fails after the loop.
    const int64_t shotFrame = o.screenshotFrame.value_or(limit ? *limit - 1 : -1);
    bool shotTaken = false;
    int64_t frame = 0;
    using Clock = std::chrono::steady_clock;
    for (; (!limit || frame < *limit) && !world.quitting(); ++frame) {
        const Clock::time_point start = Clock::now();
        // Leaving here skips ++frame, so `frame` counts only completed frames. When the game quits
        // during RunFrame, that frame is still finished and counted.
        if (!backend->pollEvents(input)) break;
        world.RunFrame(backend->beginFrame());
        const Clock::time_point ran = Clock::now();
        if (!o.screenshotFile.empty() && frame == shotFrame) {
            if (auto why = Screenshots()(o.screenshotFile))
                throw RunFailure{"--screenshot: " + *why};
            shotTaken = true;
        }
        // Time spent on a screenshot falls between `ran` and `swap`, so neither figure given to
        // the hooks includes it.
        const Clock::time_point swap = Clock::now();
        backend->endFrame();
        if (hooks.wantsFrames()) {
            // Rendering happens inside RunFrame, so its time is moved from logic to render, and
            // endFrame() is added to render. With 10 ms from start to ran, 4 ms of it rendering,
            // and 2 ms in endFrame(), the hooks get 0.006 and 0.006 seconds.
            const double render =
                world.lastRenderSeconds() + std::chrono::duration<double>(Clock::now() - swap).count();
            hooks.frame(std::chrono::duration<double>(ran - start).count() - world.lastRenderSeconds(), render);
        }
    }

    world.quit();  // does nothing when the game already quit
    // Comes before the screenshot check, so a run that never reached its screenshot frame still
    // leaves its dump.
    if (!o.dumpFile.empty()) WriteDump(o.dumpFile);
    if (!o.screenshotFile.empty() && !shotTaken)
        throw RunFailure{fmt::format("--screenshot: frame {} was never reached (ran {} frames)",
                                     shotFrame, frame)};
    Log::MessageF("ran {} frames", frame);
    return 0;
}

}  // namespace

void Application::setWindowBackendFactory(BackendFactory factory) {
    WindowFactory() = std::move(factory);
}
void Application::setScreenshotTaker(ScreenshotTaker taker) { Screenshots() = std::move(taker); }
const AppOptions& Application::options() { return Current(); }
InputFeed* Application::inputFeed() { return CurrentFeed(); }
void Application::addFlag(AppFlag flag) {
    if (auto why = AppFlagProblem(flag, AppFlags())) throw std::invalid_argument(*why);
    AppFlags().push_back(std::move(flag));
}

// Ids start at 1 and are not reused, so a stale id can't remove a later hook.
int Application::addRunHook(RunHook hook) {
    static int next = 1;
    RunHooks().push_back({next, std::move(hook)});
    return next++;
}
void Application::removeRunHook(int id) {
    std::erase_if(RunHooks(), [&](const RunHookEntry& e) { return e.id == id; });
}

// Each defect found here is a ContentError, which run() turns into exit code 3. RunOrThrow() calls
// this only when --scene is absent, so a run that names its scene doesn't need the startScene
// entry.
std::string Application::StartScene() {
    const std::string file = "config/app.json";
    nlohmann::json config = ParseJsonGuarded(Resources::ReadText("config/app", ".json"), file);
    if (!config.is_object()) throw ContentError(file, "", "must be a JSON object");
    auto it = config.find("startScene");
    if (it == config.end()) throw ContentError(file, "startScene", "missing");
    if (!it->is_string()) throw ContentError(file, "startScene", "must be a string");
    std::string name = it->get<std::string>();
    if (auto why = Resources::ValidateName(name)) throw ContentError(file, "startScene", *why);
    return name;
}

// The guards have already unwound when a handler runs, so hooks are stopped and the backend is
// shut down before the message is printed. ContentError is caught ahead of std::exception to give
// 3 rather than 1; RunFailure is a plain struct and needs its own handler.
int Application::run(const AppOptions& options) {
    Current() = options;
    try {
        return RunOrThrow(options);
    } catch (const ContentError& e) {
        std::fprintf(stderr, "%s\n", OneLine(e.what()).c_str());
        return 3;
    } catch (const RunFailure& f) {
        std::fprintf(stderr, "%s: %s\n", Program(), OneLine(f.message).c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", Program(), OneLine(e.what()).c_str());
        return 1;
    } catch (...) {
        std::fprintf(stderr, "%s: unknown failure\n", Program());
        return 1;
    }
}

int Application::main(int argc, const char* const* argv) {
    ParsedArgs args = ParseArgs(argc, argv, AppFlags());
    // Errors are tested before --help, so --help with an unknown flag still returns 2 and prints
    // the usage to stderr. Plain --help prints it to stdout and starts nothing.
    if (!args.ok()) {
        std::fprintf(stderr, "%s: %s\n%s", Program(), OneLine(args.error).c_str(),
                     UsageText(Program(), AppFlags()).c_str());
        return 2;
    }
    if (args.options.help) {
        std::fputs(UsageText(Program(), AppFlags()).c_str(), stdout);
        return 0;
    }
    return run(args.options);
}

}  // namespace engine
