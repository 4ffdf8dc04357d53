#pragma once
// A keyframed clip as data (assets/anim/<name>.clip.json):
//
//   { "length": 1.0, "loop": true,
//     "curves": [ { "path": "hips/spine_01", "property": "rotation",
//                   "keys": [ { "t": 0, "euler": [0, 0, 0] }, { "t": 0.5, "quat": [0, 0.1, 0, 1] } ] },
//                 { "path": "hips", "property": "position", "keys": [ { "t": 0, "value": [0, 1, 0] } ] } ],
//     "events": [ { "time": 0.5, "function": "OnActorAttack", "float": 1.5 } ],
//     "rootMotion": { "keys": [ { "t": 0, "position": [0, 0, 0] }, { "t": 1, "position": [0, 0, 1.2],
//                                 "rotation": [0, 0, 0] } ] } }
//
// A curve drives a bone's local position, rotation or scale; the bone is the last segment of its
// path. Keys are in strictly increasing time within [0, length]; positions and scales are
// interpolated linearly, rotations slerped; before the first and after the last key the end
// value holds. An event carries at most one argument ("float", "int" or "string"). Root motion
// is the clip's travel in the character's own frame; the Animator applies its change per frame.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Rig;

enum class ClipProperty { Position, Rotation, Scale };

struct ClipCurve {
    std::string path;
    std::string bone;  // last segment of path
    ClipProperty property = ClipProperty::Position;
    std::vector<float> times;
    std::vector<Vector4> values;  // xyz for positions and scales; quaternion xyzw for rotations

    Vector4 Sample(float time) const;
    // The same without the final normalisation of a rotation, for callers that blend several
    // samples and normalise once.
    Vector4 SampleUnnormalized(float time) const;
    // Between key i and the next at fraction f (f 0: key i itself), as Locate finds them.
    Vector4 SampleAt(size_t i, float f) const;
    static void Locate(const std::vector<float>& times, float time, size_t& i, float& f);
};

struct AnimationEvent {
    enum class Arg { None, Float, Int, String };
    float time = 0;
    std::string functionName;
    Arg arg = Arg::None;
    float floatParameter = 0;
    int intParameter = 0;
    std::string stringParameter;
};

class AnimationClip {
public:
    // Cached by file; throws ContentError for a missing or broken file.
    static std::shared_ptr<const AnimationClip> Load(std::string_view name);
    static std::shared_ptr<const AnimationClip> Parse(std::string_view text, std::string name,
                                                      const std::string& file);

    const std::string& name() const { return name_; }
    const std::string& file() const { return file_; }
    float length() const { return length_; }
    bool isLooping() const { return loop_; }
    const std::vector<ClipCurve>& curves() const { return curves_; }
    // True when every curve has the same key times (as exported rigs usually do), so one search
    // for the time's keys serves them all.
    bool curvesShareKeyTimes() const { return sharedTimes_; }
    // Sorted by time.
    const std::vector<AnimationEvent>& events() const { return events_; }

    bool hasRootMotion() const { return !rootTimes_.empty(); }
    Vector3 RootPosition(float time) const;
    Quaternion RootRotation(float time) const;

    // Throws ContentError (this clip's file, "curves[i].path") when a curve names a bone the rig
    // lacks or a path that is not the bone's chain.
    void Validate(const Rig& rig) const;

private:
    std::string name_, file_;
    float length_ = 1;
    bool loop_ = false;
    std::vector<ClipCurve> curves_;
    bool sharedTimes_ = false;
    std::vector<AnimationEvent> events_;
    std::vector<float> rootTimes_;
    std::vector<Vector3> rootPositions_;
    std::vector<Quaternion> rootRotations_;
};

}  // namespace engine
