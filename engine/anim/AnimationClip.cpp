/*
 * Loads animation clips from JSON, checks them and samples them at a given time. Parse reads the
 * length first, then curves, events and root motion, and throws at the first fault, so a clip that
 * is returned has been read in full. Curves and root motion keep key times in one list and values
 * in lists of the same length, and Locate turns a time into a key index and a blend for both.
 * Validate is a separate step, because a clip is read without knowing the rig it will play on.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/anim/AnimJson.h"
#include "engine/anim/Rig.h"
#include "engine/core/Resources.h"

#include <algorithm>
#include <map>

namespace engine {

using namespace animjson;

namespace {

// Index of the key at or before t and the blend towards the next one.
Vector4 ToVec(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
// The vector holds x, y, z, w, but the quaternion constructor takes w first.
Quaternion ToQuat(const Vector4& v) { return Quaternion(v.w, v.x, v.y, v.z); }

// Returns the key times, which must rise strictly and lie between 0 and length, both ends
// included. Two equal times are refused because Locate divides by the gap between neighbours.
std::vector<float> ReadKeyTimes(const Json& keys, float length, const Place& where) {
    std::vector<float> times;
    for (size_t k = 0; k < keys.size(); ++k) {
        Place kp = where.at("keys", k);
        if (!keys[k].is_object()) kp.fail("must be an object");
        float t = ReadNumber(Require(keys[k], "t", kp), kp.at("t"));
        if (t < 0 || t > length)
            kp.at("t").fail("time " + std::to_string(t) + " is outside the clip (0 to length)");
        if (!times.empty() && t <= times.back())
            kp.at("t").fail("keys out of order (each time must be later than the one before)");
        times.push_back(t);
    }
    return times;
}

}  // namespace

// Keys closer than this (a quaternion dot product: about 23 degrees of rotation) are blended
// linearly; farther ones are slerped.
constexpr float kLinearBlendDot = 0.98f;

// Finds the key at or before t and the blend f towards the next one; times must not be empty. A
// time outside the keys is clamped to the first or last key with f = 0. For keys at 0, 0.5 and 1,
// t = 0.75 gives i = 1 and f = 0.5.
void ClipCurve::Locate(const std::vector<float>& times, float t, size_t& i, float& f) {
    if (t <= times.front()) {
        i = 0;
        f = 0;
        return;
    }
    if (t >= times.back()) {
        i = times.size() - 1;
        f = 0;
        return;
    }
    // Here t lies strictly between the first and last key, so upper_bound finds neither the
    // beginning nor the end, and both i and i + 1 exist.
    auto it = std::upper_bound(times.begin(), times.end(), t);
    i = static_cast<size_t>(it - times.begin()) - 1;
    f = (t - times[i]) / (times[i + 1] - times[i]);
}

// A rotation may come back slightly shorter than unit length, so a caller must normalise it before
// using it as one; Sample does so.
Vector4 ClipCurve::SampleUnnormalized(float time) const {
    size_t i;
    float f;
    Locate(times, time, i, f);
    return SampleAt(i, f);
}

Vector4 ClipCurve::SampleAt(size_t i, float f) const {
    // Also protects the last key, which has no values[i + 1]: Locate returns it with f = 0.
    if (f == 0) return values[i];
    const Vector4& a = values[i];
    const Vector4& b = values[i + 1];
    // Keys were put on one hemisphere when read, so the dot product is the cosine of half the
    // angle between them.
    if (property == ClipProperty::Rotation && glm::dot(a, b) < kLinearBlendDot)
        return ToVec(Quat::Slerp(ToQuat(a), ToQuat(b), f));
    // For rotations this cuts straight across the arc. At the limit, a dot product of 0.98, the
    // result halfway has a length of about 0.995, which is why Sample normalises it.
    return a + (b - a) * f;
}

Vector4 ClipCurve::Sample(float time) const {
    Vector4 v = SampleUnnormalized(time);
    if (property != ClipProperty::Rotation) return v;
    float len = glm::length(v);
    // A zero vector is returned as it is, since dividing by its length would give NaN.
    return len > 0 ? v / len : v;
}

// Returns the same shared clip for repeated loads. The static cache holds a reference to each
// clip, so clips stay in memory until the program ends and later changes to a file are not picked
// up. A load that throws stores nothing, so the next call tries again.
std::shared_ptr<const AnimationClip> AnimationClip::Load(std::string_view name) {
    static std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> cache;
    // The key is the resolved path and not the bare name, so a name that resolves to a different
    // file gets its own entry.
    std::string key = Resources::PathOf(std::string("anim/") + std::string(name), ".clip.json").string();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::string rel = "anim/" + std::string(name);
    auto clip = Parse(Resources::ReadText(rel, ".clip.json"), std::string(name), rel + ".clip.json");
    cache.emplace(key, clip);
    return clip;
}

std::shared_ptr<const AnimationClip> AnimationClip::Parse(std::string_view text, std::string name,
                                                          const std::string& file) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name_ = std::move(name);
    clip->file_ = file;
    Json j = animjson::Parse(text, file);
    // Place keeps a pointer to the file name, so it is given the clip's own copy, which lives as
    // long as the clip.
    Place top(clip->file_, "");
    // Read before everything else because key and event times are checked against it.
    clip->length_ = ReadNumber(Require(j, "length", top), top.at("length"));
    if (!(clip->length_ > 0)) top.at("length").fail("the length must be > 0");
    clip->loop_ = OptionalBool(j, "loop", false, top);

    if (j.contains("curves")) {
        const Json& curves = RequireArray(j, "curves", top);
        for (size_t c = 0; c < curves.size(); ++c) {
            Place cp = top.at("curves", c);
            const Json& cj = curves[c];
            if (!cj.is_object()) cp.fail("must be an object");
            ClipCurve curve;
            curve.path = ReadString(Require(cj, "path", cp), cp.at("path"));
            if (curve.path.empty() || curve.path.back() == '/')
                cp.at("path").fail("a bone path must name a bone");
            // Takes the part after the last slash: "Hips/Spine" gives "Spine". Without a slash,
            // rfind returns npos, and adding 1 wraps to 0, so the whole path is the bone name.
            curve.bone = curve.path.substr(curve.path.rfind('/') + 1);
            std::string prop = ReadString(Require(cj, "property", cp), cp.at("property"));
            if (prop == "position")
                curve.property = ClipProperty::Position;
            else if (prop == "rotation")
                curve.property = ClipProperty::Rotation;
            else if (prop == "scale")
                curve.property = ClipProperty::Scale;
            else
                cp.at("property").fail("unknown property \"" + prop + "\" (position, rotation or scale)");
            const Json& keys = RequireArray(cj, "keys", cp);
            if (keys.empty()) cp.at("keys").fail("a curve needs at least one key");
            // Also checks that each key is an object, so the loop below can look up members
            // without testing again.
            curve.times = ReadKeyTimes(keys, clip->length_, cp);
            for (size_t k = 0; k < keys.size(); ++k) {
                Place kp = cp.at("keys", k);
                const Json& kj = keys[k];
                if (curve.property == ClipProperty::Rotation) {
                    Quaternion q;
                    // If a key has both forms, "quat" wins and "euler" is not read.
                    if (kj.contains("quat"))
                        q = ReadQuaternion(kj["quat"], kp.at("quat"));
                    else if (kj.contains("euler"))
                        q = ReadEuler(kj["euler"], kp.at("euler"));
                    else
                        kp.fail("a rotation key needs \"euler\" or \"quat\"");
                    // Neighbouring keys on the same hemisphere, so slerp takes the short way.
                    if (!curve.values.empty() && Quat::Dot(ToQuat(curve.values.back()), q) < 0) q = -q;
                    // q and -q are the same rotation. The comparison is with the stored value,
                    // which may itself have been flipped, so the choice carries on from key to key
                    // along the curve.
                    curve.values.push_back(ToVec(q));
                } else {
                    Vector3 v = ReadVector3(Require(kj, "value", kp), kp.at("value"));
                    // Positions and scales leave the fourth component at 0, so all properties can
                    // share one value type and one blend.
                    curve.values.push_back({v.x, v.y, v.z, 0});
                }
            }
            clip->curves_.push_back(std::move(curve));
        }
    }

    if (j.contains("events")) {
        const Json& events = RequireArray(j, "events", top);
        for (size_t e = 0; e < events.size(); ++e) {
            Place ep = top.at("events", e);
            const Json& ej = events[e];
            if (!ej.is_object()) ep.fail("must be an object");
            AnimationEvent ev;
            ev.time = ReadNumber(Require(ej, "time", ep), ep.at("time"));
            if (ev.time < 0 || ev.time > clip->length_)
                ep.at("time").fail("the event lies outside the clip (0 to length)");
            ev.functionName = ReadString(Require(ej, "function", ep), ep.at("function"));
            if (ev.functionName.empty()) ep.at("function").fail("a handler name is needed");
            // Counts the argument members present, since each one overwrites ev.arg. More than one
            // is refused below, so the kind left in ev.arg is the only one given.
            int args = 0;
            if (ej.contains("float")) {
                ev.arg = AnimationEvent::Arg::Float;
                ev.floatParameter = ReadNumber(ej["float"], ep.at("float"));
                ++args;
            }
            if (ej.contains("int")) {
                // Refuses 2.0 as well as 2.5, because the JSON library keeps a number with a
                // decimal point as a float.
                if (!ej["int"].is_number_integer()) ep.at("int").fail("must be a whole number");
                ev.arg = AnimationEvent::Arg::Int;
                ev.intParameter = ej["int"].get<int>();
                ++args;
            }
            if (ej.contains("string")) {
                ev.arg = AnimationEvent::Arg::String;
                ev.stringParameter = ReadString(ej["string"], ep.at("string"));
                ++args;
            }
            if (args > 1) ep.fail("an event carries at most one argument");
            clip->events_.push_back(std::move(ev));
        }
        // Events may be listed in any order, unlike keys. The sort is stable, so events at the
        // same time keep their order in the file.
        std::stable_sort(clip->events_.begin(), clip->events_.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }

    if (j.contains("rootMotion")) {
        Place rp = top.at("rootMotion");
        const Json& rm = j["rootMotion"];
        if (!rm.is_object()) rp.fail("must be an object");
        const Json& keys = RequireArray(rm, "keys", rp);
        if (keys.empty()) rp.at("keys").fail("root motion needs at least one key");
        clip->rootTimes_ = ReadKeyTimes(keys, clip->length_, rp);
        for (size_t k = 0; k < keys.size(); ++k) {
            Place kp = rp.at("keys", k);
            clip->rootPositions_.push_back(ReadVector3(Require(keys[k], "position", kp), kp.at("position")));
            // A key without a rotation gets the identity, so times, positions and rotations keep
            // the same length and one index fits all three.
            clip->rootRotations_.push_back(keys[k].contains("rotation")
                                               ? ReadEuler(keys[k]["rotation"], kp.at("rotation"))
                                               : Quat::Identity());
        }
    }
    // True when all curves have identical key times, so that one result of Locate fits each of
    // them in SampleAt. The test for an empty list is needed because all_of is true for no
    // elements.
    const auto& curves = clip->curves_;
    clip->sharedTimes_ =
        !curves.empty() && std::all_of(curves.begin(), curves.end(),
                                       [&](const ClipCurve& c) { return c.times == curves.front().times; });
    return clip;
}

// A clip without root motion stays at the origin. Times outside the keys hold the first or last
// position.
Vector3 AnimationClip::RootPosition(float time) const {
    if (rootTimes_.empty()) return {0, 0, 0};
    size_t i;
    float f;
    ClipCurve::Locate(rootTimes_, time, i, f);
    if (f == 0) return rootPositions_[i];
    return rootPositions_[i] + (rootPositions_[i + 1] - rootPositions_[i]) * f;
}

Quaternion AnimationClip::RootRotation(float time) const {
    if (rootTimes_.empty()) return Quat::Identity();
    size_t i;
    float f;
    ClipCurve::Locate(rootTimes_, time, i, f);
    // Returns the key itself, which also keeps the last key from reading past the end of the list.
    if (f == 0) return rootRotations_[i];
    return Quat::Slerp(rootRotations_[i], rootRotations_[i + 1], f);
}

// Throws at the first curve whose bone is missing from the rig or sits under other parents. Curves
// are kept in file order, so the index c also names the right place in the file.
void AnimationClip::Validate(const Rig& rig) const {
    Place top(file_, "");
    for (size_t c = 0; c < curves_.size(); ++c) {
        const ClipCurve& curve = curves_[c];
        int bone = rig.indexOf(curve.bone);
        if (bone < 0)
            top.at("curves", c).at("path").fail("bone \"" + curve.bone + "\" is not in rig " + rig.file());
        // A longer path must be the end of the bone's chain in the rig.
        std::string chain = rig.pathOf(bone);
        // With the chain "Hips/Spine/Chest", the path "Spine/Chest" matches: 16 - 11 = 5 is where
        // it starts, and the character at 4 is a slash. The slash test refuses "ne/Chest", which
        // ends the chain in the middle of a name. The size test comes first so that the
        // subtractions cannot wrap below zero.
        bool matches = chain == curve.path ||
                       (chain.size() > curve.path.size() &&
                        chain.compare(chain.size() - curve.path.size(), curve.path.size(), curve.path) == 0 &&
                        chain[chain.size() - curve.path.size() - 1] == '/');
        if (!matches)
            top.at("curves", c)
                .at("path")
                .fail("\"" + curve.path + "\" does not match the rig's chain \"" + chain + "\"");
    }
}

}  // namespace engine
