#pragma once
// The ad stand-ins' presenter on screen: a canvas above everything (kept across scene loads)
// with the full-screen ad (the project's own art, a countdown and a close button; a rewarded ad
// can be skipped early, which forfeits the reward) and the bottom banner. The close button is
// "AdPresenter/FullScreenAd/Close", so input scripts can tap it. With `autoclose` set the ad
// closes itself that long after its countdown (unattended headless runs).

#include "engine/sdk/AdSurface.h"

#include "engine/core/Object.h"

#include <memory>

namespace engine {
class GameObject;
}

namespace engine::sdk {

class AdPresenterView;

class UiAdPresenter final : public AdSurface {
public:
    void Present(FullScreenAd ad) override;
    void ShowBanner(const std::string& network, int heightPixels) override;
    void HideBanner(const std::string& network) override;
    bool Presenting() const override;

    // The presenter's objects, made on first use (null when the world is being torn down).
    AdPresenterView* View();

private:
    Ref<AdPresenterView> view_;
};

}  // namespace engine::sdk
