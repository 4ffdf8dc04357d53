#pragma once
// The "mesh" of a rigid-part skinned renderer: parts bound to bones by name, each a mesh placed
// relative to its bone. Swapping the set on the renderer swaps the whole body.
// File assets/meshes/<name>.parts.json:
//   {"parts": [{"bone": "head", "mesh": "sphere", "position": [0, 0.1, 0], "euler": [0, 0, 0],
//               "scale": [0.3, 0.3, 0.3], "slot": 0}, ...]}

#include "engine/math/Quaternion.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct BodyPart {
    std::string bone;
    std::shared_ptr<Mesh> mesh;
    Vector3 position{0, 0, 0};
    Quaternion rotation = Quat::Identity();
    Vector3 scale{1, 1, 1};
    int slot = 0;  // material slot
};

class BodyParts {
public:
    explicit BodyParts(std::string name = "BodyParts") : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    std::vector<BodyPart> parts;

    static std::shared_ptr<BodyParts> Find(const std::string& name);
    static std::shared_ptr<BodyParts> FromJson(const std::string& text, const std::string& fileLabel,
                                               const std::string& name);
    static void ClearCache();

private:
    std::string name_;
};

}  // namespace engine
