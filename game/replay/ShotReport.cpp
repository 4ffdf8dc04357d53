/*
 * Watches the game once a frame, after the late update, and turns what changed into a report of
 * each stage and its shots. A GameManager other than the remembered one starts a new stage; from
 * then on, the difference between the shot counters and their last seen values tells how many
 * shots to add. The time a target has been in the sights is followed alongside and attached to
 * those shots. When the stage finishes, or the run ends during it, its record joins the list of
 * stages and the whole file is written again. After that nothing is recorded until another stage
 * starts.
 */
#include "game/replay/ShotReport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Application.h"
#include "game/controls/GameControlShot.h"
#include "game/controls/GameController.h"
#include "game/data/RocketLauncherData.h"
#include "game/data/Stage.h"
#include "game/replay/WriteFileWhole.h"
#include "game/stage/GameManager.h"
#include "game/world/Actor.h"
#include "game/world/HitData.h"
#include "game/world/StaticObject.h"
#include "game/world/TargetProgress.h"

#include <cmath>
#include <cstdio>
#include <memory>

using namespace engine;
using json = nlohmann::ordered_json;

namespace {

constexpr double kLockGrace = 0.25;  // s: a lock that ended this recently still belongs to the shot

// Keeps three decimals, so 2.4137 becomes 2.414.
double Rounded(double v) { return std::round(v * 1000.0) / 1000.0; }

const char* PartName(HitPart::Parts p) {
    switch (p) {
        case HitPart::Parts::Hips: return "Hips";
        case HitPart::Parts::Body: return "Body";
        case HitPart::Parts::Shoulder: return "Shoulder";
        case HitPart::Parts::Elbow: return "Elbow";
        case HitPart::Parts::Head: return "Head";
        case HitPart::Parts::UpperLeg: return "UpperLeg";
        case HitPart::Parts::LowerLeg: return "LowerLeg";
        default: return nullptr;
    }
}

// The most specific owner names the target: the actor, then the static object, then the bare
// collider. With none of them the target stays null. A body part is given only for actors, and
// stays null when PartName has no name for it.
json Hit(const HitData& h) {
    json out = {{"target", nullptr}, {"part", nullptr}, {"damage", h.damage}};
    const HitPart* part = h.collider ? h.collider->GetComponent<HitPart>() : nullptr;
    if (h.actor) {
        out["target"] = h.actor->gameObject()->path();
        if (part && PartName(part->part)) out["part"] = PartName(part->part);
        // A head hit is reported at twice the damage in the hit record: 30 becomes 60.
        if (HitPart::IsHead(h.collider.get())) out["damage"] = h.damage * 2;
    } else if (h.obj) {
        out["target"] = h.obj->gameObject()->path();
    } else if (h.collider) {
        out["target"] = h.collider->gameObject()->path();
    }
    return out;
}

}  // namespace

// Resets what belongs to one stage but leaves stages_ alone, since every later write of the file
// repeats the earlier stages.
void ShotReport::StartStage(GameManager& gm) {
    gm_ = &gm;
    reported_ = false;
    loadedAt_ = Time::timeD();
    firstTouchAt_ = -1.0;
    const GameControlShot* shot =
        gm.gameController ? gm.gameController->GetComponent<GameControlShot>() : nullptr;
    // The counters as they stand now are the baseline, so shots counted before this point are not
    // credited to this stage.
    shotCount_ = shot ? shot->shotCount : 0;
    hitTestCount_ = shot ? shot->hitTestCount : 0;
    locking_ = false;
    lastLock_ = 0.0;
    lockEndedAt_ = -1.0;
    shots_ = json::array();
}

// Until the first touch the clock runs from the start of the stage; a negative firstTouchAt_ means
// no touch yet. Loaded at 100, touched at 103 and asked at 105.5, it gives 2.5.
double ShotReport::PlayedSeconds() const {
    return Time::timeD() - (firstTouchAt_ >= 0.0 ? firstTouchAt_ : loadedAt_);
}

void ShotReport::RecordShots(GameManager& gm) {
    const GameControlShot* shot =
        gm.gameController ? gm.gameController->GetComponent<GameControlShot>() : nullptr;
    if (!shot) return;
    const int tests = shot->hitTestCount - hitTestCount_;
    const int shots = shot->shotCount - shotCount_;
    // The baselines move on before the early return, so a counter that went down adds no shots and
    // later shots are counted from its new value.
    hitTestCount_ = shot->hitTestCount;
    shotCount_ = shot->shotCount;
    if (tests <= 0 && shots <= 0) return;
    const double now = Time::timeD();
    // A lock still running counts up to now; one that just ended counts with its full length. For
    // a lock from 10.0 to 10.8, a shot at 10.9 gets 0.8, while one at 11.2 is past the grace and
    // gets 0.
    const double lock = locking_                                                  ? now - lockSince_
                        : lockEndedAt_ >= 0.0 && now - lockEndedAt_ <= kLockGrace ? lastLock_
                                                                                  : 0.0;
    // All entries of one frame share the same time and lock time; an entry left unchanged reads as
    // a shot that hit nothing.
    auto entry = [&]() {
        return json{
            {"time", Rounded(PlayedSeconds())}, {"target", nullptr},       {"part", nullptr}, {"damage", 0},
            {"lockTime", Rounded(lock)},        {"alsoHit", json::array()}};
    };
    // Only the last hit test of a frame leaves its records; earlier ones are counted, unnamed.
    for (int i = 0; i + 1 < tests; ++i) {
        json e = entry();
        e["target"] = "(not seen: more than one shot in a frame)";
        shots_.push_back(std::move(e));
    }
    // With three hit tests in a frame, the loop above has written two unnamed entries and this one
    // takes the hit list. The first hit fills the entry itself and the rest go into "alsoHit"; an
    // empty list leaves a miss.
    if (tests > 0) {
        json e = entry();
        for (std::size_t i = 0; i < shot->hitList.size(); ++i) {
            json h = Hit(shot->hitList[i]);
            if (i == 0) {
                e["target"] = h["target"];
                e["part"] = h["part"];
                e["damage"] = h["damage"];
            } else {
                e["alsoHit"].push_back(std::move(h));
            }
        }
        shots_.push_back(std::move(e));
    }
    // A rocket casts no hit test: its blast is what it hits.
    const auto* rocket = dynamic_cast<const RocketLauncherData*>(GameManager::CurrentWeapon());
    // Starting at tests leaves only the shots that had no hit test: two shots and no tests give
    // two blast entries, one of each gives none. The damage is the weapon's own figure, not what
    // the blast dealt.
    for (int i = tests; rocket && i < shots; ++i) {
        json e = entry();
        e["target"] = "(rocket blast)";
        e["damage"] = rocket->damage;
        shots_.push_back(std::move(e));
    }
}

// Several reasons can hold at once and the first match wins, so the order of the tests is part of
// the result. The last line is what remains when no other test fits.
std::string ShotReport::LossReason(const GameManager& gm, double playedSeconds) {
    if (gm.IsVIPDead()) return "the VIP was killed";
    if (gm.health <= 0) return "the player's health ran out";
    const Stage* stage = gm.currentStage.get();
    // The empty() tests here and below keep a stage that never had such objects from counting as
    // one that lost them all.
    if (stage && !stage->hpBoxs.empty() && !stage->GetBottomHPBox()) return "every HP box was destroyed";
    if (stage && !stage->castleHitObjects.empty() && !stage->IsLiveCastleHitObjects())
        return "every castle target was destroyed";
    // The small margin allows for a clock that stops just short: with a playTime of 30, anything
    // from 29.95 s counts. A playTime of 0 or less skips this test.
    if (stage && stage->playTime > 0 && playedSeconds >= stage->playTime - 0.05) return "the time ran out";
    return "an enemy reached its goal";
}

void ShotReport::FinishStage(GameManager& gm, bool ended) {
    reported_ = true;
    const double played = PlayedSeconds();
    // The game's result is looked at only for a stage that has ended; otherwise the record says
    // "unfinished" and gives no reason.
    const bool cleared = ended && gm.lastGameResult == 1;
    json stage = {{"stage", gm.currentStage ? gm.currentStage->gameObject()->name() : std::string("?")},
                  {"result", !ended    ? "unfinished"
                             : cleared ? "cleared"
                                       : "failed"},
                  {"reason", !ended || cleared ? json(nullptr) : json(LossReason(gm, played))},
                  {"seconds", Rounded(played)},
                  {"shots", shots_}};
    stages_.push_back(std::move(stage));
    std::string text;
    // dump() without an indent keeps each stage on a single line.
    for (const json& s : stages_) text += s.dump() + "\n";
    if (auto why = replay::WriteFileWhole(file_, text))
        std::fprintf(stderr, "sniper: --report: %s\n", why->c_str());
}

void ShotReport::onAfterLateUpdate() {
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return;
    // onReset clears gm_, so after a reset the next manager starts a new stage even if it sits at
    // the same address as the old one.
    if (gm != gm_) StartStage(*gm);
    if (reported_) return;
    const double now = Time::timeD();
    // Set before RecordShots, so that a shot fired in the frame of the first touch gets time 0.
    if (firstTouchAt_ < 0.0 && gm->isFirstTouch) firstTouchAt_ = now;
    const TargetProgress* progress = FindObjectOfType<TargetProgress>();
    const bool inSights = progress && progress->targetState == TargetProgress::TARGET_EXIST;
    // Only changes are acted on: entering the sights starts the clock, leaving stores the length.
    // This runs before RecordShots so that a shot in the frame the target is lost still finds the
    // lock just ended.
    if (inSights && !locking_) {
        locking_ = true;
        lockSince_ = now;
    } else if (!inSights && locking_) {
        locking_ = false;
        lastLock_ = now - lockSince_;
        lockEndedAt_ = now;
    }
    RecordShots(*gm);
    if (gm->IsGameFinished) FinishStage(*gm, true);
}

void ShotReport::EndOfRun() {
    GameManager* gm = GameManager::Instance.get();
    // Only a stage that onAfterLateUpdate has seen and not yet written is reported, which keeps a
    // finished stage from appearing twice.
    if (gm && gm == gm_ && !reported_) FinishStage(*gm, gm->IsGameFinished);
}

void ShotReport::Install() {
    Application::addFlag({"--report", "FILE",
                          "after each stage, write every stage so far: its shots (time, target, body part,\n"
                          "damage, lock time) and why it was lost",
                          [](const std::string& file) { return replay::CannotCreate(file); }});
    static std::unique_ptr<ShotReport> report;
    Application::addRunHook({[](const AppOptions& o) {
                                 auto file = o.value("--report");
                                 if (!file) return;
                                 report = std::make_unique<ShotReport>(*file);
                                 World::instance().addSystem(report.get());
                             },
                             [] {
                                 if (!report) return;
                                 // The last stage is written while the report still exists, and
                                 // the system is removed from the world before the object it
                                 // points to is destroyed.
                                 report->EndOfRun();
                                 World::instance().removeSystem(report.get());
                                 report.reset();
                             }});
}
