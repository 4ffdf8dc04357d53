#pragma once
// The state dump (--dump): every object of every loaded scene and of the kept objects, with its
// transform and every reflected field of its components.
//   {"frame": N, "time": t, "timeScale": s, "objects": [ {"path", "name", "tag", "active",
//     "transform": {"position", "worldPosition", "euler", "scale"},
//     "components": [{"type": "Actor", "enabled": true, <fields>}]}, ... ]}

#include <nlohmann/json.hpp>

namespace engine {

nlohmann::json DumpState();

}  // namespace engine
