/*
 * Plays the review steps as asynchronous operations: each call returns its operation at once, and
 * a task on the SDK thread fills it in later. The token a successful request yields is what a
 * launch needs to succeed. Availability is read when the request's task runs, not when it is
 * posted.
 */
#include "engine/sdk/StoreReview.h"

#include "engine/core/Log.h"
#include "engine/sdk/AdSimulation.h"
#include "engine/sdk/SdkThread.h"

namespace engine::sdk {

namespace {
std::atomic<bool> available{false};
std::atomic<int> launches{0};
}  // namespace

std::shared_ptr<ReviewOperation> ReviewManager::RequestReviewFlow() {
    auto op = std::make_shared<ReviewOperation>();
    SdkThread::Post(AdSimulation::Current().latency, [op] {
        if (available)
            op->info_.token = "review";
        else
            op->error_ = ReviewErrorCode::PlayStoreNotFound;
        // Set last, so a waiter that sees IsDone() also sees the token or error.
        op->done_ = true;
    });
    return op;
}

std::shared_ptr<ReviewOperation> ReviewManager::LaunchReviewFlow(const ReviewInfo& info) {
    auto op = std::make_shared<ReviewOperation>();
    const bool valid = !info.token.empty();
    SdkThread::Post(0, [op, valid] {
        if (valid) {
            ++launches;
            Log::Message("review: the in-app review flow was shown");
        } else {
            op->error_ = ReviewErrorCode::ErrorLaunchingFlow;
        }
        op->done_ = true;
    });
    return op;
}

void ReviewManager::SetAvailable(bool a) { available = a; }
int ReviewManager::Launches() { return launches; }
void ReviewManager::Reset() {
    available = false;
    launches = 0;
}

}  // namespace engine::sdk
