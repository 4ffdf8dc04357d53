#include "LayoutRules.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>

namespace layout {

namespace {

using Set = std::set<std::string>;

// What each engine module may include of the engine: the modules its library links, directly or
// through another. A module is a folder; engine/platform/services and engine/render/gl are modules
// of their own.
const std::map<std::string, Set>& EngineModules() {
    static const std::map<std::string, Set> modules = [] {
        std::map<std::string, Set> m;
        const Set core = {"math", "core", "routine"};
        auto with = [](Set base, std::initializer_list<std::string> more) {
            base.insert(more);
            return base;
        };
        m["math"] = {"math"};
        m["core"] = core;
        m["routine"] = core;
        m["text"] = {"text"};
        m["nrbf"] = {"nrbf", "text"};
        m["tween"] = with(core, {"tween"});
        m["scene"] = with(core, {"scene"});
        m["input"] = with(m["scene"], {"input"});
        m["physics"] = with(m["scene"], {"physics"});
        m["platform"] = with(m["input"], {"platform"});
        m["platform/services"] = with(m["platform"], {"platform/services"});
        m["anim"] = with(m["physics"], {"anim"});
        m["ui"] = with(m["platform"], {"tween", "text", "ui"});
        m["audio"] = with(m["platform"], {"audio"});
        m["sdk"] = with(m["ui"], {"sdk"});
        // The graphics components that also run headless; the UI's draw list is a header of plain data.
        m["render"] = with(m["physics"], {"input", "tween", "render", "ui/DrawList.h"});
        m["render/gl"] = with(m["render"], {"platform", "platform/services", "render/gl"});
        return m;
    }();
    return modules;
}

// The game's modules in layers: a module includes its own layer and those below. The top layer's
// modules (the stage and its peers) include each other. Files at game/ itself, the autoplay
// bot and the run's recorder and report join everything.
const std::map<std::string, int>& GameLayers() {
    static const std::map<std::string, int> layers = {
        {"common", 0},  {"data", 1},     {"world", 2}, {"stage", 3}, {"controls", 3}, {"presentation", 3},
        {"screens", 3}, {"services", 3}, {"", 4},      {"bot", 4},   {"replay", 4},
    };
    return layers;
}

// The world's one door to the layer above.
const std::string kWorldDoor = "game/world/StageLinks.cpp";

// Window, GL and device headers: only these modules' .cpp files see them (and the GL library's
// own headers).
const Set kDeviceModules = {"platform", "platform/services", "render/gl", "ui", "audio"};

bool IsDeviceHeader(const std::string& inc, bool quoted) {
    if (quoted) return false;
    return inc.rfind("SDL", 0) == 0 || inc.rfind("GLES", 0) == 0 || inc.rfind("EGL", 0) == 0 ||
           inc.rfind("GL/", 0) == 0;
}

// The module of a file under engine/: "render/gl" for engine/render/gl/X.cpp.
std::string EngineModuleOf(const std::filesystem::path& rel) {
    auto it = rel.begin();
    ++it;  // "engine"
    std::string module = it->string();
    ++it;
    if (it != rel.end() && std::next(it) != rel.end()) {
        const std::string nested = module + "/" + it->string();
        if (EngineModules().count(nested)) return nested;
    }
    return module;
}

// The engine module an include names: "render/gl", "platform/services", or the first folder; a
// module allowed as a single header ("ui/DrawList.h") is matched whole.
bool EngineIncludeAllowed(const Set& allowed, const std::string& inc) {
    const std::string path = inc.substr(std::string("engine/").size());
    if (allowed.count(path)) return true;
    std::string module = path.substr(0, path.find('/'));
    const size_t second = path.find('/', module.size() + 1);
    if (second != std::string::npos) {
        const std::string nested = path.substr(0, second);
        if (EngineModules().count(nested)) module = nested;
    }
    return allowed.count(module) > 0;
}

void CheckFile(const std::filesystem::path& root, const std::filesystem::path& file,
               std::vector<Violation>& out) {
    const std::filesystem::path rel = std::filesystem::relative(file, root);
    const std::string relName = rel.generic_string();
    const std::string top = rel.begin()->string();
    const bool header = file.extension() == ".h";
    static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");

    std::ifstream in(file);
    std::string text;
    int lineNo = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        std::smatch m;
        if (!std::regex_search(text, m, includeLine)) continue;
        const bool quoted = m[1] == "\"";
        const std::string inc = m[2];
        auto fail = [&](const std::string& why) { out.push_back({relName, lineNo, inc, why}); };

        if (top == "engine") {
            const std::string module = EngineModuleOf(rel);
            const auto rule = EngineModules().find(module);
            if (rule == EngineModules().end()) {
                fail("engine/" + module + " is a folder the include rule does not know");
                return;
            }
            if (quoted && inc.rfind("game/", 0) == 0) fail("the engine knows nothing of the game");
            if (quoted && inc.rfind("app/", 0) == 0) fail("the engine knows nothing of the executables");
            if (quoted && inc.rfind("engine/", 0) == 0 && !EngineIncludeAllowed(rule->second, inc))
                fail("engine/" + module + " does not link the module of " + inc);
            if (IsDeviceHeader(inc, quoted)) {
                if (!kDeviceModules.count(module))
                    fail("engine/" + module + " runs headless and may not see window or GL headers");
                else if (header && module != "render/gl")
                    fail("window and device headers stay in .cpp files");
            }
        } else if (top == "game") {
            const auto it = std::next(rel.begin());
            const std::string module = std::next(it) == rel.end() ? "" : it->string();
            const auto layer = GameLayers().find(module);
            if (layer == GameLayers().end()) {
                fail("game/" + module + " is a folder the include rule does not know");
                return;
            }
            if (IsDeviceHeader(inc, quoted)) fail("the game never sees window or GL headers");
            if (quoted && inc.rfind("engine/render/gl/", 0) == 0)
                fail("the game links only the headless graphics library");
            if (quoted && inc.rfind("app/", 0) == 0) fail("the game knows nothing of the executables");
            if (!quoted || inc.rfind("game/", 0) != 0) continue;
            const size_t slash = inc.find('/', 5);
            const std::string target = slash == std::string::npos ? "" : inc.substr(5, slash - 5);
            const auto to = GameLayers().find(target);
            if (to == GameLayers().end()) {
                fail("no game module " + target);
                continue;
            }
            const int from = layer->second, into = to->second;
            if (target == module || into < from || (into == from && from >= 3)) continue;
            if (relName == kWorldDoor && into == 3) continue;
            if (into == from)
                fail("game/" + module + " and game/" + target + " are separate modules of one layer");
            else
                fail("game/" + module + " sits below game/" + target +
                     (module == "world" ? " and reaches it only through " + kWorldDoor : ""));
        }
    }
}

}  // namespace

std::vector<Violation> Check(const std::filesystem::path& root) {
    std::vector<Violation> out;
    for (const char* top : {"engine", "game"}) {
        const std::filesystem::path dir = root / top;
        if (!std::filesystem::exists(dir)) continue;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
            const auto ext = entry.path().extension();
            if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        for (const auto& f : files) CheckFile(root, f, out);
    }
    return out;
}

}  // namespace layout
