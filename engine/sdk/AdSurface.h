#pragma once
// Where the ad stand-ins show their ads. The UI presenter (UiAdPresenter) draws a full-screen ad
// with a countdown and a close button, and a bottom banner; without one, the unattended surface
// closes every full-screen ad by itself once its countdown (and the autoclose wait) is over.
// Main thread only; `closed` runs on the main thread with whether the ad was watched through.

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine::sdk {

struct FullScreenAd {
    std::string network;  // which stand-in shows it ("first", "second")
    bool rewarded = false;
    double countdown = 5.0;           // seconds before it can be closed
    std::optional<double> autoclose;  // closes itself this long after the countdown
    std::function<void(bool watched)> closed;
};

class AdSurface {
public:
    virtual ~AdSurface() = default;
    virtual void Present(FullScreenAd ad) = 0;
    virtual void ShowBanner(const std::string& network, int heightPixels) = 0;
    virtual void HideBanner(const std::string& network) = 0;
    // Whether a full-screen ad is on screen now.
    virtual bool Presenting() const = 0;

    // The surface in use; the unattended one until another is installed. Null restores it.
    static AdSurface& Current();
    static void Install(std::shared_ptr<AdSurface> surface);
};

}  // namespace engine::sdk
