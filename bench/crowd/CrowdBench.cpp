// The crowd workload: N animated characters walking to targets, each with 11 hit shapes, one
// all-hits ray per frame and a sphere cast every tenth, ten tweens and one physics step. Every
// number comes from the workload file (crowd_workload.json beside this source by default). Each N runs
// in its own process, so the peak resident memory it prints is that N's own.
//
//   crowd_bench [--pin[=CPU]] [--n 0,50,200,1000] [--frames 1200] [--warmup 120]
//               [--layout compound|bodies|static] [--workload FILE]

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/core/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenSystem.h"

#include <nlohmann/json.hpp>

#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace engine;
using Json = nlohmann::json;
namespace fs = std::filesystem;

// Decides where Build puts rigid bodies: one on the character's root, one for each hitbox on its
// bone, or none. The order must match the `layouts` names in main, which are indexed by this
// value.
enum class Layout { Compound, Bodies, Static };

struct Options {
    std::string workload = CROWD_WORKLOAD_FILE;
    std::vector<int> counts{0, 50, 200, 1000};
    int frames = 1200;
    int warmup = 120;
    int pin = -2;  // -2: not pinned, -1: the first CPU allowed
    Layout layout = Layout::Compound;
};

// Ends the process with status 2. Being noreturn, it lets ParseCount finish without a return value
// and callers go on as if the check had passed.
[[noreturn]] void Usage(const std::string& problem) {
    std::fprintf(stderr,
                 "crowd_bench: %s\nusage: crowd_bench [--pin[=CPU]] [--n 0,50,200,1000] [--frames 1200] "
                 "[--warmup 120] [--layout compound|bodies|static] [--workload FILE]\n",
                 problem.c_str());
    std::exit(2);
}

// stoi stops at the first character it can't use, so "12x" would pass as 12; comparing `used` with
// the length refuses it. Text without a number, or one too large for int, throws and ends up in
// Usage as well.
int ParseCount(const std::string& text, const char* what, int least) {
    try {
        size_t used = 0;
        int v = std::stoi(text, &used);
        if (used == text.size() && v >= least) return v;
    } catch (const std::exception&) {
    }
    Usage(std::string(what) + " needs a whole number >= " + std::to_string(least) + ", not '" + text + "'");
}

Options ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Captures `i` by reference and steps it, so the loop doesn't take the value for another
        // option.
        auto value = [&](const char* name) -> std::string {
            if (i + 1 >= argc) Usage(std::string(name) + " needs a value");
            return argv[++i];
        };
        // A CPU number has to be joined with '='. In "--pin 3" the 3 would be read as an option of
        // its own and refused.
        if (a == "--pin")
            o.pin = -1;
        else if (a.starts_with("--pin="))
            o.pin = ParseCount(a.substr(6), "--pin", 0);
        else if (a == "--frames")
            o.frames = ParseCount(value("--frames"), "--frames", 1);
        else if (a == "--warmup")
            o.warmup = ParseCount(value("--warmup"), "--warmup", 0);
        else if (a == "--workload")
            o.workload = value("--workload");
        else if (a == "--n") {
            // The given list replaces the default counts. "0,50" gives two runs, and an empty
            // item, as in "0,,50", is refused by ParseCount.
            o.counts.clear();
            std::stringstream list(value("--n"));
            for (std::string item; std::getline(list, item, ',');)
                o.counts.push_back(ParseCount(item, "--n", 0));
            if (o.counts.empty()) Usage("--n needs at least one count");
        } else if (a == "--layout") {
            std::string l = value("--layout");
            if (l == "compound")
                o.layout = Layout::Compound;
            else if (l == "bodies")
                o.layout = Layout::Bodies;
            else if (l == "static")
                o.layout = Layout::Static;
            else
                Usage("--layout is compound, bodies or static, not '" + l + "'");
        } else {
            Usage("unknown option '" + a + "'");
        }
    }
    return o;
}

// `at` and `get` throw on a missing element or a wrong type, so a malformed vector surfaces as an
// exception for the caller to report.
Vector3 Vec(const Json& v) { return {v.at(0).get<float>(), v.at(1).get<float>(), v.at(2).get<float>()}; }

// The two clips and their controller as content files in a scratch folder, read the usual way.
fs::path WriteContent(const Json& workload) {
    // mkdtemp writes the final name over the X's in this buffer, so `root` can be taken from it
    // only after the call.
    std::string tmpl = (fs::temp_directory_path() / "crowd_bench_XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("cannot make a scratch folder in " + fs::temp_directory_path().string());
    fs::path root = tmpl;
    fs::create_directories(root / "anim");
    const Json& clips = workload.at("clips");
    for (const auto& [name, clip] : clips.items()) {
        int keys = clip.at("keys").get<int>();
        float length = clip.at("length").get<float>();
        Json curves = Json::array();
        for (const auto& [bone, b] : clip.at("bones").items()) {
            Vector3 bias = Vec(b.at("bias")), amp = Vec(b.at("amp"));
            float phase = b.at("phase").get<float>();
            Json ks = Json::array();
            // Keys at 0 .. (keys-1)/keys of the length, and the first again at the end: a loop.
            for (int k = 0; k <= keys; ++k) {
                float t = length * static_cast<float>(k) / static_cast<float>(keys);
                // With 4 keys, k = 4 gives t = length but u = 0. The last key therefore has the
                // same angles as the first, and the pose doesn't jump when the clip wraps.
                float u = static_cast<float>(k % keys) / static_cast<float>(keys);
                float s = std::sin(2.0f * std::numbers::pi_v<float> * u + phase);
                Vector3 e = bias + amp * s;
                ks.push_back({{"t", t}, {"euler", {e.x, e.y, e.z}}});
            }
            curves.push_back({{"path", bone}, {"property", "rotation"}, {"keys", ks}});
        }
        Json file = {{"length", length}, {"loop", true}, {"curves", curves}};
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything loads it.
        std::ofstream(root / "anim" / (name + ".clip.json")) << file.dump();
    }
    Json states = Json::array();
    // A state takes the name of its clip. The workload therefore has to define "walk" and
    // "attack", the names that Build and Run play.
    for (const auto& [name, clip] : clips.items()) states.push_back({{"name", name}, {"clip", name}});
    // nlohmann reads a list of string-keyed pairs as an object, so the additional braces around
    // the layer are what make "layers" an array with one object in it.
    Json controller = {
        {"layers", {{{"name", "Base Layer"}, {"default", "walk"}, {"ikPass", false}, {"states", states}}}}};
    std::ofstream(root / "anim" / "Crowd.controller.json") << controller.dump();
    return root;
}

// The position, the heading `yaw` in radians and the target `tx`, `tz` are the benchmark's own
// state. Run writes them to the root's transform each frame and never reads them back.
struct Character {
    Transform* root;
    Animator* animator;
    float x, z, yaw = 0;
    float tx = 0, tz = 0;
};

// One character: the bone chain, the hit shapes on their bones and, by layout, its bodies.
Character Build(const Json& workload, Layout layout, float x, float z) {
    GameObject* root = GameObject::Create("character");
    root->transform()->setLocalPosition({x, 0, z});
    std::vector<std::pair<std::string, Transform*>> bones;
    // Finds only bones created so far, so the workload has to list a parent before its children.
    // An empty parent name hangs the bone on the character's root.
    auto find = [&](const std::string& name) -> Transform* {
        for (auto& [n, t] : bones)
            if (n == name) return t;
        return nullptr;
    };
    for (const Json& b : workload.at("bones")) {
        std::string name = b.at(0).get<std::string>(), parent = b.at(1).get<std::string>();
        GameObject* g = GameObject::Create(name);
        Transform* p = parent.empty() ? root->transform() : find(parent);
        if (!p)
            throw std::runtime_error("bone '" + name + "' names parent '" + parent +
                                     "', which comes later or not at all");
        g->transform()->SetParent(p, false);
        g->transform()->setLocalPosition(Vec(b.at(2)));
        bones.emplace_back(name, g->transform());
    }
    if (layout == Layout::Compound) root->AddComponent<Rigidbody>()->setIsKinematic(true);
    for (const Json& h : workload.at("hitboxes")) {
        Transform* bone = find(h.at("bone").get<std::string>());
        if (!bone)
            throw std::runtime_error("hitbox on unknown bone '" + h.at("bone").get<std::string>() + "'");
        GameObject* g = bone->gameObject();
        if (layout == Layout::Bodies) g->AddComponent<Rigidbody>()->setIsKinematic(true);
        float r = h.at("r").get<float>();
        if (h.at("type") == "sphere") {
            auto* s = g->AddComponent<SphereCollider>();
            s->setRadius(r);
            s->setCenter(Vec(h.at("c")));
        } else {
            Vector3 a = Vec(h.at("a")), b = Vec(h.at("b"));
            Vector3 d = b - a;
            // Picks the axis along which the segment is longest, 0 for x, 1 for y and 2 for z,
            // with ties going to the earlier one. For d = (0.1, -0.4, 0.2), y beats x and then z,
            // giving 1. A slanted segment is thus replaced by a capsule along its nearest bone
            // axis.
            int axis = std::abs(d.x) >= std::abs(d.y) ? (std::abs(d.x) >= std::abs(d.z) ? 0 : 2)
                                                      : (std::abs(d.y) >= std::abs(d.z) ? 1 : 2);
            auto* c = g->AddComponent<CapsuleCollider>();
            c->setDirection(axis);
            c->setRadius(r);
            // The height includes both round ends: points 0.4 apart with radius 0.1 give 0.6.
            c->setHeight(Vec3::Magnitude(d) + 2 * r);
            c->setCenter((a + b) * 0.5f);
        }
    }
    auto* animator = root->AddComponent<Animator>();
    animator->setControllerName("Crowd");
    animator->Play("walk", 0, 0);
    return {root->transform(), animator, x, z};
}

// Times are in milliseconds. `sphereFraction` is the average share of the cast length travelled
// before the first hit, where 1 means nothing was hit.
struct Result {
    double mean = 0, median = 0;
    double cpuMean = 0, cpuMedian = 0;  // this thread's CPU time: steadier on a busy machine
    double hitsPerFrame = 0, sphereFraction = 0;
    int maxHits = 0;
    long peakKb = 0;
};

// Counts the calling thread only. Work done on other threads would show in the wall time but not
// here.
double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// Sorts `v` in place, so the frame order is lost. It needs at least one value, which the minimum
// of 1 for --frames ensures. For 1, 2, 4, 9 the mean is 4 and the median 3, halfway between the
// middle two.
void MeanAndMedian(std::vector<double>& v, double& mean, double& median) {
    mean = 0;
    for (double t : v) mean += t;
    mean /= static_cast<double>(v.size());
    std::sort(v.begin(), v.end());
    size_t mid = v.size() / 2;
    median = v.size() % 2 ? v[mid] : 0.5 * (v[mid - 1] + v[mid]);
}

// Builds a fresh world with `n` characters, runs the warm-up and the measured frames on one
// schedule, and returns the averages. main calls it in a child process, so the state it leaves in
// the engine's singletons doesn't reach the next count.
Result Run(const Json& workload, const Options& o, int n) {
    World::instance().reset();
    Time::reset();
    // The same step as `dt` below, to pair each frame with one physics step.
    Time::setFixedDeltaTime(1.0f / 60.0f);
    PhysicsWorld::install();
    AnimationSystem::install();
    TweenSystem::install();

    GameObject* ground = GameObject::Create("ground");
    ground->transform()->setPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->setSize({200, 1, 200});

    const Json& crowd = workload.at("crowd");
    const float spacing = crowd.at("grid_spacing").get<float>();
    const float speed = crowd.at("speed").get<float>();
    const float maxTurn = crowd.at("max_turn_deg_per_s").get<float>() * std::numbers::pi_v<float> / 180.0f;
    // A grid as near to square as fits: 50 characters give 8 columns and (50 + 7) / 8 = 7 rows.
    // Zero is handled apart, since `cols` would be 0 and the row count would divide by it.
    int cols = n > 0 ? static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n)))) : 1;
    int rows = n > 0 ? (n + cols - 1) / cols : 1;
    std::vector<Character> people;
    people.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Centres the grid on the origin: 8 columns run from -3.5 to 3.5 times the spacing.
        float x = (static_cast<float>(i % cols) - static_cast<float>(cols - 1) / 2) * spacing;
        float z = (static_cast<float>(i / cols) - static_cast<float>(rows - 1) / 2) * spacing;
        people.push_back(Build(workload, o.layout, x, z));
    }

    // The tweens keep pointers into this vector, so it gets its full size here and must not grow
    // afterwards.
    std::vector<float> values(10, 0.0f);
    for (int j = 0; j < 10; ++j) {
        float* v = &values[static_cast<size_t>(j)];
        // Durations run from 0.5 s to 1.4 s, and the endless loops keep all ten tweens busy
        // through the whole run.
        Tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f + 0.1f * static_cast<float>(j))
            .SetEase(Ease::InOutSine)
            .SetLoops(kInfiniteLoops);
    }

    const Vector3 origin{0, 10, -40};
    // Aims at the world origin, the middle of the starting grid. That is about 41 units away, so a
    // cast of 100 passes well beyond it.
    const Vector3 dir = Vec3::Normalized(-origin);
    const float length = 100.0f;
    const float dt = 1.0f / 60.0f;
    const char* clipName[2] = {"walk", "attack"};
    int playing = 0;

    std::vector<double> times, cpuTimes;
    times.reserve(static_cast<size_t>(o.frames));
    cpuTimes.reserve(static_cast<size_t>(o.frames));
    long hits = 0;
    int maxHits = 0, sphereCasts = 0;
    double sphereFractions = 0;
    const int total = o.warmup + o.frames;
    for (int f = 0; f < total; ++f) {
        double cpuStart = ThreadCpuMs();
        auto start = std::chrono::steady_clock::now();
        // New targets on a circle of radius 30 every 300 frames, or 5 s of game time, starting
        // with frame 0. The angle depends only on the character's index and the round, so every
        // run steers to the same places.
        if (f % 300 == 0) {
            float k = static_cast<float>(f / 300);
            for (size_t i = 0; i < people.size(); ++i) {
                float theta = static_cast<float>(i) * 2.39996323f + k * 1.7f;
                people[i].tx = 30 * std::cos(theta);
                people[i].tz = 30 * std::sin(theta);
            }
        }
        // Every 2 s the whole crowd fades to the other clip: attack at frame 120, walk at 240.
        // Frame 0 is left out because Build has already started the walk.
        if (f > 0 && f % 120 == 0) {
            playing = 1 - playing;
            for (Character& c : people) c.animator->CrossFade(clipName[playing], 0.25f, 0, 0);
        }
        for (Character& c : people) {
            // Heading 0 faces +z and grows towards +x. That is why x comes first in atan2 here,
            // and why sine moves x and cosine moves z below.
            float desired = std::atan2(c.tx - c.x, c.tz - c.z);
            // Brings the difference into -pi to pi, so the character turns the short way. From
            // -3.0 to 3.0 the raw difference is 6.0, which becomes about -0.28.
            float d = std::remainder(desired - c.yaw, 2 * std::numbers::pi_v<float>);
            c.yaw += std::clamp(d, -maxTurn * dt, maxTurn * dt);
            c.x += std::sin(c.yaw) * speed * dt;
            c.z += std::cos(c.yaw) * speed * dt;
            c.root->setLocalPosition({c.x, 0, c.z});
            c.root->setLocalRotation(Quat::AngleAxis(c.yaw * 180.0f / std::numbers::pi_v<float>, {0, 1, 0}));
        }
        World::instance().RunFrame(dt);

        std::vector<RaycastHit> all = Physics::RaycastAll(origin, dir, length);
        // Nearest first, so that the cut to 16 drops the farthest hits. The reported hits per
        // frame and maximum can't exceed 16 for the same reason.
        std::sort(all.begin(), all.end(),
                  [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
        if (all.size() > 16) all.resize(16);
        // -1 marks a frame without a sphere cast, which the statistics below skip. A cast that
        // hits nothing counts as 1, the full length.
        float sphere = -1;
        if (f % 10 == 0) {
            std::vector<RaycastHit> swept = Physics::SphereCastAll(origin, 0.5f, dir, length);
            float first = 1;
            for (const RaycastHit& h : swept) first = std::min(first, h.distance / length);
            sphere = first;
        }
        // Both clocks stop before the bookkeeping, so a sample covers steering, the world's frame
        // and the casts with their sorting, but not the statistics.
        auto end = std::chrono::steady_clock::now();
        double cpuEnd = ThreadCpuMs();
        // Warm-up frames do the full work and are only left out of the figures. `f` keeps counting
        // through them, so a different --warmup also shifts which retargets and fades fall in the
        // measured part.
        if (f < o.warmup) continue;
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        cpuTimes.push_back(cpuEnd - cpuStart);
        hits += static_cast<long>(all.size());
        maxHits = std::max(maxHits, static_cast<int>(all.size()));
        if (sphere >= 0) {
            sphereFractions += sphere;
            ++sphereCasts;
        }
    }

    Result r;
    MeanAndMedian(times, r.mean, r.median);
    MeanAndMedian(cpuTimes, r.cpuMean, r.cpuMedian);
    r.hitsPerFrame = static_cast<double>(hits) / static_cast<double>(o.frames);
    r.maxHits = maxHits;
    // A short run may contain no sphere cast: with 1 warm-up frame and 5 measured ones, no
    // measured `f` is a multiple of 10.
    r.sphereFraction = sphereCasts ? sphereFractions / sphereCasts : 0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux this is the process's highest resident size so far, in kilobytes. It never falls
    // again, so counts sharing a process would blur into one another.
    r.peakKb = usage.ru_maxrss;
    World::instance().reset();
    return r;
}

// Restricts the process to one CPU; a negative number picks the first one allowed. Children
// inherit the setting, so main calls this before it forks.
void Pin(int cpu) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        Usage("cannot read the CPUs this process may use");
    // If no CPU is found, `cpu` stays negative and the check below refuses it.
    if (cpu < 0)
        for (int c = 0; c < CPU_SETSIZE && cpu < 0; ++c)
            if (CPU_ISSET(c, &allowed)) cpu = c;
    if (cpu < 0 || cpu >= CPU_SETSIZE || !CPU_ISSET(cpu, &allowed))
        Usage("--pin: CPU " + std::to_string(cpu) + " is not one this process may use");
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    if (sched_setaffinity(0, sizeof one, &one) != 0) Usage("--pin: cannot pin to CPU " + std::to_string(cpu));
    std::printf("pinned to CPU %d\n", cpu);
}

}  // namespace

int main(int argc, char** argv) {
    Options o = ParseOptions(argc, argv);
    Json workload;
    try {
        std::ifstream in(o.workload);
        if (!in) Usage("cannot read the workload file " + o.workload);
        workload = Json::parse(in);
    } catch (const Json::exception& e) {
        Usage("the workload file " + o.workload + " is not valid JSON: " + e.what());
    }
    // A crowd the physics world cannot hold is refused before anything is built.
    size_t shapes = 0;
    try {
        shapes = workload.at("hitboxes").size();
    } catch (const Json::exception& e) {
        Usage(std::string("the workload file ") + o.workload + " is incomplete: " + e.what());
    }
    for (int n : o.counts) {
        // With 11 shapes, 1000 characters make 11001 colliders. The message turns this round to
        // give the largest crowd that fits, using at least 1 as divisor in case the hitbox list is
        // empty.
        const size_t colliders = static_cast<size_t>(n) * shapes + 1;  // and the ground
        if (colliders > PhysicsWorld::kMaxColliders)
            Usage("a crowd of " + std::to_string(n) + " characters has " + std::to_string(colliders) +
                  " colliders with the ground; the physics world holds at most " +
                  std::to_string(PhysicsWorld::kMaxColliders) + ", so at most " +
                  std::to_string((PhysicsWorld::kMaxColliders - 1) / std::max<size_t>(shapes, 1)) +
                  " characters");
    }
    if (o.pin != -2) Pin(o.pin);
    fs::path content;
    try {
        content = WriteContent(workload);
    } catch (const std::exception& e) {
        Usage(std::string("the workload file ") + o.workload + " is incomplete: " + e.what());
    }
    Resources::setRoot(content);
    const char* layouts[] = {"compound", "bodies", "static"};
    std::printf("crowd: %d frames after %d warm-up, hit shapes as %s\n", o.frames, o.warmup,
                layouts[static_cast<int>(o.layout)]);
    std::printf("%6s %10s %10s %10s %10s %10s %8s %10s %10s\n", "N", "mean ms", "median ms", "cpu mean",
                "cpu median", "hits/frame", "max", "sphere", "peak MB");
    // Anything still buffered at the fork would be copied into each child and printed again when
    // the child flushes.
    std::fflush(stdout);
    int status = 0;
    for (int n : o.counts) {
        // A process per N, so each peak resident size is its own.
        pid_t child = fork();
        if (child < 0) Usage("cannot start a process for N = " + std::to_string(n));
        // The child must leave through _exit on both paths, or it would carry on with the parent's
        // loop and clean-up. _exit doesn't flush stdio, hence the explicit flushes before it.
        if (child == 0) {
            try {
                Result r = Run(workload, o, n);
                std::printf("%6d %10.3f %10.3f %10.3f %10.3f %10.3f %8d %10.3f %10.1f\n", n, r.mean, r.median,
                            r.cpuMean, r.cpuMedian, r.hitsPerFrame, r.maxHits, r.sphereFraction,
                            static_cast<double>(r.peakKb) / 1024.0);
                std::fflush(stdout);
                _exit(0);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "crowd_bench: N = %d: %s\n", n, e.what());
                std::fflush(stderr);
                _exit(1);
            }
        }
        int st = 0;
        // Waiting here keeps the runs one after another, so they don't compete for the CPU and the
        // rows come out in the order of the counts.
        waitpid(child, &st, 0);
        // A child killed by a signal counts as failed too. The remaining counts still run, and the
        // failure shows in the exit status.
        if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) status = 1;
    }
    // The children load their clips from this folder, so it can go only once the last of them has
    // ended.
    fs::remove_all(content);
    return status;
}
