#pragma once
// Owns every tween (a pool of records addressed by TweenHandle) and steps them at their points
// of the frame: Fixed tweens after each fixed step, Normal ones after Update, Late ones after
// LateUpdate. Scaled tweens advance by Time::deltaTimeD(), independent ones by
// Time::unscaledDeltaTimeD(), Fixed ones by the fixed step whatever their flag.
//
// Rules that hold whatever callbacks do: a tween created during an update first moves in the
// next update of its type; callbacks may create, kill or complete any tween, themselves
// included; a slot is recycled only once no update or callback is running.
//
// Main thread only, like everything that touches scene objects.
//
// Shakes and punches lift their offsets off their targets at the end of every frame (after
// rendering) and put them back at their next update, so code that sets the value outright
// during the frame (a camera routine) and code that nudges it both combine with the shake.

#include "engine/core/World.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenRecord.h"

#include <memory>
#include <vector>

namespace engine {

class TweenSystem final : public FrameSystem {
public:
    static TweenSystem& instance();
    // Registers the system with the World once; later calls do nothing.
    static void install();

    // Steps every tween of `type` by hand (tests, tools). Fixed tweens use scaledDt.
    void update(UpdateType type, double scaledDt, double unscaledDt);
    // Takes every shake and punch offset off its target until that tween's next update.
    void liftOffsets();

    TweenHandle create(detail::Track track, float duration);

    // By target (exact object identity; null matches nothing). Return how many were affected.
    int kill(const Object* target, bool complete);
    int complete(const Object* target);
    bool isTweening(const Object* target) const;
    // Every tween, with callbacks (OnKill, and OnComplete when `complete`).
    int killAll(bool complete);
    // Every tween, without a callback and without touching any target (world reset).
    void clear();
    // Active top-level tweens and sequences that are not paused.
    int totalPlaying() const;
    // Slots ever created (the pool only grows to the peak number of live tweens).
    size_t poolSize() const { return count_; }

    void onFixedStep() override;
    void onAfterUpdate() override;
    void onAfterLateUpdate() override;
    void onFrameEnd() override;
    void onReset() override;

    // --- for TweenHandle and Sequence ---
    detail::TweenRecord* alive(TweenHandle h);
    const detail::TweenRecord* alive(TweenHandle h) const;
    void killHandle(TweenHandle h, bool complete);
    void completeHandle(TweenHandle h);
    // Puts `child` under `sequence` at `at` seconds; false (with an error logged) when refused.
    bool adopt(TweenHandle sequence, TweenHandle child, double at);

private:
    TweenSystem() = default;
    using Record = detail::TweenRecord;
    struct Entry {
        uint32_t index;
        uint32_t generation;
    };
    // Holds off recycling while anything that may touch a record is on the stack.
    class Busy {
    public:
        explicit Busy(TweenSystem& s) : s_(s) { ++s_.busy_; }
        ~Busy() {
            if (--s_.busy_ == 0) s_.recycle();
        }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        TweenSystem& s_;
    };

    Record& rec(uint32_t i) { return chunks_[i >> kShift][i & (kChunk - 1)]; }
    const Record& rec(uint32_t i) const { return chunks_[i >> kShift][i & (kChunk - 1)]; }
    bool isAlive(uint32_t i, uint32_t gen) const;
    bool targetLost(const Record& r) const { return r.hasTarget && !r.target; }

    void step(uint32_t i, double dt);
    void begin(uint32_t i);
    // Moves to `position` seconds after the delay; true when that is the end of the last pass.
    bool seek(uint32_t i, double position);
    void applyPass(uint32_t i, int pass, float t, bool finished);
    void completeNow(uint32_t i);
    // Ends the tween: removes shake offsets (when allowed to touch the target), ends the
    // children of a sequence, runs OnKill.
    void finish(uint32_t i, bool touchTarget);
    void call(uint32_t i, std::function<void()> Record::*slot);
    void recycle();

    void sequenceSeek(uint32_t i, int pass, float t);
    void sequenceMove(uint32_t i, double to);
    void driveChild(detail::SequenceTrack::Child& c, double local);

    static constexpr uint32_t kShift = 8;
    static constexpr uint32_t kChunk = 1u << kShift;
    std::vector<std::unique_ptr<Record[]>> chunks_;  // chunks never move: references stay valid
    uint32_t count_ = 0;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> dead_;
    std::vector<uint32_t> recycled_;  // dead_'s twin, so recycling allocates nothing
    std::vector<Entry> running_;      // top-level and children alike, in creation order
    int busy_ = 0;
    bool updating_ = false;
    bool recycling_ = false;
    bool installed_ = false;
};

}  // namespace engine
