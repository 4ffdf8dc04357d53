/*
 * Implements the handle's methods by looking up the pooled record through TweenSystem on every
 * call, so nothing is cached in the handle itself. When the index and generation no longer name a
 * live tween the lookup gives null, queries return false or 0, and setters leave everything alone.
 * Setters only store settings in the record; TweenSystem reads them when it next steps the tween.
 * They return the same handle so calls can be chained. Kill and Complete go through TweenSystem
 * instead, because they run callbacks.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"

#include <cmath>

namespace engine {

namespace {
detail::TweenRecord* rec(TweenHandle h) { return TweenSystem::instance().alive(h); }

// Guards settings that are consumed when the tween starts. Null means either ended, which is
// silent, or already started, which logs a warning naming `what`.
detail::TweenRecord* unstarted(TweenHandle h, const char* what) {
    detail::TweenRecord* r = rec(h);
    if (r && r->started) {
        Log::WarningF("tween: {} ignored, the tween has already started", what);
        return nullptr;
    }
    return r;
}
}  // namespace

bool TweenHandle::IsActive() const { return rec(*this) != nullptr; }

bool TweenHandle::IsPlaying() const {
    const auto* r = rec(*this);
    return r && r->playing;
}

double TweenHandle::Elapsed() const {
    const auto* r = rec(*this);
    return r ? r->position : 0.0;
}

void TweenHandle::Kill(bool complete) const { TweenSystem::instance().killHandle(*this, complete); }
void TweenHandle::Complete() const { TweenSystem::instance().completeHandle(*this); }

void TweenHandle::Pause() const {
    // TweenSystem::step returns before counting time when this is false, so a pause freezes a
    // running delay as well.
    if (auto* r = rec(*this)) r->playing = false;
}

void TweenHandle::Play() const {
    if (auto* r = rec(*this)) r->playing = true;
}

TweenHandle TweenHandle::SetEase(Ease ease) const {
    if (auto* r = rec(*this)) r->ease = ease;
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    // Written as a negated comparison so that NaN, which fails every comparison, is refused along
    // with negative values.
    if (!(seconds >= 0.0f) || !std::isfinite(seconds)) {
        Log::ErrorF("tween: delay {} is not a finite number of seconds >= 0; ignored", seconds);
        return *this;
    }
    if (auto* r = unstarted(*this, "SetDelay")) r->delay = seconds;
    return *this;
}

TweenHandle TweenHandle::SetLoops(int loops, LoopType type) const {
    if (loops == 0 || loops < kInfiniteLoops) {
        Log::ErrorF("tween: loop count {} is neither a positive count nor -1 (endless); ignored", loops);
        return *this;
    }
    if (auto* r = unstarted(*this, "SetLoops")) {
        // The sequence recorded this child's length when it adopted it, so a new count would no
        // longer fit its timeline.
        if (r->parent != detail::kNoTween) {
            Log::Warning("tween: SetLoops ignored, the tween is already in a sequence");
            return *this;
        }
        r->loops = loops;
        r->loopType = type;
    }
    return *this;
}

TweenHandle TweenHandle::SetUpdate(UpdateType type, bool independentOfTimeScale) const {
    if (auto* r = rec(*this)) {
        r->updateType = type;
        r->independent = independentOfTimeScale;
    }
    return *this;
}

TweenHandle TweenHandle::SetUpdate(bool independentOfTimeScale) const {
    if (auto* r = rec(*this)) r->independent = independentOfTimeScale;
    return *this;
}

TweenHandle TweenHandle::SetTarget(Object* target) const {
    if (auto* r = rec(*this)) {
        r->target = target;
        // Kept apart from the reference so that "never had a target" differs from "the target was
        // destroyed"; only the second ends the tween. Passing null unties it.
        r->hasTarget = target != nullptr;
    }
    return *this;
}

TweenHandle TweenHandle::SetRelative(bool relative) const {
    if (auto* r = unstarted(*this, "SetRelative")) r->relative = relative;
    return *this;
}

TweenHandle TweenHandle::From() const {
    if (auto* r = unstarted(*this, "From")) r->from = true;
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> fn) const {
    if (auto* r = rec(*this)) r->onComplete = std::move(fn);
    return *this;
}

TweenHandle TweenHandle::OnUpdate(std::function<void()> fn) const {
    if (auto* r = rec(*this)) r->onUpdate = std::move(fn);
    return *this;
}

TweenHandle TweenHandle::OnKill(std::function<void()> fn) const {
    if (auto* r = rec(*this)) r->onKill = std::move(fn);
    return *this;
}

}  // namespace engine
