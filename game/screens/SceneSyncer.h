#pragma once
// The stage-to-stage loader: a persistent overlay with the next stage's wanted poster that
// covers the screen while the next scene loads in the background. The first instance is kept
// for the whole run; a later one (the next stage scene's own) removes itself.
//
// A scene that cannot be loaded leaves the overlay on a message naming it, with a button back
// into play (the next stage-table row whose scene exists).

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

#include <string>

namespace engine {
class Animator;
class GameObject;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class SceneSyncer : public engine::Behaviour {
public:
    inline static engine::Ref<SceneSyncer> Instance;

    engine::Ref<engine::Animator> transition;  // bool "Flag": shown while true
    float transitionTime = 1.0f;               // seconds
    engine::Ref<engine::ui::Image> image;      // the poster
    engine::Ref<engine::ui::Image> wantedBack;
    engine::Ref<engine::ui::Image> special;  // shown when there is no poster
    engine::Ref<engine::GameObject> messagePanel;
    engine::Ref<engine::ui::Text> messageText;

    std::string lastRequested;  // the scene last asked for

    void Awake() override;
    void OnDestroy() override;
    void LoadScene(const std::string& scene);
    // Bound to the message's button.
    void OnClickBack();

    // The first row from `from` on (wrapping) whose scene can be loaded; 0 when none can.
    static int NextPlayableStage(int from);
    static bool SceneExists(const std::string& scene);

private:
    engine::Routine LoadSceneAsync(std::string scene);
    void ShowPoster();
};
