/*
 * Runs the in-app review as two chained routines on the caller's component: RequestReview waits
 * for the review information and LaunchReview starts the review with it. An error in either posts
 * GoToStoreReview through InUpdateEventExecutor, which opens the configured store page if there is
 * one.
 */
#include "game/services/ReviewService.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/platform/services/UrlOpener.h"
#include "game/common/InUpdateEventExecutor.h"
#include "game/services/ServiceSettings.h"

using engine::sdk::ReviewErrorCode;
using engine::sdk::ReviewOperation;

ReviewService& ReviewService::Instance() {
    static ReviewService instance;
    return instance;
}

void ReviewService::ShowPlayReview(engine::Behaviour* component) {
    if (!component) return;
    component->StartCoroutine(RequestReview(component));
}

engine::Routine ReviewService::RequestReview(engine::Behaviour* host) {
    std::shared_ptr<ReviewOperation> op = reviewManager.RequestReviewFlow();
    co_await engine::Until([](const std::shared_ptr<ReviewOperation>& o) { return o->IsDone(); }, op);
    if (op->Error() != ReviewErrorCode::NoError) {
        InUpdateEventExecutor::ExecuteInUpdate([] { GoToStoreReview(); });
        co_return;
    }
    // The information is passed by value, so LaunchReview does not depend on this routine, which
    // ends here.
    host->StartCoroutine(LaunchReview(op->GetResult()));
}

engine::Routine ReviewService::LaunchReview(engine::sdk::ReviewInfo info) {
    std::shared_ptr<ReviewOperation> op = reviewManager.LaunchReviewFlow(info);
    // info is emptied once the launch has been requested, so the routine does not hold the review
    // information while it waits.
    info = {};
    co_await engine::Until([](const std::shared_ptr<ReviewOperation>& o) { return o->IsDone(); }, op);
    if (op->Error() != ReviewErrorCode::NoError)
        InUpdateEventExecutor::ExecuteInUpdate([] { GoToStoreReview(); });
}

bool ReviewService::GoToStoreReview() {
    const ServiceSettings& settings = ServiceSettings::Current();
    if (!settings.storeOn) {
        engine::Log::Warning("review: no store page is configured, so there is nothing to open");
        return false;
    }
    return engine::UrlOpener::OpenUrl(settings.storeReviewUrl);
}
