#pragma once
// A tween of a camera's field of view. Its target is the camera component, so
// Tween::Kill(camera) stops it (and destroying the camera ends it safely).

#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

inline TweenHandle DOFieldOfView(Camera* camera, float to, float duration) {
    if (!camera) return {};
    return Tween::To([camera] { return camera->fieldOfView; }, [camera](float v) { camera->fieldOfView = v; },
                     to, duration)
        .SetTarget(camera);
}

}  // namespace engine
