#pragma once
// A loaded scene: an ordered list of root objects. Scenes are created and unloaded by the World
// (files are read by engine/scene's SceneManager).

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    // Root i (0 <= i < rootCount()); walks by index copy nothing per frame.
    GameObject* root(int i) const { return roots_[static_cast<size_t>(i)].get(); }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class World;
    friend class GameObject;
    friend class Transform;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    bool loaded_ = true;
};

}  // namespace engine
