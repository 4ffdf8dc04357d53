#pragma once
// Generated meshes, centred on the origin like the usual engine primitives: cube 1 x 1 x 1,
// sphere diameter 1, capsule height 2 and diameter 1 (y axis), cylinder height 2 and diameter 1,
// cone height 1 and base diameter 1 (apex up), plane 10 x 10 in xz facing up, quad 1 x 1 in xy
// facing -z (towards a camera that looks along +z).

#include "engine/render/Mesh.h"

#include <memory>
#include <string_view>

namespace engine {

class Primitives {
public:
    static std::shared_ptr<Mesh> Cube();
    static std::shared_ptr<Mesh> Sphere(int segments = 24, int rings = 16);
    static std::shared_ptr<Mesh> Capsule(int segments = 24, int capRings = 8);
    static std::shared_ptr<Mesh> Cylinder(int segments = 24);
    static std::shared_ptr<Mesh> Cone(int segments = 24);
    static std::shared_ptr<Mesh> Plane(int cells = 10);
    static std::shared_ptr<Mesh> Quad();
    // By primitive name; null for another name.
    static std::shared_ptr<Mesh> ByName(std::string_view name);
};

}  // namespace engine
