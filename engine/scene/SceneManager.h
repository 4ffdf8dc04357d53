#pragma once
// Loading scenes by name from assets/scenes/<name>.scene.json. A load replaces every scene
// object except those kept across loads; it takes effect at the end of the frame in which it
// was asked for (OnDisable/OnDestroy of the old objects run then), the new scene's Awakes run
// at once after, its Starts in the next frame.

#include "engine/core/World.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {

// Progress of a background load, polled by routines:
// `co_await Until([](const std::shared_ptr<AsyncOperation>& op) { return op->isDone(); }, op);`
// (not a lambda capturing `op`: GCC 12 destroys such a capture twice inside co_await).
class AsyncOperation {
public:
    bool isDone() const { return done_; }
    float progress() const { return progress_; }
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    bool done_ = false;
    float progress_ = 0.0f;
};

class SceneManager final : public FrameSystem {
public:
    static SceneManager& instance();
    // Registers with the World (idempotent).
    static void install();

    // Loads now, replacing the loaded scenes; throws ContentError for an unknown or broken scene
    // (nothing of it is added then). For start-up and tests.
    void LoadSceneNow(const std::string& name);
    // Replaces the loaded scenes at the end of this frame. A broken scene is logged as an error
    // and the current scenes stay.
    void LoadScene(const std::string& name);
    // Same, reported through the operation; the load happens at the end of the next frame.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    // The name of the active scene (the last one loaded).
    std::string activeSceneName() const;
    bool hasPendingLoad() const { return pending_.has_value(); }

    void onFrameEnd() override;
    void onReset() override;

private:
    struct Pending {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
        int framesToWait = 0;
    };
    std::optional<Pending> pending_;
};

}  // namespace engine
