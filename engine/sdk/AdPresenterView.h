#pragma once
// The presenter's component: holds the full-screen ad and the banner, counts down in real
// time (the game may be paused under an ad) and closes the ad on the close button, a skip, or
// its autoclose time.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/sdk/AdSurface.h"

#include <string>

namespace engine::ui {
class Canvas;
class Text;
class RectTransform;
}  // namespace engine::ui

namespace engine::sdk {

class AdPresenterView : public Behaviour {
public:
    void Build();
    void Present(FullScreenAd ad);
    void ShowBanner(const std::string& network, int heightPixels);
    void HideBanner(const std::string& network);
    bool Presenting() const { return presenting_; }
    // The close (or skip) button; watched when the countdown is over.
    void Close();
    double Remaining() const { return remaining_; }
    const std::string& BannerNetwork() const { return bannerNetwork_; }

    void Update() override;

    // Full-screen ads shown so far, and how many of them were watched through (the dump).
    int presented = 0;
    int watched = 0;

private:
    void refresh();

    Ref<GameObject> fullScreen_, closeButton_, banner_;
    Ref<ui::Text> countdownText_, closeText_, labelText_, bannerText_;
    Ref<ui::RectTransform> bannerRect_, bannerIcon_;
    Ref<ui::Canvas> canvas_;
    FullScreenAd ad_;
    bool presenting_ = false;
    double remaining_ = 0.0;
    double sinceDone_ = 0.0;
    std::string bannerNetwork_;
};

}  // namespace engine::sdk
