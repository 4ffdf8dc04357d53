// The animation and physics test scene played headless by `sniper`: after N frames the dumped bone
// poses must match the clips' keys sampled at the time each clip has played, and the crates must
// be where free fall and resting contact put them.

#include "support/RunSniper.h"

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::Quaternion;
using engine::Vector3;
using nlohmann::json;
using scenario::FindObject;
using scenario::RunSniper;

constexpr int kFrames = 57;              // 0.95 s: not a whole number of fixed steps
constexpr double kFrameDt = 1.0 / 60.0;  // headless frame time
constexpr double kFixedDt = 0.02;
constexpr double kGravity = 9.81;

json ReadAsset(const std::string& rel) {
    std::ifstream in(std::string(SNIPER_ASSETS_DIR) + "/" + rel);
    return json::parse(in, nullptr, /*allow_exceptions=*/false);
}

Vector3 Vec(const json& v) { return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()}; }

Quaternion KeyRotation(const json& key) {
    if (key.contains("quat")) {
        const json& q = key["quat"];  // x, y, z, w
        return engine::Quat::Normalize(
            Quaternion(q[3].get<float>(), q[0].get<float>(), q[1].get<float>(), q[2].get<float>()));
    }
    return engine::Quat::Euler(Vec(key["euler"]));
}

// A curve's keys at `t`: the end values hold outside the keys; positions lerp, rotations slerp.
template <class Value, class Read, class Mix>
Value SampleKeys(const json& keys, double t, Read read, Mix mix) {
    if (t <= keys.front()["t"].get<double>()) return read(keys.front());
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        double a = keys[i]["t"].get<double>(), b = keys[i + 1]["t"].get<double>();
        if (t < b) return mix(read(keys[i]), read(keys[i + 1]), static_cast<float>((t - a) / (b - a)));
    }
    return read(keys.back());
}

Vector3 SamplePosition(const json& keys, double t, const char* field) {
    return SampleKeys<Vector3>(
        keys, t, [field](const json& k) { return Vec(k[field]); },
        [](const Vector3& a, const Vector3& b, float f) { return a + (b - a) * f; });
}

Quaternion SampleRotation(const json& keys, double t) {
    return SampleKeys<Quaternion>(keys, t, KeyRotation, engine::Quat::Slerp);
}

double Wrap(double t, const json& clip) {
    double length = clip["length"].get<double>();
    return clip.value("loop", false) ? std::fmod(t, length) : std::min(t, length);
}

void ExpectNear(const Vector3& got, const Vector3& want, float tolerance, const std::string& what) {
    EXPECT_LT(engine::Vec3::Distance(got, want), tolerance)
        << what << ": (" << got.x << ", " << got.y << ", " << got.z << ") vs (" << want.x << ", " << want.y
        << ", " << want.z << ")";
}

class AnimTestScenario : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        run_ =
            new scenario::Run(RunSniper("--headless --scene AnimTest --frames " + std::to_string(kFrames)));
    }
    static void TearDownTestSuite() {
        delete run_;
        run_ = nullptr;
    }
    static const json& Object(const std::string& path) {
        static const json none;
        const json* o = FindObject(run_->dump, path);
        EXPECT_NE(o, nullptr) << path << " is not in the dump";
        return o ? *o : none;
    }
    static double Time() { return run_->dump["time"].get<double>(); }

    static scenario::Run* run_;
};
scenario::Run* AnimTestScenario::run_ = nullptr;

TEST_F(AnimTestScenario, RunsTheFramesAsked) {
    ASSERT_EQ(run_->exitCode, 0) << run_->output;
    EXPECT_EQ(run_->dump["frame"], kFrames);
    EXPECT_NEAR(Time(), kFrames * kFrameDt, 1e-6);
}

// Every keyed bone of each character, against its clip sampled at the time the clip has played:
// the idler's default state from the first frame, the climber's state from the second (its
// walker plays it in the second frame's update, before that frame's animation step).
TEST_F(AnimTestScenario, BonePosesFollowTheClipKeys) {
    ASSERT_EQ(run_->exitCode, 0) << run_->output;
    struct Case {
        const char* character;
        const char* clip;
        double playedFor;
    };
    const Case cases[] = {
        {"Idler", "Idle", Time()},
        {"Climber", "ClimbingEnd", Time() - kFrameDt},
    };
    const json rig = ReadAsset("rigs/humanoid.rig.json");
    ASSERT_TRUE(rig.contains("bones"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character);
        const json clip = ReadAsset(std::string("anim/") + c.clip + ".clip.json");
        ASSERT_TRUE(clip.contains("curves")) << c.clip;
        const double t = Wrap(c.playedFor, clip);
        std::set<std::string> positioned;
        for (const json& curve : clip["curves"]) {
            const std::string path = std::string(c.character) + "/" + curve["path"].get<std::string>();
            const std::string property = curve["property"];
            const json& bone = Object(path)["transform"];
            if (bone.is_null()) continue;
            if (property == "position") {
                positioned.insert(path);
                ExpectNear(Vec(bone["position"]), SamplePosition(curve["keys"], t, "value"), 1e-3f, path);
            } else if (property == "rotation") {
                Quaternion got = engine::Quat::Euler(Vec(bone["euler"]));
                EXPECT_LT(engine::Quat::Angle(got, SampleRotation(curve["keys"], t)), 0.05f) << path;
            } else {
                ADD_FAILURE() << path << ": no check for property " << property;
            }
        }
        // Bones no curve moves keep the rig's rest position.
        const std::string hand = std::string(c.character) +
                                 "/hips/spine_01/spine_02/spine_03/clavicle_l/upperarm_l/lowerarm_l/hand_l";
        ASSERT_EQ(positioned.count(hand), 0u);
        for (const json& b : rig["bones"])
            if (b["name"] == "hand_l")
                ExpectNear(Vec(Object(hand)["transform"]["position"]), Vec(b["position"]), 1e-4f, hand);
    }
}

// Root motion moves the climber by its clip's travel; the idler's clip has none, so it stays.
TEST_F(AnimTestScenario, RootMotionMovesTheClimberOnly) {
    ASSERT_EQ(run_->exitCode, 0) << run_->output;
    const json clip = ReadAsset("anim/ClimbingEnd.clip.json");
    ASSERT_TRUE(clip.contains("rootMotion"));
    const json& keys = clip["rootMotion"]["keys"];
    for (const json& k : keys) ASSERT_FALSE(k.contains("rotation")) << "this check assumes no turn";
    const json scene = ReadAsset("scenes/AnimTest.scene.json");
    Vector3 start{0, 0, 0};
    for (const json& o : scene["objects"])
        if (o["name"] == "Climber") start = Vec(o["transform"]["position"]);
    const double t = Wrap(Time() - kFrameDt, clip);
    Vector3 travel = SamplePosition(keys, t, "position") - SamplePosition(keys, 0, "position");
    ExpectNear(Vec(Object("Climber")["transform"]["worldPosition"]), start + travel, 1e-3f, "Climber");
    ExpectNear(Vec(Object("Idler")["transform"]["worldPosition"]), {0, 0, 0}, 1e-5f, "Idler");
}

// Fixed steps of 0.02 s with Bullet's integration (velocity first, then position): after k steps
// a body dropped from rest has fallen g dt^2 k(k+1)/2. The other crate has landed on the ground
// and rests on its top face.
TEST_F(AnimTestScenario, CratesFallAndLand) {
    ASSERT_EQ(run_->exitCode, 0) << run_->output;
    const int steps = static_cast<int>(std::floor(Time() / kFixedDt + 1e-6));
    ASSERT_EQ(steps, 47);
    const double fallen = kGravity * kFixedDt * kFixedDt * steps * (steps + 1) / 2.0;
    ExpectNear(Vec(Object("FallingCrate")["transform"]["worldPosition"]),
               {-20, static_cast<float>(30 - fallen), 0}, 0.01f, "FallingCrate");
    // Ground top at y = 0, crate half a metre tall; Bullet's contact slop allows a little sinking.
    ExpectNear(Vec(Object("LandingCrate")["transform"]["worldPosition"]), {-3, 0.5f, 0}, 0.03f,
               "LandingCrate");
}

}  // namespace
