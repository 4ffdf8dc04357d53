/*
 * Implements the mixer levels, the angle helper and child removal. The level setters all go
 * through SetMixerLevel, which uses the one shared mixer function that SetAudioMixer can replace.
 */
#include "game/data/TovelFunc.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

#include "engine/audio/AudioMixer.h"

#include <cmath>

namespace {

// Starts out as the engine's mixer on first use; SetAudioMixer then overwrites the same object.
TovelFunc::MixerSetFloat& Mixer() {
    static TovelFunc::MixerSetFloat mixer = TovelFunc::EngineMixer();
    return mixer;
}

}  // namespace

TovelFunc::MixerSetFloat TovelFunc::EngineMixer() {
    return [](std::string_view parameter, float value) {
        engine::AudioMixer* mixer = engine::AudioMixer::Load("AudioMixer");
        return mixer && mixer->SetFloat(parameter, value);
    };
}

void TovelFunc::SetAudioMixer(MixerSetFloat setFloat) { Mixer() = std::move(setFloat); }

bool TovelFunc::HasAudioMixer() { return static_cast<bool>(Mixer()); }

void TovelFunc::SetMixerLevel(std::string_view parameter, float value) {
    if (!Mixer()) return;
    if (!Mixer()(parameter, value)) {
        engine::Log::WarningF("the audio mixer has no exposed parameter {}", parameter);
    }
}

// Linear in decibels: 0.5 gives -40 dB.
void TovelFunc::SetSFXValue(float f) { SetMixerLevel("SFX", engine::Mathf::Lerp(-80.0f, 0.0f, f)); }

void TovelFunc::SetBGMValue(float f) { SetMixerLevel("BGM", engine::Mathf::Lerp(-80.0f, 0.0f, f)); }

void TovelFunc::SetBGMEQValue(bool zoom) { SetMixerLevel("BGMEQ", zoom ? 0.3f : 1.0f); }

float TovelFunc::HorizontalAngle(const engine::Vector3& v) {
    // z goes first, so forward is the 2D x axis and v.x gives the sign: (1, 0, 0) becomes (0, 1),
    // cosine 0, angle 90, and (-1, 0, 0) gives -90.
    engine::Vector2 h{v.z, v.x};
    if (h.x * h.x + h.y * h.y > 0.01f) h = glm::normalize(h);
    const engine::Vector2 forward{1.0f, 0.0f};
    const float lengths = std::sqrt((h.x * h.x + h.y * h.y) * (forward.x * forward.x));
    float angle = 0.0f;
    // A vector with no horizontal part skips the division and gives 0.
    if (lengths >= 1e-15f) {
        // Rounding can push the cosine just past 1, where acos would give NaN.
        const float cosine = engine::Mathf::Clamp((h.x * forward.x + h.y * forward.y) / lengths, -1.0f, 1.0f);
        angle = std::acos(cosine) * engine::Mathf::Rad2Deg;
    }
    return h.y < 0.0f ? -angle : angle;
}

void TovelFunc::DestroyChildren(engine::Transform* t) {
    if (!t) return;
    // Detaching first lets the loop reach the next child; the destroy itself waits for the
    // end of the frame.
    while (t->childCount() > 0) {
        engine::Transform* child = t->GetChild(0);
        child->SetParent(nullptr);
        engine::Destroy(child->gameObject());
    }
}
