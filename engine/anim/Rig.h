#pragma once
// A character's bone hierarchy as data (assets/rigs/<name>.rig.json):
//
//   { "bones": [ { "name": "hips", "position": [0, 1, 0], "rotation": [0, 0, 0] },
//                { "name": "spine_01", "parent": "hips", "position": [0, 0.1, 0] }, ... ],
//     "parts": [ { "bone": "head", "kind": "sphere", "size": [0.2, 0.24, 0.2],
//                  "offset": [0, 0.1, 0], "material": 0 } ] }
//
// A parent is named before its children. Positions are local (metres), rotations local Euler
// degrees. Parts are the primitive limbs the renderer hangs on bones; they are kept here as data
// only (kind: box, sphere, capsule or cylinder; size > 0; material slot >= 0).

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;

struct RigBone {
    std::string name;
    int parent = -1;  // index into bones, -1 for a root
    Vector3 position{0, 0, 0};
    Quaternion rotation = Quat::Identity();
};

struct RigPart {
    std::string bone;
    std::string kind;
    Vector3 size{1, 1, 1};
    Vector3 offset{0, 0, 0};
    int materialSlot = 0;
};

class Rig {
public:
    // "humanoid" reads rigs/humanoid.rig.json. Cached by file; throws ContentError for a missing or broken file.
    static std::shared_ptr<const Rig> Load(std::string_view name);
    // `file` is only used in messages.
    static std::shared_ptr<const Rig> Parse(std::string_view text, const std::string& file);

    const std::string& file() const { return file_; }
    const std::vector<RigBone>& bones() const { return bones_; }
    const std::vector<RigPart>& parts() const { return parts_; }
    int indexOf(std::string_view bone) const;  // -1 when absent
    // "hips/spine_01/spine_02": the bone's chain from its root.
    std::string pathOf(int bone) const;

    // Creates one object per bone under `parent` (at the bones' local poses) and gives the first
    // root bone's object.
    GameObject* Build(Transform* parent) const;

private:
    std::string file_;
    std::vector<RigBone> bones_;
    std::vector<RigPart> parts_;
};

}  // namespace engine
