#pragma once
// A test aid for input scripts: their "aim" event turns the camera onto a world object and
// presses the fire button, so scripted shots go through the shot component like a player's. The
// button is pressed each frame (the camera kept on the target) until a shot goes out, or for at
// most `kGiveUpSeconds` of real time when the bolt or the rate of fire keeps refusing it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <deque>

namespace engine {
class GameObject;
}
class GameController;

class ScriptedAim : public engine::Behaviour {
public:
    static constexpr float kGiveUpSeconds = 5.0f;

    // Sends the input scripts' "aim" events here.
    static void Install();
    // Points the controller's camera at `world` through the aim offset (no limits).
    static void AimCamera(GameController& controller, engine::Vector3 world);

    void Update() override;

private:
    struct Pending {
        engine::Ref<engine::GameObject> target;
        float since = 0.0f;
    };
    std::deque<Pending> pending_;
    bool TryFire(Pending& p);
};
