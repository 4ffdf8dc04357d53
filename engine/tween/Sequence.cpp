/*
 * Builds a timeline by handing tweens to TweenSystem, which keeps the sequence itself as a record
 * with a SequenceTrack. Each building call looks that record up again through the handle and goes
 * ahead only while it is alive and not started. A refused call still returns the sequence, so a
 * chain of calls carries on without that step.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The pointer reaches into the record, so use it at once and do not keep it. A record with another
// kind of track gives null without a log entry.
detail::SequenceTrack* buildable(const TweenHandle& h, const char* what) {
    detail::TweenRecord* r = TweenSystem::instance().alive(h);
    if (!r) {
        Log::ErrorF("sequence: {} on a sequence that has ended", what);
        return nullptr;
    }
    if (r->started) {
        Log::ErrorF("sequence: {} refused, the sequence has already started", what);
        return nullptr;
    }
    return std::get_if<detail::SequenceTrack>(&r->track);
}
}  // namespace

Sequence Sequence::Create() {
    return Sequence(TweenSystem::instance().create(detail::SequenceTrack{}, 0.0f));
}

Sequence& Sequence::Append(TweenHandle tween) {
    if (auto* s = buildable(handle_, "Append")) {
        // Read before adopting: the new tween starts where the timeline ended until now.
        double at = s->length;
        if (TweenSystem::instance().adopt(handle_, tween, at)) s->lastAppended = at;
    }
    return *this;
}

Sequence& Sequence::Join(TweenHandle tween) {
    // Joining leaves lastAppended alone, so several joins in a row share one start. After a 1 s
    // and a 2 s append, each join starts at 1.
    if (auto* s = buildable(handle_, "Join")) TweenSystem::instance().adopt(handle_, tween, s->lastAppended);
    return *this;
}

Sequence& Sequence::Insert(double atSeconds, TweenHandle tween) {
    if (buildable(handle_, "Insert")) {
        if (TweenSystem::instance().adopt(handle_, tween, atSeconds))
            if (auto* s = buildable(handle_, "Insert")) s->lastAppended = atSeconds;
    }
    return *this;
}

Sequence& Sequence::AppendInterval(double seconds) {
    if (!(seconds >= 0.0) || !std::isfinite(seconds)) {
        Log::ErrorF("sequence: interval {} is not a finite number of seconds >= 0; ignored", seconds);
        return *this;
    }
    if (auto* s = buildable(handle_, "AppendInterval")) {
        // The record's duration has to follow the length. lastAppended stays, so a Join after an
        // interval still lines up with the tween before it.
        s->length += seconds;
        TweenSystem::instance().alive(handle_)->duration = static_cast<float>(s->length);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    // Pinned to the present end; later appends do not shift it.
    if (auto* s = buildable(handle_, "AppendCallback")) s->callbacks.push_back({s->length, std::move(fn)});
    return *this;
}

double Sequence::Duration() const {
    const detail::TweenRecord* r = TweenSystem::instance().alive(handle_);
    const auto* s = r ? std::get_if<detail::SequenceTrack>(&r->track) : nullptr;
    return s ? s->length : 0.0;
}

}  // namespace engine
