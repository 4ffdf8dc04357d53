#pragma once
// Scene and prefab files: JSON object trees (see docs/ARCHITECTURE.md, "Scene files").
//   {"objects": [ {"id": 1, "name": "GameManager", "tag": "Untagged", "layer": 0, "active": true,
//                  "transform": {"position": [..], "euler": [..], "scale": [..]},
//                  "components": [{"type": "GameManager", "enabled": true, "<field>": <value>}],
//                  "children": [ ... ]},
//                {"prefab": "characters/zombie_green", "name": "Zombie 1", "transform": {..},
//                 "override": {"Enemy": {"health": 30}, "model/hips:Animator": {...}}} ]}
// Only values that differ from a field's default need to be written.

#include "engine/core/GameObject.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// Reads a whole file into detached object trees, or throws ContentError naming the file, the
// object path and the field. Nothing is half-built: on error every object made so far is freed.
std::vector<std::unique_ptr<GameObject>> ReadObjectFile(const std::string& text,
                                                        const std::string& fileLabel);

}  // namespace engine
