#pragma once
// `sniper --report FILE`: after each stage, the file is written again with every stage played so
// far, one JSON object a line: the stage, its result, why it was lost (when it was), and each
// shot with its time (game seconds from the first touch), the target and body part of the first
// thing it hit, the damage dealt there and the lock time (seconds the target was in the sights
// before the shot). A stage the run ends in the middle of is written as "unfinished".
//
//   {"stage":"Sandbox_Chain","result":"failed","reason":"the time ran out","seconds":30.02,
//    "shots":[{"time":2.41,"target":"Stages/Sandbox_Chain/Barrel A","part":null,"damage":30,
//              "lockTime":0.8,"alsoHit":[]}]}

#include "engine/core/World.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

class GameManager;
class GameControlShot;
class TargetProgress;

class ShotReport final : public engine::FrameSystem {
public:
    // Registers --report and the run hook that reports every run started with it.
    static void Install();

    explicit ShotReport(std::string file) : file_(std::move(file)) {}

    void onAfterLateUpdate() override;
    void onReset() override { gm_ = nullptr; }
    // A stage still being played when the run ends is written as "unfinished".
    void EndOfRun();

    // Why a finished, lost stage was lost, from what the stage shows at its end.
    static std::string LossReason(const GameManager& gm, double playedSeconds);

    const std::vector<nlohmann::ordered_json>& Stages() const { return stages_; }

private:
    void StartStage(GameManager& gm);
    void RecordShots(GameManager& gm);
    void FinishStage(GameManager& gm, bool ended);
    double PlayedSeconds() const;

    std::string file_;
    const GameManager* gm_ = nullptr;
    bool reported_ = false;
    double loadedAt_ = 0.0, firstTouchAt_ = -1.0;
    int shotCount_ = 0, hitTestCount_ = 0;
    // The last stretch with a target in the sights: when it began and, once over, how long it ran.
    bool locking_ = false;
    double lockSince_ = 0.0, lastLock_ = 0.0, lockEndedAt_ = -1.0;
    nlohmann::ordered_json shots_ = nlohmann::ordered_json::array();
    std::vector<nlohmann::ordered_json> stages_;
};
