/*
 * Runs the whole life of a tween, from a pool slot through its updates to the slot's reuse. Each
 * update walks running_ and steps the top-level tweens of one type: step spends the delay, begin
 * reads the start value, seek turns seconds into a pass and a fraction, and applyPass writes the
 * value. Sequences take the same path, but applyPass hands them to sequenceSeek, which drives the
 * children through seek in turn. Ending only marks a record Dead; the slot is recycled when the
 * outermost Busy guard goes away, so references stay usable across callbacks. Because a callback
 * can end the tween being worked on, code that may have run one checks isAlive before going on.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace engine {

using detail::OffsetTrack;
using detail::SequenceTrack;
using detail::TweenRecord;
using detail::ValueTrack;

namespace {

template <class T>
T snap(const T& v) {
    return glm::round(v);
}
template <>
float snap(const float& v) {
    return std::round(v);
}
template <>
Color snap(const Color& c) {
    return {std::round(c.r), std::round(c.g), std::round(c.b), std::round(c.a)};
}

template <class T>
T relativeEnd(const T& start, const T& offset) {
    return start + offset;
}
template <>
Quaternion relativeEnd(const Quaternion& start, const Quaternion& offset) {
    return start * offset;
}

// Fixes both ends from the value the target has now. With a current value of 10 and an end of 3, a
// plain tween runs 10 to 3, relative runs 10 to 13, from runs 3 to 10, and both together run 13 to
// 10.
template <class T>
void beginValue(ValueTrack<T>& v, bool relative, bool from) {
    T current = v.get();
    if (from) {
        // The start has to be worked out before the next line overwrites v.end.
        v.start = relative ? relativeEnd(current, v.end) : v.end;
        v.end = current;
    } else {
        v.start = current;
        if (relative) v.end = relativeEnd(current, v.end);
    }
    v.cachedPass = 0;
    v.cachedFrom = v.start;
}

// `pass` is above zero only for incremental loops, where each pass continues from the end of the
// one before. Going from 10 to 15, pass 2 runs from 20 to 25, so e = 0.5 gives 22.5.
template <class T>
void applyValue(ValueTrack<T>& v, int pass, float e, bool snapping) {
    T from = v.start, to = v.end;
    if (pass > 0) {
        T change = v.end - v.start;
        from = v.start + change * static_cast<float>(pass);
        to = from + change;
    }
    // The exact end and start values, not a lerp that may miss them by a rounding error.
    T value = e == 1.0f ? to : e == 0.0f ? from : from + (to - from) * e;
    v.set(snapping ? snap(value) : value);
}

// Rotations can't be scaled by a pass number, so the per-pass turn is multiplied on once for each
// pass. The cache remembers how far that got: moving from pass 1 to pass 3 costs two
// multiplications, not a recount from the start. Snapping is ignored for rotations.
void applyValue(ValueTrack<Quaternion>& v, int pass, float e, bool) {
    Quaternion from = v.start, to = v.end;
    if (pass > 0) {
        Quaternion delta = Quat::Inverse(v.start) * v.end;
        // The cache only counts upward, so a seek to an earlier pass starts over from v.start.
        if (v.cachedPass > pass) {
            v.cachedPass = 0;
            v.cachedFrom = v.start;
        }
        while (v.cachedPass < pass) {
            // Normalizing at each step keeps rounding errors from piling up over many passes.
            v.cachedFrom = Quat::Normalize(v.cachedFrom * delta);
            ++v.cachedPass;
        }
        from = v.cachedFrom;
        to = Quat::Normalize(from * delta);
    }
    v.set(e == 1.0f ? to : e == 0.0f ? from : Quat::SlerpUnclamped(from, to, e));
}

// Spreads the points evenly over e and interpolates between neighbours. With 5 points there are 4
// segments, so e = 0.6 gives s = 2.4, which is 40% of the way from points[2] to points[3]. Fewer
// than two points make no path and give a zero offset.
Vector3 pathOffset(const std::vector<Vector3>& points, float e) {
    if (points.size() < 2) return {0, 0, 0};
    float segments = static_cast<float>(points.size() - 1);
    float s = std::clamp(e, 0.0f, 1.0f) * segments;
    auto i = static_cast<size_t>(s);
    // At e = 1, s equals the segment count and there is no next point to blend towards.
    if (i >= points.size() - 1) return points.back();
    float f = s - static_cast<float>(i);
    return points[i] + (points[i + 1] - points[i]) * f;
}

// Replaces the previous offset with a new one, working out the value underneath first. If 12 was
// written as base 10 plus offset 2 and the target still reads 12, the base is 10 again. If other
// code has moved it to 13, the base becomes 13 - 2 = 11, so that move is kept.
void writeOffset(OffsetTrack& o, Vector3 offset, bool snapping) {
    if (snapping) offset = glm::round(offset);
    if (!o.rotation) {
        Vector3 current = o.get();
        Vector3 base = !o.applied ? current : current == o.written ? o.base : current - o.offset;
        o.set(base + offset);
        // Read back instead of storing base + offset, so the later equality test compares with
        // what the target really reports.
        o.written = o.get();
        o.base = base;
    } else {
        Quaternion current = o.getRotation();
        Quaternion base = !o.applied                     ? current
                          : current == o.writtenRotation ? o.baseRotation
                                                         : current * Quat::Inverse(Quat::Euler(o.offset));
        o.setRotation(base * Quat::Euler(offset));
        o.writtenRotation = o.getRotation();
        o.baseRotation = base;
    }
    o.offset = offset;
    o.applied = true;
}

// Takes the offset off by the same base rule as writeOffset. Clearing `applied` makes a second
// call do nothing and tells the next writeOffset to take the current value as its base.
void removeOffset(OffsetTrack& o) {
    if (!o.applied) return;
    if (!o.rotation) {
        Vector3 current = o.get();
        o.set(current == o.written ? o.base : current - o.offset);
    } else {
        Quaternion current = o.getRotation();
        o.setRotation(current == o.writtenRotation ? o.baseRotation
                                                   : current * Quat::Inverse(Quat::Euler(o.offset)));
    }
    o.applied = false;
    o.offset = {0, 0, 0};
}

}  // namespace

TweenSystem& TweenSystem::instance() {
    // Never destroyed: the World may outlive any static destructor order.
    static TweenSystem* system = new TweenSystem();
    return *system;
}

void TweenSystem::install() {
    TweenSystem& s = instance();
    if (s.installed_) return;
    World::instance().addSystem(&s);
    s.installed_ = true;
}

// The range check also turns away a default handle, whose index is 0xffffffff. The generation
// check turns away handles to an earlier tween in the same slot.
bool TweenSystem::isAlive(uint32_t i, uint32_t gen) const {
    if (i >= count_) return false;
    const Record& r = rec(i);
    return r.generation == gen && r.state == Record::State::Alive;
}

TweenRecord* TweenSystem::alive(TweenHandle h) {
    return isAlive(h.index_, h.generation_) ? &rec(h.index_) : nullptr;
}

const TweenRecord* TweenSystem::alive(TweenHandle h) const {
    return isAlive(h.index_, h.generation_) ? &rec(h.index_) : nullptr;
}

// Takes a slot from the free list or extends the pool, adding a chunk when the index crosses into
// a new one: slot 256 is the first of the second chunk. The new tween does not move until an
// update of its type reaches it.
TweenHandle TweenSystem::create(detail::Track track, float duration) {
    if (!(duration >= 0.0f) || !std::isfinite(duration)) {
        Log::ErrorF("tween: duration {} is not a finite number of seconds >= 0; using 0", duration);
        duration = 0.0f;
    }
    uint32_t i;
    if (!free_.empty()) {
        i = free_.back();
        free_.pop_back();
    } else {
        i = count_++;
        if ((i >> kShift) >= chunks_.size()) chunks_.push_back(std::make_unique<Record[]>(kChunk));
    }
    Record& r = rec(i);
    // The generation has to survive the reset, since it is what tells this tween from earlier
    // users of the slot.
    uint32_t gen = r.generation;
    r = Record{};
    r.generation = gen;
    r.state = Record::State::Alive;
    r.duration = duration;
    r.track = std::move(track);
    // A sequence's ease bends its whole timeline, so it starts out linear instead of with the
    // default ease.
    if (std::holds_alternative<SequenceTrack>(r.track)) r.ease = Ease::Linear;
    running_.push_back({i, gen});
    return {i, gen};
}

void TweenSystem::update(UpdateType type, double scaledDt, double unscaledDt) {
    if (updating_) {
        Log::Error("tween: TweenSystem::update called from inside a tween update; ignored");
        return;
    }
    Busy busy(*this);
    updating_ = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{updating_};
    // New tweens are appended behind this mark and wait for the next update.
    const size_t n = running_.size();
    for (size_t k = 0; k < n; ++k) {
        // Copied, because a callback that creates a tween appends to running_ and may move its
        // storage.
        Entry e = running_[k];
        if (!isAlive(e.index, e.generation)) continue;
        const Record& r = rec(e.index);
        // Children are left out because their sequence drives them; stepping them here as well
        // would advance them twice.
        if (r.parent != detail::kNoTween || r.updateType != type) continue;
        double dt = type == UpdateType::Fixed ? scaledDt : r.independent ? unscaledDt : scaledDt;
        step(e.index, std::max(0.0, dt));
    }
}

// Advances one top-level tween by dt. Its onUpdate runs after the value is written, and onComplete
// after that, followed by onKill from finish.
void TweenSystem::step(uint32_t i, double dt) {
    Record& r = rec(i);
    const uint32_t gen = r.generation;
    if (!r.playing) return;
    if (targetLost(r)) {
        finish(i, false);
        return;
    }
    if (!r.started) {
        r.delayElapsed += dt;
        if (r.delayElapsed < r.delay) return;
        // Time beyond the delay is carried into the first pass. With a delay of 0.5, 0.4 already
        // waited and a dt of 0.2, the tween starts about 0.1 seconds in.
        dt = r.delayElapsed - r.delay;
        begin(i);
        if (!isAlive(i, gen)) return;
    }
    bool done = seek(i, r.position + dt);
    if (!isAlive(i, gen)) return;
    if (r.onUpdate) {
        call(i, &Record::onUpdate);
        if (!isAlive(i, gen)) return;
    }
    if (done) {
        call(i, &Record::onComplete);
        if (isAlive(i, gen)) finish(i, true);
    }
}

// Marks the tween started, which closes it to delay and loop changes, and reads the start value of
// value tracks. Offset tracks and sequences need no start value. If the getter throws, the tween
// is finished without touching the target, so callers must check isAlive afterwards.
void TweenSystem::begin(uint32_t i) {
    Record& r = rec(i);
    r.started = true;
    r.position = 0;
    try {
        std::visit(
            [&](auto& track) {
                using T = std::decay_t<decltype(track)>;
                if constexpr (std::is_same_v<T, ValueTrack<float>> ||
                              std::is_same_v<T, ValueTrack<Vector2>> ||
                              std::is_same_v<T, ValueTrack<Vector3>> ||
                              std::is_same_v<T, ValueTrack<Vector4>> ||
                              std::is_same_v<T, ValueTrack<Quaternion>> ||
                              std::is_same_v<T, ValueTrack<Color>>)
                    beginValue(track, r.relative, r.from);
            },
            r.track);
    } catch (const std::exception& e) {
        Log::ErrorF("tween: reading the start value failed: {}", e.what());
        finish(i, false);
    }
}

// With a duration of 2 and 3 loops, position 5 is pass 2 at t = 0.5, and position 6 is the end:
// pass 2 at t = 1. A position exactly on an inner boundary belongs to the next pass, so 2 gives
// pass 1 at t = 0. A zero duration with finite loops is done at once.
bool TweenSystem::seek(uint32_t i, double position) {
    Record& r = rec(i);
    r.position = position;
    const double d = r.duration;
    int pass = 0;
    float t = 1.0f;
    bool done = false;
    if (r.loops > 0 && position >= d * r.loops) {
        done = true;
        pass = r.loops - 1;
    } else if (d > 0) {
        double p = std::floor(position / d);
        // Keeps the cast to int within range for a very long endless loop; t is still worked out
        // from the uncapped p.
        pass = static_cast<int>(std::min(p, 2.0e9));
        t = static_cast<float>(std::clamp((position - p * d) / d, 0.0, 1.0));
    }
    applyPass(i, pass, t, done);
    return done;
}

// Turns a pass and fraction into an eased value and writes it. Odd Yoyo passes evaluate the ease
// at 1 - t, so they retrace the curve: two Yoyo loops end on pass 1 at t = 1, which is evaluated
// at 0. A track without a value writes nothing, yet its time and callbacks still run.
void TweenSystem::applyPass(uint32_t i, int pass, float t, bool finished) {
    Record& r = rec(i);
    const bool backward = r.loopType == LoopType::Yoyo && (pass & 1) != 0;
    const float e = Evaluate(r.ease, backward ? 1.0f - t : t);
    const int increments = r.loopType == LoopType::Incremental ? pass : 0;
    try {
        std::visit(
            [&](auto& track) {
                using T = std::decay_t<decltype(track)>;
                if constexpr (std::is_same_v<T, OffsetTrack>) {
                    // A finished shake leaves the target at its base, whatever its last point is.
                    if (finished)
                        removeOffset(track);
                    else
                        writeOffset(track, pathOffset(track.points, e), r.snapping);
                } else if constexpr (std::is_same_v<T, SequenceTrack>) {
                    // The sequence gets t rather than e, because sequenceSeek applies the ease
                    // itself.
                    sequenceSeek(i, pass, t);
                } else if constexpr (!std::is_same_v<T, std::monostate>) {
                    applyValue(track, increments, e, r.snapping);
                }
            },
            r.track);
    } catch (const std::exception& ex) {
        Log::ErrorF("tween: writing the value failed: {}", ex.what());
        finish(i, false);
    }
}

// Jumps straight to the end, skipping what is left of the delay. An unstarted tween still goes
// through begin first, since relative and From tweens need the current value to know where they
// end.
void TweenSystem::completeNow(uint32_t i) {
    Record& r = rec(i);
    const uint32_t gen = r.generation;
    if (targetLost(r)) {
        finish(i, false);
        return;
    }
    if (!r.started) {
        begin(i);
        if (!isAlive(i, gen)) return;
    }
    if (r.loops > 0) {
        // The same product seek compares against, so it reports the last pass as finished.
        seek(i, static_cast<double>(r.duration) * r.loops);
    } else {
        r.position = r.duration;
        applyPass(i, 0, 1.0f, true);
    }
    if (!isAlive(i, gen)) return;
    call(i, &Record::onComplete);
    if (isAlive(i, gen)) finish(i, true);
}

// Ends a tween and, for a sequence, its living children, whose onKill therefore runs before the
// sequence's own. Callers hold a Busy guard, so the record stays in place until they are through.
void TweenSystem::finish(uint32_t i, bool touchTarget) {
    Record& r = rec(i);
    if (r.state != Record::State::Alive) return;
    // Set before anything else runs, so a callback that kills this tween again returns at the
    // check above and the slot enters dead_ once. It also makes adopt refuse the sequence, so the
    // list of children can't grow while it is walked.
    r.state = Record::State::Dead;
    r.playing = false;
    dead_.push_back(i);
    const bool mayTouch = touchTarget && !targetLost(r);
    if (auto* o = std::get_if<OffsetTrack>(&r.track); o && mayTouch) {
        try {
            removeOffset(*o);
        } catch (const std::exception& e) {
            Log::ErrorF("tween: removing a shake offset failed: {}", e.what());
        }
    }
    if (auto* s = std::get_if<SequenceTrack>(&r.track)) {
        for (auto& c : s->children)
            if (isAlive(c.index, c.generation)) finish(c.index, touchTarget);
    }
    call(i, &Record::onKill);
}

// Runs one of the record's callbacks. Exceptions are logged and go no further, so one failing
// callback does not stop the update.
void TweenSystem::call(uint32_t i, std::function<void()> Record::*slot) {
    Record& r = rec(i);
    if (!(r.*slot)) return;
    const uint32_t gen = r.generation;
    // Moved out so a callback that replaces its own slot does not destroy the running function.
    std::function<void()> fn = std::move(r.*slot);
    // An empty slot also means the callback can't be entered again while it is running.
    r.*slot = nullptr;
    {
        Busy busy(*this);
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Exception(e);
        } catch (...) {
            Log::Exception("tween: a callback threw a non-standard exception");
        }
    }
    // Put back for the next call, unless the callback installed a new function or the slot now
    // belongs to another tween. Dead is allowed here because onKill runs in that state.
    if (r.generation == gen && r.state != Record::State::Free && !(r.*slot)) r.*slot = std::move(fn);
}

void TweenSystem::recycle() {
    // Resetting a record destroys its callbacks, and their captures may kill more tweens.
    if (recycling_) return;
    recycling_ = true;
    while (!dead_.empty()) {
        // Swapped so that tweens killed by the destructors below land in the other vector, not in
        // the one being walked. The outer loop then picks them up.
        std::swap(dead_, recycled_);
        for (uint32_t i : recycled_) {
            Record& r = rec(i);
            if (r.state != Record::State::Dead) continue;
            // Raising the generation is what makes every old handle to this slot read inactive.
            uint32_t gen = r.generation + 1;
            if (gen == 0) gen = 1;  // a default handle never matches
            r = Record{};
            r.generation = gen;
            // Added only after the reset, so the slot can't be handed out while its old captures
            // are still being destroyed.
            free_.push_back(i);
        }
        recycled_.clear();
    }
    // Erasing keeps the order of the remaining entries, so updates go on in creation order.
    std::erase_if(running_, [this](const Entry& e) { return !isAlive(e.index, e.generation); });
    recycling_ = false;
}

void TweenSystem::killHandle(TweenHandle h, bool complete) {
    if (!alive(h)) return;
    // Holds recycling back until the callbacks below have returned; when this is the outermost
    // guard, the slot is recycled as it goes away.
    Busy busy(*this);
    if (complete)
        completeNow(h.index_);
    else
        finish(h.index_, true);
}

void TweenSystem::completeHandle(TweenHandle h) { killHandle(h, true); }

// Matches sequence children too, so a child can be ended by its target while the rest of its
// sequence plays on.
int TweenSystem::kill(const Object* target, bool complete) {
    if (!target) return 0;
    Busy busy(*this);
    int n = 0;
    // Tweens that callbacks start meanwhile are not part of the request.
    const size_t count = running_.size();
    for (size_t k = 0; k < count; ++k) {
        Entry e = running_[k];
        if (!isAlive(e.index, e.generation)) continue;
        const Record& r = rec(e.index);
        if (!r.hasTarget || r.target.get() != target) continue;
        ++n;
        if (complete)
            completeNow(e.index);
        else
            finish(e.index, true);
    }
    return n;
}

int TweenSystem::complete(const Object* target) { return kill(target, true); }

// Paused tweens don't count, although they are still active.
bool TweenSystem::isTweening(const Object* target) const {
    if (!target) return false;
    for (const Entry& e : running_) {
        if (!isAlive(e.index, e.generation)) continue;
        const Record& r = rec(e.index);
        if (r.hasTarget && r.target.get() == target && r.playing) return true;
    }
    return false;
}

int TweenSystem::killAll(bool complete) {
    Busy busy(*this);
    int n = 0;
    // Tweens that callbacks start meanwhile are not part of the request.
    const size_t count = running_.size();
    for (size_t k = 0; k < count; ++k) {
        Entry e = running_[k];
        // Children end with their sequence.
        if (!isAlive(e.index, e.generation) || rec(e.index).parent != detail::kNoTween) continue;
        ++n;
        if (complete)
            completeNow(e.index);
        else
            finish(e.index, true);
    }
    return n;
}

// Marks records Dead directly instead of calling finish, which is what keeps onKill and the
// targets out of it. During an update or callback the slots wait for the last Busy guard, and the
// interrupted loop skips the entries because they are no longer alive.
void TweenSystem::clear() {
    for (const Entry& e : running_) {
        if (!isAlive(e.index, e.generation)) continue;
        Record& r = rec(e.index);
        r.state = Record::State::Dead;
        dead_.push_back(e.index);
    }
    if (busy_ == 0) recycle();
}

int TweenSystem::totalPlaying() const {
    int n = 0;
    for (const Entry& e : running_)
        if (isAlive(e.index, e.generation)) {
            const Record& r = rec(e.index);
            if (r.playing && r.parent == detail::kNoTween) ++n;
        }
    return n;
}

// After this, the next writeOffset takes whatever value the target then has as its new base. A
// paused shake is lifted too and stays off until it is stepped again.
void TweenSystem::liftOffsets() {
    Busy busy(*this);
    for (const Entry& e : running_) {
        if (!isAlive(e.index, e.generation)) continue;
        Record& r = rec(e.index);
        auto* o = std::get_if<OffsetTrack>(&r.track);
        if (!o || targetLost(r)) continue;
        try {
            removeOffset(*o);
        } catch (const std::exception& ex) {
            Log::ErrorF("tween: removing a shake offset failed: {}", ex.what());
        }
    }
}

void TweenSystem::onFixedStep() { update(UpdateType::Fixed, Time::fixedDeltaTime(), Time::fixedDeltaTime()); }
void TweenSystem::onAfterUpdate() {
    update(UpdateType::Normal, Time::deltaTimeD(), Time::unscaledDeltaTimeD());
}
void TweenSystem::onAfterLateUpdate() {
    update(UpdateType::Late, Time::deltaTimeD(), Time::unscaledDeltaTimeD());
}
void TweenSystem::onFrameEnd() { liftOffsets(); }
void TweenSystem::onReset() { clear(); }

// --- sequences ---

bool TweenSystem::adopt(TweenHandle sequence, TweenHandle child, double at) {
    Record* s = alive(sequence);
    if (!s || !std::holds_alternative<SequenceTrack>(s->track)) {
        Log::Error("sequence: adding to a sequence that has ended or is not a sequence");
        return false;
    }
    if (s->started) {
        Log::Error("sequence: cannot add to a sequence that has already started");
        return false;
    }
    Record* c = alive(child);
    if (!c) {
        Log::Error("sequence: the tween to add has ended or was never created");
        return false;
    }
    // A child must be unstarted and without a parent, because from here on only this sequence
    // moves it along.
    if (c == s || c->parent != detail::kNoTween || c->started) {
        Log::Error("sequence: the tween to add is already started or in a sequence");
        return false;
    }
    if (!(at >= 0.0) || !std::isfinite(at)) {
        Log::ErrorF("sequence: insertion time {} is not a finite time >= 0", at);
        return false;
    }
    if (c->loops < 0) {
        Log::Error("sequence: endless loops cannot be nested in a sequence; the tween plays once");
        c->loops = 1;
    }
    c->parent = sequence.index_;
    // For a delay of 0.5, a duration of 2 and 3 loops the length is 6.5; inserted at 1, the child
    // ends at 7.5, and the sequence grows if it was shorter.
    double length = c->delay + static_cast<double>(c->duration) * c->loops;
    auto& track = std::get<SequenceTrack>(s->track);
    track.children.push_back({child.index_, child.generation_, at, length});
    track.length = std::max(track.length, at + length);
    s->duration = static_cast<float>(track.length);
    return true;
}

// Moves the sequence to a point in a pass, first closing the pass it was in. With length 4 and
// linear ease, going from 3.5 in pass 0 to t = 0.125 in pass 1 moves to 4, rewinds to 0, then
// moves to 0.5. Under Yoyo it moves to 4 and then back to 3.5, with no rewind, since the new pass
// begins where the old one ended.
void TweenSystem::sequenceSeek(uint32_t i, int pass, float t) {
    Record& r = rec(i);
    const uint32_t gen = r.generation;
    auto& s = std::get<SequenceTrack>(r.track);
    const bool yoyo = r.loopType == LoopType::Yoyo;
    const bool backward = yoyo && (pass & 1) != 0;
    const double target = static_cast<double>(Evaluate(r.ease, backward ? 1.0f - t : t)) * s.length;
    if (pass != s.pass) {
        // Play out the pass that ended, then start the new one from its own beginning.
        const bool endedBackward = yoyo && (s.pass & 1) != 0;
        sequenceMove(i, endedBackward ? 0.0 : s.length);
        if (!isAlive(i, gen)) return;
        // Changed only after the move above, so callbacks reached at the end of the old pass are
        // still counted to that pass.
        s.pass = pass;
        if (!yoyo) sequenceMove(i, 0.0);
        if (!isAlive(i, gen)) return;
    }
    sequenceMove(i, target);
}

// Moves the playhead and drives each child whose span touches the stretch between the old and new
// position. Callbacks fire on forward moves only.
void TweenSystem::sequenceMove(uint32_t i, double to) {
    Record& r = rec(i);
    const uint32_t gen = r.generation;
    auto& s = std::get<SequenceTrack>(r.track);
    const double from = s.position;
    s.position = to;
    const size_t n = s.children.size();
    if (to >= from) {
        // Children are driven in insertion order, so a later one on the same value wins.
        for (size_t k = 0; k < n; ++k) {
            auto& c = s.children[k];
            // The clamp brings a child that was passed over to its exact end: moving from 1 to 3
            // over a child at 2 with length 0.5 gives it local time 0.5.
            if (c.at <= to && c.at + c.length >= from) driveChild(c, std::clamp(to - c.at, 0.0, c.length));
            if (!isAlive(i, gen)) return;
        }
        for (size_t k = 0; k < s.callbacks.size(); ++k) {
            auto& cb = s.callbacks[k];
            // Both ends of the stretch are inclusive, so a callback at 1.0 is met by a move to 1.0
            // and again by the move onward from it. firedPass limits it to one call per pass.
            if (cb.at < from || cb.at > to || cb.firedPass == s.pass) continue;
            cb.firedPass = s.pass;
            if (cb.fn) {
                Busy busy(*this);
                try {
                    cb.fn();
                } catch (const std::exception& e) {
                    Log::Exception(e);
                }
            }
            if (!isAlive(i, gen)) return;
        }
    } else {
        // Going backward the order is reversed, so where two children share a value the earlier
        // one writes last and its value stands.
        for (size_t k = n; k-- > 0;) {
            auto& c = s.children[k];
            if (c.at <= from && c.at + c.length >= to) driveChild(c, std::clamp(to - c.at, 0.0, c.length));
            if (!isAlive(i, gen)) return;
        }
    }
}

// `local` counts from the start of the child's delay: with a delay of 0.5, local 2 seeks to 1.5.
// The child begins only when first reached, so it reads the value that earlier siblings left
// behind. It stays alive after its last pass, so that a rewind or a backward pass can still move
// it; it ends with the sequence.
void TweenSystem::driveChild(SequenceTrack::Child& c, double local) {
    if (!isAlive(c.index, c.generation)) return;
    Record& r = rec(c.index);
    if (targetLost(r)) {
        finish(c.index, false);
        return;
    }
    if (local < r.delay) {
        // Back inside its delay: show its start value, if it ever started.
        if (r.started) seek(c.index, 0.0);
        return;
    }
    if (!r.started) {
        begin(c.index);
        if (!isAlive(c.index, c.generation)) return;
    }
    bool done = seek(c.index, local - r.delay);
    if (!isAlive(c.index, c.generation)) return;
    if (r.onUpdate) call(c.index, &Record::onUpdate);
    // A child can reach its end many times as the sequence loops, but its onComplete runs only the
    // first time.
    if (done && !c.completed && isAlive(c.index, c.generation)) {
        c.completed = true;
        call(c.index, &Record::onComplete);
    }
}

}  // namespace engine
