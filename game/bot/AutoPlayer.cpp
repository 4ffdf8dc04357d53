#include "game/bot/AutoPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputFeed.h"
#include "engine/input/Screen.h"
#include "engine/input/TouchButton.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/data/Stage.h"
#include "game/data/StageManager.h"
#include "game/data/RocketLauncherData.h"
#include "game/data/WeaponData.h"
#include "game/presentation/GameUIAnchor.h"
#include "game/controls/GameControlShot.h"
#include "game/screens/ResultUI.h"
#include "game/screens/Roulette.h"
#include "game/screens/RouletteStage.h"
#include "game/screens/UnlockItemLastUI.h"
#include "game/services/ConsentScreen.h"
#include "game/stage/GameManager.h"
#include "game/world/Enemy.h"
#include "game/world/ExplosiveObject.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

using namespace engine;

namespace {

// Bone paths of the points aimed at: the chest, the largest part that stays put while walking, or
// the head when a body shot would not kill.
constexpr const char* kChest = "model/hips/spine_01/spine_02";
constexpr const char* kHead = "model/hips/spine_01/spine_02/spine_03/neck/head";

constexpr double kSettleSeconds = 0.4;  // the camera's move to the battlefield after the first touch
constexpr float kOnTargetPixels = 5.0f;
constexpr float kOnTargetMetres = 0.05f;
constexpr float kWaitAbove = 3.0f;    // metres above an unsafe target the view waits
constexpr float kBlastMargin = 0.5f;  // metres kept between a rocket's blast and the one to protect
constexpr float kMaxDragPerFrame = 40.0f;
constexpr double kShotInterval = 0.35;  // real seconds between presses of the fire button
constexpr double kTurnSeconds = 1.0;    // a turn button's quarter turn (0.9 s) and a frame or so
constexpr float kTurnAboveDegrees = 70.0f;

Vector2 Centre() {
    return {static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f};
}

bool OnScreen(Vector2 p, float margin) {
    return p.x >= margin && p.y >= margin && p.x <= static_cast<float>(Screen::width()) - margin &&
           p.y <= static_cast<float>(Screen::height()) - margin;
}

// How many pixels a metre across covers at `distance` in front of the main camera.
float PixelsPerMetre(float distance) {
    const Camera* cam = Camera::main();
    if (!cam || distance <= 0.01f) return 1000.0f;
    const float focal =
        static_cast<float>(Screen::height()) * 0.5f / std::tan(cam->fieldOfView * 0.5f / 57.29578f);
    return focal / distance;
}

GameUIAnchor* Anchor() { return FindObjectOfType<GameUIAnchor>(); }

std::optional<Vector2> ButtonPoint(const Component* c) {
    if (!c || !c->gameObject()->activeInHierarchy()) return std::nullopt;
    if (const auto* t = dynamic_cast<const TouchButton*>(c)) {
        if (!t->takesTouches()) return std::nullopt;
        return t->area().center();
    }
    const auto* rt = c->gameObject()->GetComponent<ui::RectTransform>();
    if (!rt || !rt->laidOut()) return std::nullopt;
    return rt->worldRect().center();
}

// Hit points left on the enemies and the objects a shot can hit.
int EnemyHealth(const GameManager& gm) {
    int total = 0;
    for (const Ref<Enemy>& e : gm.enemys)
        if (e) total += std::max(0, e->health);
    for (const Ref<StaticObject>& o : gm.staticObjs)
        if (o) total += std::max(0, o->health);
    return total;
}

// A roulette wheel turns its slots past a fixed point: the top of their circle, where the bot
// waits for a slot still to be hit.
bool RoulettePoint(const RouletteStage& r, Vector2& screen) {
    const Camera* cam = Camera::main();
    if (!cam || !r.rouletteObject || r.finished) return false;
    float radius = 0.0f;
    const Vector3 centre = r.rouletteObject->transform()->position();
    for (const Ref<RouletteObject>& slot : r.rouletteTargets)
        if (slot) radius = std::max(radius, Vec3::Distance(slot->transform()->position(), centre));
    const Vector3 p = cam->WorldToScreenPoint(centre + Vector3{0, radius, 0});
    if (p.z <= 0.0f) return false;
    screen = {p.x, p.y};
    return OnScreen(screen, 2.0f);
}

// A slot not yet hit under the crosshair now.
bool RouletteSlotInSight() {
    const Camera* cam = Camera::main();
    if (!cam) return false;
    RaycastHit hit;
    if (!Physics::Raycast(cam->ScreenPointToRay({Centre().x, Centre().y, 0.0f}), hit) || !hit.collider)
        return false;
    const RouletteObject* slot = hit.collider->GetComponentInParent<RouletteObject>();
    return slot && slot->health > 0;
}

}  // namespace

std::string AutoPlayer::StageReport::Json() const {
    return fmt::format(
        R"({{"stage":"{}","result":"{}","seconds":{:.2f},"shots":{},"hits":{},"headShots":{},"coins":{}}})",
        stage, cleared ? "cleared" : "failed", seconds, shots, hits, headShots, coins);
}

AutoPlayer::AutoPlayer(InputFeed& feed) : feed_(feed) {
    onReport = [](const StageReport& r) {
        std::fputs((r.Json() + "\n").c_str(), stdout);
        std::fflush(stdout);
    };
}

void AutoPlayer::Install() {
    Application::addFlag({"--autoplay-stages", "N",
                          "with --autoplay: play N stages one after another (claiming a win, replaying\n"
                          "a loss on the result screen), then end the run",
                          [](const std::string& v) -> std::optional<std::string> {
                              int n = 0;
                              auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
                              if (ec != std::errc() || end != v.data() + v.size() || n < 1)
                                  return "\"" + v + "\" is not a whole number of stages, 1 or more";
                              return std::nullopt;
                          }});
    static std::unique_ptr<AutoPlayer> bot;
    Application::addRunHook({[](const AppOptions& o) {
                                 InputFeed* feed = Application::inputFeed();
                                 if (!o.has("--autoplay") || !feed) return;
                                 bot = std::make_unique<AutoPlayer>(*feed);
                                 if (auto n = o.value("--autoplay-stages"))
                                     bot->stagesToPlay_ = std::stoi(*n);
                                 World::instance().addSystem(bot.get());
                             },
                             [] {
                                 if (!bot) return;
                                 World::instance().removeSystem(bot.get());
                                 bot.reset();
                             }});
}

void AutoPlayer::onReset() {
    stageOf_ = nullptr;
    Restart();
}

void AutoPlayer::Restart() {
    phase_ = Phase::Start;
    aim_.down = fire_.down = tap_.down = false;
    tapLift_ = false;
    gain_ = {-1.0f, -1.0f};
    target_ = nullptr;
    onTargetFrames_ = waitFrames_ = 0;
    turnUntil_ = 0.0;
    haveHome_ = false;
    shots_ = hits_ = pendingHitFrames_ = 0;
    shotsSeen_ = testsSeen_ = -1;
    lastShotTime_ = -10.0;
}

void AutoPlayer::Down(Finger& f, Vector2 at) {
    f.at = at;
    f.down = true;
    feed_.fingerDown(f.id, at);
}
void AutoPlayer::Move(Finger& f, Vector2 at) {
    if (!f.down || at == f.at) return;
    f.at = at;
    feed_.fingerMove(f.id, at);
}
void AutoPlayer::Up(Finger& f) {
    if (!f.down) return;
    f.down = false;
    feed_.fingerUp(f.id, f.at);
}
// Down now, up in the next frame (the feed keeps the two apart by a frame in any case).
void AutoPlayer::Tap(Finger& f, Vector2 at) {
    if (f.down) return;
    Down(f, at);
    tapLift_ = true;
}
void AutoPlayer::LiftTaps() {
    if (!tapLift_) return;
    tapLift_ = false;
    Up(tap_);
    Up(fire_);
}

void AutoPlayer::onAfterLateUpdate() {
    const Physics::ObserverQueries observing;  // a replay without the bot must play out the same
    LiftTaps();
    // The ad consent question comes before any play; the bot answers it as a careful player
    // would, with no personalised ads.
    if (const ConsentScreen* consent = FindObjectOfType<ConsentScreen>()) {
        const Transform* decline = consent->transform()->Find("Panel/Decline");
        const auto* rt = decline ? decline->gameObject()->GetComponent<ui::RectTransform>() : nullptr;
        if (rt && rt->laidOut() && ++waitFrames_ % 20 == 10) Tap(tap_, rt->worldRect().center());
        return;
    }
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return;
    if (gm != stageOf_) {  // a new stage scene
        stageOf_ = gm;
        Restart();
    }
    const double now = Time::realtimeD();
    switch (phase_) {
        case Phase::Start:
            if (gm->isFirstTouch) {
                phase_ = Phase::Settle;
                phaseTime_ = now;
                startTime_ = Time::timeD();
            } else if (++waitFrames_ % 20 == 10) {
                Tap(tap_, Centre());
            }
            break;
        case Phase::Settle:
            if (now - phaseTime_ >= kSettleSeconds) phase_ = Phase::Play;
            break;
        case Phase::Play:
            CountHits(*gm);
            if (gm->IsGameFinished) {
                Report(*gm);
                phase_ = Phase::Done;
                break;
            }
            if (!gm->isPaused) Play(*gm);
            break;
        case Phase::Done:
            if (played_ < stagesToPlay_) GoOn();
            break;
    }
}

void AutoPlayer::GoOn() {
    // The result screen as a player meets it: spin a roulette's wheel, decline an unlock offer,
    // then claim a win or replay a loss; the next scene starts the stage over.
    if (++waitFrames_ % 30 != 15) return;
    std::optional<Vector2> at;
    // A roulette stage's spin panel comes first: its spin opens the claim.
    if (const Roulette* wheel = FindObjectOfType<Roulette>(); wheel && !wheel->oneClick)
        for (const ui::Button* b : wheel->gameObject()->GetComponentsInChildren<ui::Button>())
            if (b->gameObject()->name() == "SpinButton") at = ButtonPoint(b);
    if (at) {
        Tap(tap_, *at);
        return;
    }
    const ResultUI* result = FindObjectOfType<ResultUI>();
    if (!result) return;
    if (const UnlockItemLastUI* offer = result->unlockLast.get();
        offer && offer->gameObject()->activeInHierarchy() && offer->noThankButton)
        at = ButtonPoint(offer->noThankButton->GetComponent<ui::RectTransform>());
    if (!at) at = ButtonPoint(result->claimButton.get());
    if (!at) at = ButtonPoint(result->replayButton.get());
    if (at) Tap(tap_, *at);
}

Vector3 AutoPlayer::AimPoint(const Enemy& e) const {
    const WeaponData* weapon = GameManager::CurrentWeapon();
    // A climber shows little of its head to the wall's side.
    const bool head = weapon && e.health > weapon->damage && !e.climbing;
    const Transform* part = e.transform()->Find(head ? kHead : kChest);
    if (!part) part = e.transform()->Find(kChest);
    return part ? part->position() : e.transform()->position() + Vector3{0, 1.0f, 0};
}

bool AutoPlayer::SightOf(const Object* object, Vector3 world, Sight& sight) const {
    const Camera* cam = Camera::main();
    if (!cam) return false;
    const Transform* view = cam->transform();
    const Vector3 from = view->position();
    const Vector3 local = view->InverseTransformDirection(world - from);
    sight.object = object;
    sight.yawDegrees = std::atan2(local.x, local.z) * 57.29578f;
    sight.distance = Vec3::Magnitude(world - from);
    sight.world = world;
    Vector3 p = cam->WorldToScreenPoint(world);
    if (p.z <= 0.0f) {
        // Behind: a point far out to the same side, so the drag still goes the right way.
        const float ahead = 0.05f * std::max(0.1f, std::hypot(local.x, local.y));
        p = cam->WorldToScreenPoint(from + view->right() * local.x + view->up() * local.y +
                                    view->forward() * ahead);
    }
    sight.screen = {p.x, p.y};
    sight.inView = p.z > 0.0f && OnScreen(sight.screen, 2.0f);
    if (!sight.inView) return true;
    // In view only when the first solid thing on the line is the target itself.
    const Vector3 line = world - from;
    const float length = Vec3::Magnitude(line);
    if (length < 0.01f) return true;
    std::vector<RaycastHit> hits = Physics::RaycastAll(from, line / length, length + 0.5f);
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    const auto* target = dynamic_cast<const Component*>(object);
    for (const RaycastHit& h : hits) {
        if (!h.collider) continue;
        if (target && h.collider->transform()->IsChildOf(target->transform())) break;
        if (dynamic_cast<const MeshCollider*>(h.collider) || dynamic_cast<const BoxCollider*>(h.collider)) {
            sight.inView = false;
            break;
        }
    }
    return true;
}

bool AutoPlayer::BlastSpares(const GameManager& gm, Vector3 at) const {
    // Only a rocket's blast reaches past its target; it must not reach the one to protect.
    const auto* rocket = dynamic_cast<const RocketLauncherData*>(GameManager::CurrentWeapon());
    if (!rocket) return true;
    for (const Ref<Actor>& a : gm.actors)
        if (a && a->IsNPC() && a->IsLive() && a->gameObject()->activeInHierarchy() &&
            Vec3::Distance(a->transform()->position(), at) <= rocket->damageRadius + kBlastMargin)
            return false;
    return true;
}

bool AutoPlayer::ChooseTarget(GameManager& gm, Sight& sight) const {
    if (const RouletteStage* r = RouletteStage::Instance.get()) {
        sight = Sight{};
        sight.object = r;
        sight.inView = RoulettePoint(*r, sight.screen);
        return sight.inView;
    }
    const Vector2 centre = Centre();
    bool found = false;
    float bestScore = 0.0f;
    auto consider = [&](const Sight& s) {
        // In view beats out of view; then the current target; then the one nearest the crosshair
        // (or the smallest swing of the view).
        float score =
            s.inView ? Vec2::Distance(s.screen, centre)
                     : 100000.0f + std::abs(s.yawDegrees) * 100.0f + Vec2::Distance(s.screen, centre) * 0.01f;
        if (s.object == target_) score -= 50000.0f;
        if (!s.safe) score += 400000.0f;
        if (!found || score < bestScore) {
            found = true;
            bestScore = score;
            sight = s;
        }
    };
    for (const Ref<Enemy>& ref : gm.enemys) {
        Enemy* e = ref.get();
        if (!e || !e->IsLive() || e->isDead || !e->gameObject()->activeInHierarchy()) continue;
        Sight s;
        if (!SightOf(e, AimPoint(*e), s)) continue;
        s.safe = BlastSpares(gm, s.world);
        consider(s);
    }
    // An explosive with two enemies or more in its blast and no one to protect beats them all.
    for (const Ref<StaticObject>& ref : gm.staticObjs) {
        const auto* x = dynamic_cast<const ExplosiveObject*>(ref.get());
        if (!x || !x->IsLive() || !x->gameObject()->activeInHierarchy()) continue;
        const Vector3 at = x->transform()->position();
        int inBlast = 0;
        bool spares = true;
        for (const Ref<Actor>& a : gm.actors) {
            if (!a || !a->IsLive() || !a->gameObject()->activeInHierarchy()) continue;
            if (Vec3::Distance(a->transform()->position(), at) > x->damageRadius) continue;
            if (a->IsNPC())
                spares = false;
            else
                ++inBlast;
        }
        Sight s;
        if (!spares || inBlast < 2 || !SightOf(x, at + Vector3{0, 0.4f, 0}, s) || !s.inView) continue;
        sight = s;
        return true;
    }
    return found;
}

void AutoPlayer::Steer(Vector2 error) {
    // The crosshair is the screen centre; a drag moves the target by `gain_` times its length.
    Vector2 drag{-error.x / gain_.x * 0.6f, -error.y / gain_.y * 0.6f};
    drag.x = std::clamp(drag.x, -kMaxDragPerFrame, kMaxDragPerFrame);
    drag.y = std::clamp(drag.y, -kMaxDragPerFrame, kMaxDragPerFrame);
    Vector2 at = aim_.at + drag;
    // A finger about to leave the screen starts over from the aim button.
    if (!OnScreen(at, 4.0f)) {
        Up(aim_);
        return;
    }
    lastDrag_ = at - aim_.at;
    Move(aim_, at);
}

void AutoPlayer::Turn(float yawDegrees) {
    // A quarter turn with the turn buttons is quicker than a long drag; the scope goes first.
    GameUIAnchor* anchor = Anchor();
    if (!anchor) return;
    const std::optional<Vector2> button =
        ButtonPoint(yawDegrees > 0.0f ? anchor->buttonRight.get() : anchor->buttonLeft.get());
    if (!button) return;
    Up(aim_);
    Tap(tap_, *button);
    turnUntil_ = Time::realtimeD() + kTurnSeconds;
    target_ = nullptr;
}

void AutoPlayer::HoldAim() {
    // Into the scope: a finger on the aim button, held; it is the finger that aims.
    GameUIAnchor* anchor = Anchor();
    const std::optional<Vector2> aimAt = anchor ? ButtonPoint(anchor->etcButtonAim.get()) : std::nullopt;
    Down(aim_, aimAt.value_or(Centre()));
    lastDrag_ = {0, 0};
    onTargetFrames_ = 0;
}

void AutoPlayer::Play(GameManager& gm) {
    const double now = Time::realtimeD();
    if (now < turnUntil_) return;
    if (const Camera* cam = Camera::main(); cam && !haveHome_) {
        home_ = cam->transform()->position() + cam->transform()->forward() * 20.0f;
        haveHome_ = true;
    }
    Sight sight;
    if (!ChooseTarget(gm, sight)) {
        // Nothing to shoot yet (enemies still to come): back to where the play began.
        target_ = nullptr;
        if (!haveHome_ || !SightOf(nullptr, home_, sight)) return;
    } else if (!sight.safe) {
        // Waiting for the target to leave the one to protect: the view well above it, so the
        // lock gauge does not fire either.
        const Object* waitingFor = sight.object;
        if (!SightOf(waitingFor, sight.world + Vector3{0, kWaitAbove, 0}, sight)) return;
        sight.safe = false;
    }
    if (sight.object && std::abs(sight.yawDegrees) > kTurnAboveDegrees) {
        Turn(sight.yawDegrees);
        return;
    }
    if (!aim_.down) {
        HoldAim();
        target_ = sight.object;
        lastTarget_ = sight.screen;
        return;
    }
    if (sight.object != target_) {
        target_ = sight.object;
        lastDrag_ = {0, 0};
        onTargetFrames_ = 0;
    } else {
        // Learn how far a drag moves the view, axis by axis, from what the last one did.
        const Vector2 moved = sight.screen - lastTarget_;
        for (int axis = 0; axis < 2; ++axis) {
            const float d = axis == 0 ? lastDrag_.x : lastDrag_.y;
            const float m = axis == 0 ? moved.x : moved.y;
            float& g = axis == 0 ? gain_.x : gain_.y;
            if (std::abs(d) < 2.0f) continue;
            const float measured = m / d;
            if (std::isfinite(measured) && std::abs(measured) > 0.02f && std::abs(measured) < 50.0f)
                g = g * 0.6f + measured * 0.4f;
        }
    }
    lastTarget_ = sight.screen;
    const Vector2 error = sight.screen - Centre();
    // Close enough is a few centimetres at the target, however far or zoomed it is.
    const float tolerance =
        std::clamp(kOnTargetMetres * PixelsPerMetre(sight.distance), 1.0f, kOnTargetPixels);
    const float miss = Vec2::Magnitude(error);
    if (miss <= tolerance)
        ++onTargetFrames_;
    else
        onTargetFrames_ = 0;
    if (miss > 0.75f)
        Steer(error);
    else
        lastDrag_ = {0, 0};
    // Held on a target in view: the lock gauge may fire by itself; the fire button makes sure.
    GameUIAnchor* anchor = Anchor();
    const bool roulette = dynamic_cast<const RouletteStage*>(sight.object) != nullptr;
    if (sight.object && sight.inView && sight.safe && onTargetFrames_ >= 3 &&
        now - lastShotTime_ >= kShotInterval && anchor && (!roulette || RouletteSlotInSight())) {
        if (auto p = ButtonPoint(anchor->etcButtonFire.get())) {
            Tap(fire_, *p);
            lastShotTime_ = now;
        }
    }
}

void AutoPlayer::CountHits(GameManager& gm) {
    // The shots the weapon took (a held trigger or the lock gauge fire too, a tap in the wrong
    // moment does not) and the hits among them, from the shot's own records.
    const GameControlShot* shot = FindObjectOfType<GameControlShot>();
    if (!shot) return;
    if (shotsSeen_ < 0) {
        shotsSeen_ = shot->shotCount;
        testsSeen_ = shot->hitTestCount;
    }
    const int fired = shot->shotCount - shotsSeen_;
    const int tested = shot->hitTestCount - testsSeen_;
    shotsSeen_ = shot->shotCount;
    testsSeen_ = shot->hitTestCount;
    shots_ += std::max(0, fired);
    if (tested > 0 && std::any_of(shot->hitList.begin(), shot->hitList.end(),
                                  [](const HitData& h) { return h.actor || h.obj; }))
        hits_ += tested;
    // A rocket has no hit test: a hit is the damage its blast does.
    if (fired > 0 && dynamic_cast<const RocketLauncherData*>(GameManager::CurrentWeapon())) {
        healthBefore_ = EnemyHealth(gm);
        pendingHitFrames_ = 150;
    }
    if (pendingHitFrames_ <= 0) return;
    if (EnemyHealth(gm) < healthBefore_) {
        ++hits_;
        pendingHitFrames_ = 0;
        return;
    }
    --pendingHitFrames_;
}

void AutoPlayer::Report(GameManager& gm) {
    Up(aim_);
    Up(fire_);
    StageReport r;
    const Stage* stage = gm.currentStage.get();
    r.stage = stage ? stage->gameObject()->name() : std::string("?");
    r.cleared = gm.lastGameResult == 1;
    r.seconds = Time::timeD() - startTime_;
    r.shots = shots_;
    r.hits = hits_;
    r.headShots = gm.GameResultHeadShotCount;
    // What the result screen pays without the ad: the stage's points, ten a head shot, the boxes.
    if (r.cleared) {
        const StageManager* sm = StageManager::Instance();
        r.coins = (sm ? sm->point : 0) + r.headShots * 10 + (stage ? stage->GetHPBoxPoint() : 0);
    }
    if (onReport) onReport(r);
    waitFrames_ = 0;
    ++played_;
    if (quitAfterReport && played_ >= stagesToPlay_) World::instance().quit();
}
