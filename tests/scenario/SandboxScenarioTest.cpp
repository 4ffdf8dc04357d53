// The Sandbox stages played headless by `sniper`: a saved game selects the stage, an input
// script presses the touch-to-play key and fires scripted shots ("aim" events) with real ray
// casts, and the dump shows how each stage ended.

#include "support/RunSniper.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using scenario::FindObject;
using scenario::RunSniper;

// Path from an enemy's root object down to its head bone. It starts with a slash so that it can be
// appended straight to the enemy's name: "Zombie Green" + kHead, with the prefix Play adds,
// becomes "Stages/Sandbox_AllEnemy/Zombie Green/model/hips/.../head".
const std::string kHead = "/model/hips/spine_01/spine_02/spine_03/neck/head";

// A win reaches the result only after the last-shot chase (1.5 s), the dance's flight and
// half-turn (1.6 s) and the pause before the result (2 s).
constexpr int kFinaleFrames = 5 * 60 + 20;

// One scripted shot. The target is an object path relative to the stage, so the same head or body
// suffix serves any enemy; Play adds the stage prefix when it writes the event.
struct Aim {
    int frame;
    std::string target;  // under "Stages/<stage>/"
};

// Common ground of the tests: Play writes an input script and hands it to Run, which saves the
// stage row, starts a fresh process and returns its exit code, output and dump. The dump shows
// only the state after the last frame, so a test that wants to see a change over time makes
// several runs with different frame counts and compares them.
class SandboxScenario : public scenario::DataDirTest {
protected:
    SandboxScenario() : DataDirTest("sandbox") {}

    // Saves the row before starting the game, because the saved game is what selects the stage;
    // the command line names only the scene. The paths are wrapped in single quotes to stay one
    // argument each, so neither may contain a single quote itself.
    scenario::Run Run(int row, const std::string& script, int frames) {
        SaveRow(row);
        return RunSniper("--headless --scene Sandbox --frames " + std::to_string(frames) + " --data-dir '" +
                         dir.string() + "' --input '" + script + "'");
    }

    // Plays row `row` with its own script: the space key at frame 5 starts the play, escape at
    // each of `pauses` toggles the pause, and the aims fire.
    scenario::Run Play(int row, const std::string& stage, const std::vector<Aim>& aims, int frames,
                       const std::vector<int>& pauses = {}) {
        // The first event carries no comma and each later one brings its own leading ", ", so the
        // list stays valid JSON however many pauses and aims follow, including none.
        std::string events = R"({"frame": 5, "type": "key", "key": "space", "action": "press"})";
        for (int p : pauses)
            events += R"(, {"frame": )" + std::to_string(p) +
                      R"(, "type": "key", "key": "escape", "action": "press"})";
        // Aims are appended after all the pauses, so the events are not sorted by frame: a shot at
        // 30 with pauses at 40 and 60 is written as 5, 40, 60, 30. The tests therefore rely on
        // each event being played by its frame number and not by its place in the list. Stage and
        // target names go in unescaped and must hold no quotes or backslashes.
        for (const Aim& a : aims)
            events += R"(, {"frame": )" + std::to_string(a.frame) + R"(, "type": "aim", "target": "Stages/)" +
                      stage + "/" + a.target + "\"}";
        const std::filesystem::path script = dir / "input.json";
        // The stream is a temporary that is destroyed at the end of this statement, which flushes
        // and closes the file before the game is started to read it.
        std::ofstream(script) << "{\"events\": [" << events << "]}";
        return Run(row, script.string(), frames);
    }

    // Returns a reference, so keep the Run it came from in a named variable for as long as the
    // result is used. A component that is not found comes back as a null value, which callers can
    // test with is_null().
    static const nlohmann::json& Component(const nlohmann::json& dump, const std::string& path,
                                           const std::string& type) {
        return scenario::FindComponent(dump, path, type);
    }
    // False both for an inactive object and for one that is not in the dump, so an expected false
    // does not tell the two apart. It reads the object's own flag, not that of its parents.
    static bool Active(const nlohmann::json& dump, const std::string& path) {
        const nlohmann::json* o = FindObject(dump, path);
        return o && (*o)["active"].get<bool>();
    }
    // Gives a null value for an object that is not in the dump; reading a coordinate of it as a
    // double then throws, which fails the test instead of comparing against a made-up number.
    // Index 1 is the height.
    static nlohmann::json Position(const nlohmann::json& dump, const std::string& path) {
        const nlohmann::json* o = FindObject(dump, path);
        return o ? (*o)["transform"]["position"] : nlohmann::json();
    }
    // -1 while no result is shown, 0 failure, 1 success.
    static int Result(const nlohmann::json& dump) {
        // A dump without the GameUI component gives -2, so that a test expecting -1 (no result
        // yet) cannot pass merely because the UI was never there.
        const nlohmann::json& ui = Component(dump, "GameManager/GameUI", "GameUI");
        return ui.is_null() ? -2 : ui["resultShown"].get<int>();
    }
    static const nlohmann::json& Manager(const nlohmann::json& dump) {
        return Component(dump, "GameManager", "GameManager");
    }
    // Names of the stage's live enemies, walkers and flyers alike.
    static std::vector<std::string> Alive(const nlohmann::json& dump, const std::string& stage) {
        // Goes by health alone and ignores the active flag, so an enemy that is still waiting to
        // spawn would count as alive too.
        std::vector<std::string> alive;
        const std::string prefix = "Stages/" + stage + "/";
        for (const nlohmann::json& o : dump["objects"]) {
            const std::string path = o.value("path", "");
            // Keeps only direct children of the stage: the path must start with the prefix and
            // have no further slash after it. "Stages/Sandbox_VIP/Bandit Black" passes,
            // "Stages/Sandbox_VIP/Bandit Black/model" does not.
            if (path.rfind(prefix, 0) != 0 || path.find('/', prefix.size()) != std::string::npos) continue;
            for (const nlohmann::json& c : o["components"])
                if ((c["type"] == "Enemy" || c["type"] == "FlyEnemy") && c["health"].get<int>() > 0)
                    alive.push_back(path.substr(prefix.size()));
        }
        // Sorted so that the result can be compared with == against a literal list; the expected
        // survivors in the tests must therefore be written in alphabetical order.
        std::sort(alive.begin(), alive.end());
        return alive;
    }
};

// Every stage under the script shipped for it in assets/input, to its end.
TEST_F(SandboxScenario, EachStageEndsByItsRuleUnderItsScript) {
    // The row is the stage table row to save, the script is the middle part of the file name
    // "sandbox_<script>.json", and frames is the length of the play without the finale of a win.
    // The survivors must be in the order Alive returns them.
    struct Case {
        int row;
        const char* stage;
        const char* script;
        int frames;
        int result;
        std::vector<std::string> survivors;
    };
    const Case cases[] = {
        {1, "Sandbox_AllEnemy", "allenemy", 240, 1, {}},
        {2, "Sandbox_VIP", "vip", 120, 0, {"Bandit Black"}},
        {3, "Sandbox_TimeLimit", "timelimit", 200, 0, {"Skeleton", "Skeleton Ducker"}},
        {4, "Sandbox_Spawn", "spawn", 450, 1, {}},
        {5, "Sandbox_Berserk", "berserk", 300, 1, {}},
        {6, "Sandbox_Climb", "climb", 720, 1, {}},
        {7, "Sandbox_ClimbNoBox", "climbnobox", 600, 0, {"Ninja Climber", "Zombie Climber"}},
        {8, "Sandbox_Chain", "chain", 330, 1, {}},
        {9, "Sandbox_Boxes", "boxes", 420, 0, {"Bandit Red", "Zombie Green"}},
        {10, "Sandbox_Castle", "castle", 360, 0, {"Goblin", "Punk"}},
        {11, "Sandbox_Drones", "drones", 300, 1, {}},
        {12, "Sandbox_Battle", "battle", 450, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        // Only a win needs the finale on top: row 1 runs 240 + 320 = 560 frames, while the lost
        // row 2 stops after its own 120. The finale's 5.1 s take 306 frames at 60 a second, which
        // leaves 14 to spare.
        const scenario::Run run =
            Run(c.row, std::string(SNIPER_ASSETS_DIR) + "/input/sandbox_" + c.script + ".json",
                c.frames + (c.result == 1 ? kFinaleFrames : 0));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_TRUE(Active(run.dump, std::string("Stages/") + c.stage));
        EXPECT_EQ(Result(run.dump), c.result) << run.output;
        EXPECT_TRUE(Manager(run.dump)["IsGameFinished"].get<bool>());
        EXPECT_EQ(Alive(run.dump, c.stage), c.survivors);
    }
}

// Kills one or both of the two zombies and checks that the first death alone neither finishes the
// game nor shows a result. The counts also show that only a hit on the head bone is a head shot:
// two hits on TargetSphere win the stage with a count of 0.
TEST_F(SandboxScenario, TheStageIsWonOnlyOnceTheLastEnemyDies) {
    struct Case {
        std::vector<Aim> aims;
        int result;
        int headShots;
    };
    const Case cases[] = {
        {{{30, "Zombie Green" + kHead}}, -1, 1},
        {{{30, "Zombie Green" + kHead}, {60, "Zombie Red/TargetSphere"}}, 1, 1},
        {{{30, "Zombie Green/TargetSphere"}, {60, "Zombie Red/TargetSphere"}}, 1, 0},
    };
    for (const Case& c : cases) {
        // The finale's frames are given to the unfinished case as well. Its -1 thus means that no
        // win was on its way, not that the run stopped before the result could appear.
        const scenario::Run run = Play(1, "Sandbox_AllEnemy", c.aims, 240 + kFinaleFrames);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(Result(run.dump), c.result) << run.output;
        EXPECT_EQ(Manager(run.dump)["IsGameFinished"].get<bool>(), c.result == 1);
        EXPECT_EQ(Manager(run.dump)["GameResultHeadShotCount"], c.headShots);
        EXPECT_LE(Component(run.dump, "Stages/Sandbox_AllEnemy/Zombie Green", "Enemy")["health"].get<int>(),
                  0);
    }
}

// The shot goes to the barrel and the VIP's death is read from its health. In the second case
// Bandit Black is shot beforehand and nobody is left alive at the end, yet the result must still
// be 0 and not 1.
TEST_F(SandboxScenario, AVipKilledFirstFailsTheStageEvenOnceEveryEnemyIsDead) {
    struct Case {
        std::vector<Aim> aims;
        std::vector<std::string> survivors;
    };
    const Case cases[] = {
        {{{30, "Barrel"}}, {"Bandit Black"}},
        {{{30, "Bandit Black/TargetSphere"}, {60, "Barrel"}}, {}},
    };
    for (const Case& c : cases) {
        // 150 frames without a finale are enough, since a failure does not go through the chase
        // and dance that delay a win.
        const scenario::Run run = Play(2, "Sandbox_VIP", c.aims, 150);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_LE(Component(run.dump, "Stages/Sandbox_VIP/VIP", "NPC")["health"].get<int>(), 0);
        EXPECT_EQ(Alive(run.dump, "Sandbox_VIP"), c.survivors);
        EXPECT_EQ(Result(run.dump), 0) << run.output;
    }
}

TEST_F(SandboxScenario, TheTimeLimitEndsThePlayPausedOrNot) {
    struct Case {
        std::vector<int> pauses;
        int frames;
        bool finished;
    };
    // Started at frame 5, the 2 s limit runs out at frame 125.
    for (const Case& c : {Case{{20}, 200, true}, Case{{}, 110, false}, Case{{}, 140, true}}) {
        // The first case pauses at frame 20 and never resumes, yet the game must be over by frame
        // 200, so the limit keeps running through a pause. The other two look 15 frames before and
        // 15 frames after the limit at frame 125.
        const scenario::Run run = Play(3, "Sandbox_TimeLimit", {}, c.frames, c.pauses);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const nlohmann::json& gm = Manager(run.dump);
        EXPECT_EQ(gm["IsGameFinished"].get<bool>(), c.finished) << c.frames;
        // The end of the play leaves the game paused by itself: the run of 140 frames has no pause
        // in its script and still expects true here. Before the limit the flag follows the script
        // alone.
        EXPECT_EQ(gm["isPaused"].get<bool>(), c.finished || !c.pauses.empty());
        EXPECT_EQ(Result(run.dump), c.finished ? 0 : -1) << run.output;
        EXPECT_EQ(Alive(run.dump, "Sandbox_TimeLimit"),
                  (std::vector<std::string>{"Skeleton", "Skeleton Ducker"}));
    }
}

// Looks at the same untouched stage at three moments: only the first goblin is out at frame 60,
// the parachutist and the second goblin have joined by 150, and the third comes between 150 and
// 240.
TEST_F(SandboxScenario, LateActorsSpawnOnTheirDelaysAfterTheFirstTouch) {
    struct Case {
        int frames;
        bool first, parachutist, second, third;
    };
    const std::string stage = "Stages/Sandbox_Spawn/";
    for (const Case c : {Case{60, true, false, false, false}, Case{150, true, true, true, false},
                         Case{240, true, true, true, true}}) {
        const scenario::Run run = Play(4, "Sandbox_Spawn", {}, c.frames);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(Active(run.dump, stage + "Goblin 1"), c.first) << c.frames;
        EXPECT_EQ(Active(run.dump, stage + "Goblin Parachutist"), c.parachutist) << c.frames;
        EXPECT_EQ(Active(run.dump, stage + "Goblin 2"), c.second) << c.frames;
        EXPECT_EQ(Active(run.dump, stage + "Goblin 3"), c.third) << c.frames;
    }
    // Once out, the parachutist glides down under its canopy.
    const scenario::Run run = Play(4, "Sandbox_Spawn", {}, 240);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_LT(Position(run.dump, stage + "Goblin Parachutist")[1].get<double>(), 8.0);
    EXPECT_TRUE(Active(run.dump, stage + "Goblin Parachutist/Parachute"));
}

// The parachutist lands on the ground, lets its canopy go and stays there to be shot (it used to
// sink through the ground out of reach); a head shot then wins the stage.
TEST_F(SandboxScenario, TheParachutistLandsAndCanBeShot) {
    const std::string stage = "Stages/Sandbox_Spawn/";
    const scenario::Run landed = Play(4, "Sandbox_Spawn", {}, 600);
    ASSERT_EQ(landed.exitCode, 0) << landed.output;
    EXPECT_NEAR(Position(landed.dump, stage + "Goblin Parachutist")[1].get<double>(), 0.0, 0.05);
    EXPECT_FALSE(Active(landed.dump, stage + "Goblin Parachutist/Parachute"));
    const nlohmann::json& enemy = Component(landed.dump, stage + "Goblin Parachutist", "Enemy");
    // Stops here if the component was not found, as the next line would otherwise index into a
    // null value.
    ASSERT_FALSE(enemy.is_null());
    EXPECT_GT(enemy["health"].get<int>(), 0);

    // The same 600 frames again, now with a shot at frame 560. Only 40 frames follow it, fewer
    // than the finale of a win takes, so the death is read from the health and not from the
    // result.
    const scenario::Run shot = Play(4, "Sandbox_Spawn", {{560, "Goblin Parachutist" + kHead}}, 600);
    ASSERT_EQ(shot.exitCode, 0) << shot.output;
    EXPECT_LE(Component(shot.dump, stage + "Goblin Parachutist", "Enemy")["health"].get<int>(), 0);
}

// The enemy on a path is the control: its speed must stay at 1.0 in each case, while the free one
// goes from 1.0 to 2.0 with the second miss. A third miss raises the counter to 3 but must not
// double the speed again.
TEST_F(SandboxScenario, TheSecondEmptyShotSpeedsUpOnlyTheEnemiesOffAPath) {
    struct Case {
        int misses;
        double free, onPath;
        bool berserk;
    };
    for (const Case c : {Case{1, 1.0, 1.0, false}, Case{2, 2.0, 1.0, true}, Case{3, 2.0, 1.0, true}}) {
        std::vector<Aim> aims;
        // Shots at "Sky" count as misses. They are 10 frames apart, so three of them fall at
        // frames 30, 40 and 50 and leave 40 frames of the run for the effect to show.
        for (int i = 0; i < c.misses; ++i) aims.push_back({30 + 10 * i, "Sky"});
        const scenario::Run run = Play(5, "Sandbox_Berserk", aims, 90);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_DOUBLE_EQ(Component(run.dump, "Stages/Sandbox_Berserk/Punk", "Enemy")["speed"].get<double>(),
                         c.free);
        EXPECT_DOUBLE_EQ(
            Component(run.dump, "Stages/Sandbox_Berserk/Punk Walker", "Enemy")["speed"].get<double>(),
            c.onPath);
        EXPECT_EQ(Manager(run.dump)["currentBerserkCount"], c.misses);
        EXPECT_EQ(Manager(run.dump)["useBerserkMode"].get<bool>(), c.berserk);
    }
}

// Nobody is shot in either stage, so the outcome depends on the climbers alone. In row 6 the goal
// stays active, the ninja stops climbing and no result is shown; in row 7 the goal is gone, the
// ninja is still in its climbing state and the stage is lost.
TEST_F(SandboxScenario, ClimbersAtTheGoalStandUpWhileABoxIsLeftAndLoseTheStageOtherwise) {
    struct Case {
        int row;
        std::string stage;
        bool goalLeft;
        bool stillClimbing;
        int result;
    };
    for (const Case& c :
         {Case{6, "Sandbox_Climb", true, false, -1}, Case{7, "Sandbox_ClimbNoBox", false, true, 0}}) {
        SCOPED_TRACE(c.stage);
        const std::string stage = "Stages/" + c.stage + "/";
        const scenario::Run run = Play(c.row, c.stage, {}, 600);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(Result(run.dump), c.result) << run.output;
        EXPECT_EQ(Active(run.dump, stage + "Goal"), c.goalLeft);
        const nlohmann::json& ninja = Component(run.dump, stage + "Ninja Climber", "Enemy");
        EXPECT_EQ(ninja["climbing"].get<bool>(), c.stillClimbing);
        EXPECT_GT(Position(run.dump, stage + "Ninja Climber")[1].get<double>(), 1.0);  // up the wall
        if (c.goalLeft) {
            // Both stood up once each and walk off towards the box.
            EXPECT_EQ(Component(run.dump, stage + "Goal", "GoalObj")["listEnemy"].size(), 2u);
            EXPECT_LT(Position(run.dump, stage + "Ninja Climber")[2].get<double>(), 18.0);
        }
    }
}

TEST_F(SandboxScenario, ABlastLightsTheExplosivesInItsRangeOneAfterAnother) {
    struct Case {
        int frames;
        bool barrelA, barrelB, dynamite;
        std::vector<std::string> survivors;
    };
    // Barrel A goes off at once, its blast lights barrel B, whose blast lights the dynamite's
    // 1.5 s fuse; the skeleton stands in both later blasts and dies once.
    const Case cases[] = {
        {32, true, true, true, {"Bandit Black", "Goblin", "Skeleton"}},
        {60, false, false, true, {"Goblin"}},
        {150, false, false, false, {}},
    };
    // The same shot at frame 30 is looked at three times. At 32 nothing has vanished and all three
    // enemies live, at 60 both barrels are gone and only the goblin is left, and by 150 the
    // dynamite's fuse of 90 frames has run out as well.
    for (const Case& c : cases) {
        const scenario::Run run = Play(8, "Sandbox_Chain", {{30, "Barrel A"}}, c.frames);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(Active(run.dump, "Stages/Sandbox_Chain/Barrel A"), c.barrelA) << c.frames;
        EXPECT_EQ(Active(run.dump, "Stages/Sandbox_Chain/Barrel B"), c.barrelB) << c.frames;
        EXPECT_EQ(Active(run.dump, "Stages/Sandbox_Chain/Dynamite"), c.dynamite) << c.frames;
        EXPECT_EQ(Alive(run.dump, "Sandbox_Chain"), c.survivors) << c.frames;
        // Checks the flag and not the result: 150 frames end only 120 after the shot, long before
        // a win's finale is over, but the game already counts as finished once nobody is alive.
        EXPECT_EQ(Manager(run.dump)["IsGameFinished"].get<bool>(), c.survivors.empty());
    }
}

TEST_F(SandboxScenario, TheCastleFlagSinksAStepWithEveryBlowUntilTheCastleFalls) {
    struct Case {
        int frames;
        int health;
        bool finished;
    };
    const std::string castle = "Stages/Sandbox_Castle/Castle";
    // 4 hit points; the flag starts at the top of its pole (4.8) and ends at its foot (1.4).
    for (const Case c : {Case{60, 2, false}, Case{150, 0, true}}) {
        const scenario::Run run = Play(10, "Sandbox_Castle", {}, c.frames);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(Component(run.dump, castle, "CastleHitObject")["health"], c.health) << c.frames;
        // Each lost hit point lowers the flag by 0.85, a quarter of the way from 4.8 to 1.4. With
        // 2 points left it stands at 4.8 - 2 * 0.85 = 3.1, with none at 4.8 - 4 * 0.85 = 1.4. The
        // second case reads it below a castle that is already inactive, so inactive objects must
        // stay in the dump.
        EXPECT_NEAR(Position(run.dump, castle + "/Flagpole")[1].get<double>(), 4.8 - (4 - c.health) * 0.85,
                    1e-3);
        EXPECT_EQ(Active(run.dump, castle), !c.finished);
        EXPECT_EQ(Manager(run.dump)["IsGameFinished"].get<bool>(), c.finished);
    }
}

TEST_F(SandboxScenario, TheDeadFallAsARagdollAndAreRemovedFourSecondsLater) {
    struct Case {
        int frames;
        bool active;
    };
    const std::string zombie = "Stages/Sandbox_AllEnemy/Zombie Green";
    // Shot at frame 30: removed 4 s (240 frames) of game time later.
    for (const Case c : {Case{60, true}, Case{260, true}, Case{280, false}}) {
        // The removal is due at frame 30 + 240 = 270, so the runs of 260 and 280 frames look 10
        // frames to either side of it.
        const scenario::Run run = Play(1, "Sandbox_AllEnemy", {{30, "Zombie Green" + kHead}}, c.frames);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(Active(run.dump, zombie), c.active) << c.frames;
        EXPECT_TRUE(Component(run.dump, zombie, "Enemy")["isDead"].get<bool>());
        // A ragdoll needs both: the animator must be off so that it no longer poses the bones, and
        // the hips must not be kinematic so that physics can move them. Both are also checked at
        // 280, after the removal, as the inactive object can still be read from the dump.
        EXPECT_FALSE(Component(run.dump, zombie + "/model", "Animator")["enabled"].get<bool>());
        EXPECT_FALSE(Component(run.dump, zombie + "/model/hips", "Rigidbody")["isKinematic"].get<bool>());
        // The other zombie is not shot, so this death must not end the stage.
        EXPECT_EQ(Result(run.dump), -1);
    }
}

// Resuming wakes the living only: a corpse keeps its ragdoll, however the pause fell around its
// death (shot before the pause, or while paused).
TEST_F(SandboxScenario, ResumeLeavesTheDeadLyingAsRagdolls) {
    struct Case {
        int shot;
        std::vector<int> pauses;
    };
    const std::string zombie = "Stages/Sandbox_AllEnemy/Zombie Green";
    // The game is paused from frame 40 to 60; the shots fall before it (30) and inside it (45).
    // The run ends at 90, which is after the resume but well before a corpse is removed, so the
    // body is still there to look at.
    for (const Case& c : {Case{30, {40, 60}}, Case{45, {40, 60}}}) {
        SCOPED_TRACE("shot at " + std::to_string(c.shot));
        const scenario::Run run =
            Play(1, "Sandbox_AllEnemy", {{c.shot, "Zombie Green" + kHead}}, 90, c.pauses);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        ASSERT_TRUE(Component(run.dump, zombie, "Enemy")["isDead"].get<bool>());
        EXPECT_FALSE(Manager(run.dump)["isPaused"].get<bool>());
        EXPECT_FALSE(Component(run.dump, zombie + "/model", "Animator")["enabled"].get<bool>());
        EXPECT_FALSE(Component(run.dump, zombie + "/model/hips", "Rigidbody")["isKinematic"].get<bool>());
        // A pause turns gravity off on the bodies, so this shows that the resume gave it back to
        // the corpse too; without it the ragdoll would hang instead of fall.
        EXPECT_TRUE(Component(run.dump, zombie + "/model/hips", "Rigidbody")["useGravity"].get<bool>());
        // The living one walks on.
        EXPECT_TRUE(Component(run.dump, "Stages/Sandbox_AllEnemy/Zombie Red/model", "Animator")["enabled"]
                        .get<bool>());
    }
}

TEST_F(SandboxScenario, PauseFreezesTheActorsAndResumeRestoresTheirBodies) {
    struct Case {
        std::vector<int> pauses;
        bool animating, gravity;
    };
    const std::string zombie = "Stages/Sandbox_AllEnemy/Zombie Green";
    for (const Case& c : {Case{{30}, false, false}, Case{{30, 50}, true, true}}) {
        // A dump holds one moment only, so movement is found by comparing two runs of the same
        // script, one 30 frames longer. Both end after the last toggle at frame 50, and the
        // comparison needs headless runs to repeat exactly: while paused the two positions must be
        // equal to the last digit.
        const scenario::Run early = Play(1, "Sandbox_AllEnemy", {}, 60, c.pauses);
        const scenario::Run late = Play(1, "Sandbox_AllEnemy", {}, 90, c.pauses);
        ASSERT_EQ(early.exitCode, 0) << early.output;
        ASSERT_EQ(late.exitCode, 0) << late.output;
        // Each escape press toggles, so one press leaves the game paused and two leave it running.
        EXPECT_EQ(Manager(late.dump)["isPaused"].get<bool>(), c.pauses.size() == 1);
        EXPECT_EQ(Component(late.dump, zombie + "/model", "Animator")["enabled"].get<bool>(), c.animating);
        const nlohmann::json& hips = Component(late.dump, zombie + "/model/hips", "Rigidbody");
        EXPECT_TRUE(hips["isKinematic"].get<bool>());  // the bodies stay kinematic in life
        EXPECT_EQ(hips["useGravity"].get<bool>(), c.gravity);
        // Held still while paused, walking on once resumed.
        EXPECT_EQ(Position(early.dump, zombie) != Position(late.dump, zombie), c.animating);
    }
}

TEST_F(SandboxScenario, ADronePatrolsBackAndForthAndDropsItsCargoWhenShotDown) {
    struct Case {
        int frames;
        int index;
    };
    // The patrol drone turns at each end of its two targets.
    for (const Case c : {Case{100, 0}, Case{200, 1}, Case{300, 0}, Case{400, 1}}) {
        // The expected index alternates 0, 1, 0, 1 at steps of 100 frames. A drone that stopped at
        // its second target would fail at 300, and one that turned only once would fail at 400.
        const scenario::Run run = Play(11, "Sandbox_Drones", {}, c.frames);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(Component(run.dump, "Stages/Sandbox_Drones/DroneEx", "DroneEx")["index"], c.index)
            << c.frames;
    }
    const scenario::Run run = Play(11, "Sandbox_Drones", {{60, "DroneEx"}, {100, "Drone"}}, 300);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(Active(run.dump, "Stages/Sandbox_Drones/DroneEx"));
    EXPECT_FALSE(Active(run.dump, "Stages/Sandbox_Drones/Drone"));
    // Both crates left their drones for the world root and came down to the ground; the free-fall
    // crate is used up by its landing, the physics crate lies where it fell.
    int landed = 0;
    // Both crates have the same path, so a lookup by path could not tell them apart; the loop goes
    // over all objects and counts them. A path of just "Cargo", without a slash, means the crate
    // has no parent any more.
    for (const nlohmann::json& o : run.dump["objects"]) {
        if (o.value("path", "") != "Cargo") continue;
        ++landed;
        EXPECT_LT(o["transform"]["position"][1].get<double>(), 0.6);
    }
    EXPECT_EQ(landed, 2);
    EXPECT_EQ(Result(run.dump), -1);
}

TEST_F(SandboxScenario, AStageRowWithoutItsStageObjectLeavesEveryStageInactive) {
    // The stage name "none" is only a filler: Play uses it to build aim targets, and there are no
    // aims here. The scene is still Sandbox, because Run always loads that one, while row 13 asks
    // for a stage that is not among its children.
    const scenario::Run run = Play(13, "none", {}, 10);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("no child of \"Stages\" is named \"City_01\""), std::string::npos)
        << run.output;
    for (const nlohmann::json& o : run.dump["objects"]) {
        const std::string path = o.value("path", "");
        // 7 is the length of "Stages/", so the search starts behind the prefix and only direct
        // children, the stages themselves, are checked; the objects below them may keep their own
        // flags.
        if (path.rfind("Stages/", 0) == 0 && path.find('/', 7) == std::string::npos) {
            EXPECT_FALSE(o["active"].get<bool>()) << path;
        }
    }
}

}  // namespace
