#pragma once
// The store's in-app review, hosted by a component's routines; when the flow cannot be
// requested or launched the configured store page opens instead.

#include "engine/routine/Routine.h"
#include "engine/sdk/StoreReview.h"

#include <memory>

namespace engine {
class Behaviour;
}

class ReviewService {
public:
    static ReviewService& Instance();
    engine::sdk::ReviewManager reviewManager;

    void ShowPlayReview(engine::Behaviour* component);
    // Opens the store page of the settings ("store.reviewPageUrl"); false when there is none.
    static bool GoToStoreReview();

private:
    engine::Routine RequestReview(engine::Behaviour* host);
    engine::Routine LaunchReview(engine::sdk::ReviewInfo info);
};
