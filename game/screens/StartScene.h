#pragma once
// The first scene's loader: loads the saves, warms caches (tracer textures of the listed
// weapons, the clips of the listed sound templates, the listed materials' textures) while the
// progress bar advances in fixed steps, waits at most one second of real time for the remote
// configuration, loads the tables and opens the saved stage's scene.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Material;
}  // namespace engine
namespace engine::ui {
class Slider;
}

class StartScene : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Slider> slider;
    // Materials whose textures (and so whose shaders' inputs) are made ready before play.
    std::vector<std::shared_ptr<engine::Material>> preloadShaderVariantCollection;
    std::vector<std::string> cachingWeaponList;  // weapon asset names of the catalogue
    std::vector<engine::Ref<engine::GameObject>> soundPrefabs;

    // Every value the bar has shown, in order (the dump and the tests read it).
    std::vector<float> progressShown;
    std::string sceneToLoad;  // chosen at the configuration step

    void Start() override;
    void SetProgress(float value);

private:
    engine::Routine Initialized();
};
