/*
 * Picks the surface that shows ads: the installed one, or a fallback that shows nothing and closes
 * full-screen ads by timer. The installed pointer is guarded by a lock.
 */
#include "engine/sdk/AdSurface.h"

#include "engine/sdk/SdkThread.h"

#include <atomic>
#include <mutex>

namespace engine::sdk {

namespace {

// Nobody watches: each ad counts down, waits its autoclose time and closes as watched.
class UnattendedSurface final : public AdSurface {
public:
    void Present(FullScreenAd ad) override {
        ++presenting_;
        // A countdown of 5 with an autoclose of 3 waits 8 seconds; without autoclose, 5.
        const double wait = ad.countdown + ad.autoclose.value_or(0.0);
        SdkThread::Post(wait, [this, closed = std::move(ad.closed)] {
            // The timer ends on the SDK thread, so the close hops to the main thread. The count
            // drops first, so closed() already sees this ad gone.
            SdkThread::PostToMain([this, closed] {
                --presenting_;
                if (closed) closed(true);
            });
        });
    }
    void ShowBanner(const std::string&, int) override {}
    void HideBanner(const std::string&) override {}
    bool Presenting() const override { return presenting_ > 0; }

private:
    std::atomic<int> presenting_{0};
};

std::mutex& lock() {
    static std::mutex m;
    return m;
}
std::shared_ptr<AdSurface>& installed() {
    static std::shared_ptr<AdSurface> s;
    return s;
}
AdSurface& unattended() {
    static UnattendedSurface* s = new UnattendedSurface();  // outlives late posts at exit
    return *s;
}

}  // namespace

AdSurface& AdSurface::Current() {
    std::lock_guard l(lock());
    return installed() ? *installed() : unattended();
}

void AdSurface::Install(std::shared_ptr<AdSurface> surface) {
    std::lock_guard l(lock());
    installed() = std::move(surface);
}

}  // namespace engine::sdk
