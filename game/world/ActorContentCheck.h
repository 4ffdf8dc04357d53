#pragma once
// What a content check can say about the characters and drones of a scene or template: the parts
// the behaviour relies on but tolerates when missing. Each warning names the object path.

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

// Every character and drone under `root` (itself included, inactive objects too).
std::vector<std::string> ActorContentWarnings(const engine::GameObject& root);
