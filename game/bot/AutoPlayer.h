#pragma once
// The autoplay bot (`sniper --autoplay`): plays the current stage with nothing but a player's
// input, fed through the run's input feed: a tap to start, a finger on the aim button dragged to
// put the crosshair on a target, the fire button, and the turn buttons to look around. Targets
// are chosen from what is on screen: live enemies projected with the main camera.
//
// At the end of each stage it writes one JSON line to standard output:
//   {"stage":"Sandbox_AllEnemy","result":"cleared","seconds":4.25,"shots":2,"hits":2,"headShots":0,
//    "coins":40}
// and ends the run (a run's frame limit, 600 headless unless --frames says otherwise, still holds);
// with --autoplay-stages N it goes through the result screen to the next stage until N are played.

#include "engine/core/World.h"
#include "engine/math/Vector.h"

#include <functional>
#include <string>

namespace engine {
class InputFeed;
class Object;
}  // namespace engine
class Enemy;
class GameManager;

class AutoPlayer final : public engine::FrameSystem {
public:
    struct StageReport {
        std::string stage;
        bool cleared = false;
        double seconds = 0.0;  // game time from the first touch to the stage's end
        int shots = 0, hits = 0, headShots = 0;
        int coins = 0;  // paid by the result screen's claim button; 0 when failed
        std::string Json() const;
    };

    explicit AutoPlayer(engine::InputFeed& feed);

    // Registers the run hook that plays every run started with --autoplay.
    static void Install();

    // Where each report goes; by default a line on standard output.
    std::function<void(const StageReport&)> onReport;
    // End the run after the report.
    bool quitAfterReport = true;

    void onAfterLateUpdate() override;
    void onReset() override;

private:
    enum class Phase { Start, Settle, Play, Done };
    struct Finger {
        int id;
        bool down = false;
        engine::Vector2 at{0, 0};
    };

    void Tap(Finger& f, engine::Vector2 at);
    void Down(Finger& f, engine::Vector2 at);
    void Move(Finger& f, engine::Vector2 at);
    void Up(Finger& f);
    void LiftTaps();
    // Where something to shoot is as the player sees it: its aim point on screen (off the screen
    // when the target is not in view: the HUD's indicators point the way), whether it is in view
    // with nothing solid in front, and how far the view must swing to it.
    struct Sight {
        const engine::Object* object = nullptr;
        engine::Vector2 screen{0, 0};
        bool inView = false;
        float yawDegrees = 0.0f;  // to the right of the view's forward, -180..180
        float distance = 0.0f;    // from the camera, metres
        engine::Vector3 world{0, 0, 0};
        bool safe = true;  // a shot at it harms no one to protect
    };

    void Play(GameManager& gm);
    // An enemy in view, an explosive worth a shot or a roulette slot; else the live enemy the
    // view is nearest to facing.
    bool ChooseTarget(GameManager& gm, Sight& sight) const;
    bool BlastSpares(const GameManager& gm, engine::Vector3 at) const;
    bool SightOf(const engine::Object* object, engine::Vector3 world, Sight& sight) const;
    engine::Vector3 AimPoint(const Enemy& e) const;
    void Steer(engine::Vector2 error);
    void Turn(float yawDegrees);
    void HoldAim();
    void Report(GameManager& gm);
    void CountHits(GameManager& gm);
    void Restart();
    void GoOn();

    engine::InputFeed& feed_;
    int stagesToPlay_ = 1, played_ = 0;  // --autoplay-stages
    Phase phase_ = Phase::Start;
    const GameManager* stageOf_ = nullptr;  // the stage played now (a new scene starts over)
    // Input scripts name fingers 0..9: the bot's stay recordable, clear of a player's first ones.
    Finger aim_{7}, fire_{8}, tap_{9};
    bool tapLift_ = false;  // the tap finger lifts next frame
    double phaseTime_ = 0.0, startTime_ = 0.0;
    int waitFrames_ = 0;
    engine::Vector2 gain_{-1.0f, -1.0f};  // screen pixels the target moves per pixel of drag
    engine::Vector2 lastDrag_{0, 0}, lastTarget_{0, 0};
    const engine::Object* target_ = nullptr;
    int onTargetFrames_ = 0;
    double turnUntil_ = 0.0;         // real time a turn button's quarter turn ends
    engine::Vector3 home_{0, 0, 0};  // a point straight ahead when the play began
    bool haveHome_ = false;
    double lastShotTime_ = -10.0;
    int shots_ = 0, hits_ = 0;
    int shotsSeen_ = -1, testsSeen_ = -1;  // the weapon's counters when last looked at
    int healthBefore_ = 0, pendingHitFrames_ = 0;
};
