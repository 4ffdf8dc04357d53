/*
 * Turns a JSON description of layered tones into a buffer of samples. Parse() checks the top level
 * with a Reader and hands each layer to ParseLayer(), which uses further Readers for nested
 * objects. They all share one error string: the first problem fills it, later reads then do
 * nothing, and Parse() returns nullopt. Render() synthesises each layer or note through Synth,
 * mixes them at their start times and fits the result to the length from frames().
 */
#include "engine/audio/SoundRecipe.h"
#include "engine/core/JsonGuard.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>

namespace engine {

namespace {

using nlohmann::json;

// Reads optional keys of one JSON object, remembering the first problem with its place.
class Reader {
public:
    Reader(const json& j, std::string place, std::string& error)
        : j_(j), place_(std::move(place)), error_(error) {
        if (!j.is_object()) fail("", "expected an object");
    }
    // The shared string is the only failure flag, so it must be empty before the first Reader is
    // made.
    bool ok() const { return error_.empty(); }

    // Refuses keys outside the list, so a misspelt optional key is reported and does not silently
    // leave a default in place.
    void allow(std::initializer_list<std::string_view> keys) {
        if (!ok() || !j_.is_object()) return;
        for (auto it = j_.begin(); it != j_.end(); ++it)
            if (std::find(keys.begin(), keys.end(), it.key()) == keys.end()) {
                fail(it.key(), "unknown key");
                return;
            }
    }
    void number(const char* key, float& out, float lo, float hi) {
        // An absent key leaves out as it was, which is how the defaults survive.
        if (!ok() || !j_.contains(key)) return;
        const json& v = j_[key];
        if (!v.is_number()) return fail(key, "expected a number");
        double d = v.get<double>();
        // The range is checked as a double, before narrowing to float can round the value.
        if (!std::isfinite(d) || d < lo || d > hi)
            return fail(key, "value " + BriefJson(v) + " is outside [" + Short(lo) + ", " + Short(hi) + "]");
        out = static_cast<float>(d);
    }
    void boolean(const char* key, bool& out) {
        if (!ok() || !j_.contains(key)) return;
        if (!j_[key].is_boolean()) return fail(key, "expected true or false");
        out = j_[key].get<bool>();
    }
    // Also null once an error is set, so blocks guarded by child() are skipped after the first
    // problem.
    const json* child(const char* key) const { return ok() && j_.contains(key) ? &j_[key] : nullptr; }
    std::string at(const std::string& key) const { return place_.empty() ? key : place_ + "." + key; }
    void fail(const std::string& key, const std::string& problem) {
        if (!ok()) return;
        std::string where = key.empty() ? place_ : at(key);
        error_ = (where.empty() ? "" : where + ": ") + problem;
    }

private:
    // Trims to_string's fixed decimals: "0.500000" becomes "0.5". Zeros go first and the point
    // after, so "20000.000000" ends as "20000" and not "2".
    static std::string Short(float f) {
        std::string s = std::to_string(f);
        while (s.size() > 1 && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
    const json& j_;
    std::string place_;
    std::string& error_;
};

bool ParseLayer(const json& j, const std::string& place, SoundLayer& layer, std::string& error) {
    Reader r(j, place, error);
    r.allow({"oscillator", "frequency", "sweepTo", "start", "duration", "gain", "seed", "envelope", "filter",
             "notes", "step"});
    if (!r.ok()) return false;
    const json* osc = r.child("oscillator");
    if (!osc) return r.fail("oscillator", "missing (one of sine, square, saw, triangle, noise)"), false;
    if (!osc->is_string() || !Synth::ParseWaveform(osc->get<std::string>(), layer.oscillator))
        return r.fail("oscillator", "unknown oscillator " + BriefJson(*osc) +
                                        " (expected sine, square, saw, triangle or noise)"),
               false;
    r.number("frequency", layer.frequency, 1.0f, 20000.0f);
    // Without notes this is the final frequency in Hz. With notes, Render() uses it as a ratio
    // applied to each note, so small fractions are meaningful.
    if (r.child("sweepTo")) {
        float to = 0.0f;
        r.number("sweepTo", to, 0.001f, 20000.0f);
        layer.sweepTo = to;
    }
    r.number("start", layer.start, 0.0f, SoundRecipe::kMaxSeconds);
    r.number("duration", layer.duration, 0.0f, SoundRecipe::kMaxSeconds);
    r.number("gain", layer.gain, 0.0f, 4.0f);
    float seed = 1.0f;
    r.number("seed", seed, 0.0f, 1.0e6f);
    // Fractions are dropped and one is added, so the stored seed is at least 1: 0 becomes 1, and a
    // missing key, read as 1, becomes 2.
    layer.seed = static_cast<uint32_t>(seed) + 1u;
    r.number("step", layer.step, 0.001f, SoundRecipe::kMaxSeconds);
    if (const json* env = r.child("envelope")) {
        // Problems in here land in the shared error under a path such as
        // "layers[2].envelope.attack" and are caught by the final r.ok().
        Reader e(*env, r.at("envelope"), error);
        e.allow({"attack", "decay", "sustain", "release"});
        e.number("attack", layer.envelope.attack, 0.0f, SoundRecipe::kMaxSeconds);
        e.number("decay", layer.envelope.decay, 0.0f, SoundRecipe::kMaxSeconds);
        e.number("sustain", layer.envelope.sustain, 0.0f, 1.0f);
        e.number("release", layer.envelope.release, 0.0f, SoundRecipe::kMaxSeconds);
    }
    if (const json* f = r.child("filter")) {
        Reader fr(*f, r.at("filter"), error);
        fr.allow({"type", "cutoff"});
        const json* type = fr.child("type");
        // A filter object must name its type; only the cutoff is optional.
        if (fr.ok() &&
            (!type || !type->is_string() || !Synth::ParseFilter(type->get<std::string>(), layer.filter)))
            fr.fail("type", "expected \"lowpass\", \"highpass\" or \"none\"");
        fr.number("cutoff", layer.cutoff, 1.0f, 20000.0f);
    }
    if (const json* notes = r.child("notes")) {
        if (!notes->is_array() || notes->empty() || notes->size() > 4096)
            return r.fail("notes", "expected a list of 1 to 4096 frequencies (0 for a rest)"), false;
        for (size_t i = 0; i < notes->size(); ++i) {
            const json& n = (*notes)[i];
            // Anything but a number becomes -1, which fails the range test below, so one message
            // covers both cases.
            double f = n.is_number() ? n.get<double>() : -1.0;
            if (!(f == 0.0 || (f >= 1.0 && f <= 20000.0)))
                return r.fail("notes[" + std::to_string(i) + "]", "expected 0 or a frequency in [1, 20000]"),
                       false;
            layer.notes.push_back(static_cast<float>(f));
        }
        // Without a duration of its own, each note lasts exactly one step and the next begins as
        // it ends, apart from any release.
        if (!j.contains("duration")) layer.duration = layer.step;
    }
    return r.ok();
}

// Time at which the layer falls silent, release included. Start 0.5, four notes at step 0.25,
// duration 0.25 and release 0.1 give 0.5 + 0.75 + 0.25 + 0.1 = 1.6 s. Rests count as notes here.
float LayerEnd(const SoundLayer& l) {
    float notes = l.notes.empty() ? 1.0f : static_cast<float>(l.notes.size());
    float lastStart = l.notes.empty() ? 0.0f : (notes - 1.0f) * l.step;
    return l.start + lastStart + l.duration + l.envelope.release;
}

}  // namespace

std::optional<SoundRecipe> SoundRecipe::Parse(const json& j, std::string& error) {
    // A message left by an earlier call would make every Reader below refuse to read.
    error.clear();
    SoundRecipe recipe;
    Reader r(j, "", error);
    r.allow({"sampleRate", "length", "loop", "gain", "layers"});
    float rate = 44100.0f;
    r.number("sampleRate", rate, 8000.0f, 96000.0f);
    recipe.sampleRate_ = static_cast<int>(rate);
    if (r.child("length")) {
        float len = 0.0f;
        r.number("length", len, 0.001f, kMaxSeconds);
        recipe.length_ = len;
    }
    r.boolean("loop", recipe.loop_);
    r.number("gain", recipe.gain_, 0.0f, 4.0f);
    const json* layers = r.child("layers");
    if (r.ok() && (!layers || !layers->is_array() || layers->empty() || layers->size() > 64))
        r.fail("layers", "expected a list of 1 to 64 layers");
    // Past this point layers is a non-empty array, because a missing or malformed list has set the
    // error.
    if (!r.ok()) return std::nullopt;
    for (size_t i = 0; i < layers->size(); ++i) {
        SoundLayer layer;
        if (!ParseLayer((*layers)[i], "layers[" + std::to_string(i) + "]", layer, error)) return std::nullopt;
        // Each time is within its own limit, but their sum may not be: 4096 notes with a step of 1
        // s would start their last note at 4095 s.
        if (LayerEnd(layer) > kMaxSeconds) {
            error = "layers[" + std::to_string(i) + "]: the layer runs past " +
                    std::to_string(int(kMaxSeconds)) + " s";
            return std::nullopt;
        }
        recipe.layers.push_back(std::move(layer));
    }
    return recipe;
}

size_t SoundRecipe::frames() const {
    float seconds = 0.0f;
    // An explicit length wins even if the layers run longer or shorter; otherwise the layer that
    // ends last decides.
    if (length_)
        seconds = *length_;
    else
        for (const SoundLayer& l : layers) seconds = std::max(seconds, LayerEnd(l));
    // Rounded up so that a final partial frame is kept.
    return static_cast<size_t>(std::ceil(seconds * static_cast<float>(sampleRate_)));
}

std::vector<float> SoundRecipe::Render() const {
    const size_t total = frames();
    std::vector<float> out(total, 0.0f);
    // Mixed apart from out so that sound past the end is still at hand for the wrap below.
    std::vector<float> mix;
    auto note = [&](const SoundLayer& l, float from, float to, float at, uint32_t seed) {
        // The tone covers the release as well, while the envelope is given the plain duration to
        // tell where the release begins.
        float seconds = l.duration + l.envelope.release;
        std::vector<float> tone = Synth::Sweep(l.oscillator, from, to, seconds, sampleRate_, seed);
        Synth::ApplyEnvelope(tone, l.envelope, l.duration, sampleRate_);
        Synth::ApplyFilter(tone, l.filter, l.cutoff, sampleRate_);
        Synth::MixInto(mix, tone, static_cast<size_t>(at * static_cast<float>(sampleRate_)), l.gain);
    };
    for (const SoundLayer& l : layers) {
        if (l.notes.empty()) {
            note(l, l.frequency, l.sweepTo.value_or(l.frequency), l.start, l.seed);
            continue;
        }
        // With a sweepTo of 0.5, a 440 Hz note slides to 220 Hz; without one the pitch holds.
        float ratio = l.sweepTo.value_or(1.0f);
        // Rests make no sound but still use up their step, as the start time follows the index.
        // Adding the index to the seed gives each note a different one.
        for (size_t i = 0; i < l.notes.size(); ++i)
            if (l.notes[i] > 0.0f)
                note(l, l.notes[i], l.notes[i] * ratio, l.start + static_cast<float>(i) * l.step,
                     l.seed + static_cast<uint32_t>(i));
    }
    // Sound past the end wraps to the start in a looping recipe, so tails carry over the seam:
    // with 44100 frames, frame 44200 adds to frame 100. The remainder also handles tails longer
    // than the whole loop. Without looping the excess is dropped.
    for (size_t i = 0; i < mix.size(); ++i) {
        if (i < total)
            out[i] += mix[i];
        else if (loop_ && total > 0)
            out[i % total] += mix[i];
    }
    // The gain comes before the clamp, so a low gain can bring a loud sum of layers back into
    // range without clipping.
    for (float& s : out) s = std::clamp(s * gain_, -1.0f, 1.0f);
    return out;
}

}  // namespace engine
