#pragma once
// What the app loop needs from the device: a window (or none), its events and its frames. The
// loop calls, in order: init once; then per frame pollEvents, beginFrame, the World's frame,
// endFrame; then shutdown once (also after a failed init).

#include "engine/input/InputFeed.h"
#include "engine/platform/AppOptions.h"

#include <string>

namespace engine {

class PlatformBackend {
public:
    virtual ~PlatformBackend() = default;

    // False when the device cannot be used; error() says why.
    virtual bool init(const AppOptions& options) = 0;
    // Hands this frame's device events to the feed; false when the user closed the game.
    virtual bool pollEvents(InputFeed& feed) = 0;
    // Real seconds the coming frame stands for.
    virtual double beginFrame() = 0;
    // Shows the frame (swaps the window's buffers).
    virtual void endFrame() = 0;
    virtual void shutdown() = 0;

    virtual std::string error() const { return {}; }
};

}  // namespace engine
