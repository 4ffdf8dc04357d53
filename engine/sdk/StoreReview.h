#pragma once
// Stand-in of the in-app store review SDK. Each step is an operation a routine waits on; it
// completes on the SDK thread. A desktop has no in-app review, so by default the request ends
// with an error and the game falls back to its store page; SetAvailable(true) plays the flow.

#include <atomic>
#include <memory>
#include <string>

namespace engine::sdk {

enum class ReviewErrorCode {
    NoError = 0,
    PlayStoreNotFound = 1,
    ErrorRequestingFlow = 2,
    ErrorLaunchingFlow = 3
};

struct ReviewInfo {
    std::string token;
};

class ReviewOperation {
public:
    bool IsDone() const { return done_.load(); }
    ReviewErrorCode Error() const { return error_.load(); }
    // Only once IsDone().
    const ReviewInfo& GetResult() const { return info_; }

private:
    friend class ReviewManager;
    std::atomic<bool> done_{false};
    std::atomic<ReviewErrorCode> error_{ReviewErrorCode::NoError};
    ReviewInfo info_;
};

class ReviewManager {
public:
    std::shared_ptr<ReviewOperation> RequestReviewFlow();
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info);

    static void SetAvailable(bool available);
    // How many review flows were shown (tests).
    static int Launches();
    static void Reset();
};

}  // namespace engine::sdk
