/*
 * Builds the ad canvas in code on first use and runs one full-screen ad and one banner on it.
 * Present stores the ad and starts its countdown, Update runs the countdown down, and Close,
 * reached from the button or from autoclose, hides the ad and hands the outcome to its `closed`
 * callback. The banner is independent of that cycle and belongs to the network that showed it
 * last.
 */
#include "engine/sdk/UiAdPresenter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/sdk/AdPresenterView.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <cmath>

namespace engine::sdk {

namespace {

// Above every canvas of the game.
constexpr int kSortingOrder = 30000;

// Where the two anchors coincide on an axis, `size` is the size itself; where they are apart it is
// added to the stretched span, so 0 fills the anchored area exactly.
ui::RectTransform* MakeRect(GameObject* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax,
                            Vector2 pos, Vector2 size) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetParent(parent->transform(), false);
    auto* rt = g->AddComponent<ui::RectTransform>();
    rt->setAnchorMin(anchorMin);
    rt->setAnchorMax(anchorMax);
    rt->setAnchoredPosition(pos);
    rt->setSizeDelta(size);
    return rt;
}

ui::Text* Label(GameObject* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax,
                Vector2 pos, Vector2 size, int fontSize, ui::TextAnchor align, Color color) {
    auto* rt = MakeRect(parent, name, anchorMin, anchorMax, pos, size);
    auto* t = rt->gameObject()->AddComponent<ui::Text>();
    t->fontSize = fontSize;
    t->alignment = align;
    t->setColor(color);
    // Text must not catch touches, or the "Skip" label could take a tap meant for the close
    // button.
    t->setRaycastTarget(false);
    return t;
}

// May return null: a missing sprite costs a warning, and the image is still created without it.
const ui::Sprite* Art(const char* name) {
    const ui::Sprite* s = ui::SpriteAtlas::instance().Find(name);
    if (!s) Log::Warning(fmt::format("ads: no sprite \"{}\"; the ad is drawn without it", name));
    return s;
}

}  // namespace

// Creates nothing while the world is quitting, so callers must handle null; a view that already
// exists is still returned then.
AdPresenterView* UiAdPresenter::View() {
    if (view_) return view_.get();
    if (World::instance().quitting()) return nullptr;
    GameObject* root = GameObject::Create("AdPresenter");
    DontDestroyOnLoad(root);
    auto* view = root->AddComponent<AdPresenterView>();
    view->Build();
    view_ = view;
    return view;
}

void UiAdPresenter::Present(FullScreenAd ad) {
    if (AdPresenterView* v = View()) {
        v->Present(std::move(ad));
    } else if (ad.closed) {
        // With no view to show it, the ad is answered as unwatched, so whoever waits for the
        // callback still gets one.
        ad.closed(false);
    }
}

void UiAdPresenter::ShowBanner(const std::string& network, int heightPixels) {
    if (AdPresenterView* v = View()) v->ShowBanner(network, heightPixels);
}

void UiAdPresenter::HideBanner(const std::string& network) {
    // Uses view_ rather than View(), so hiding a banner does not build the canvas.
    if (view_) view_->HideBanner(network);
}

bool UiAdPresenter::Presenting() const { return view_ && view_->Presenting(); }

// --- the view -----------------------------------------------------------------------------------

void AdPresenterView::Build() {
    GameObject* root = gameObject();
    root->AddComponent<ui::RectTransform>();
    canvas_ = root->AddComponent<ui::Canvas>();
    canvas_->sortingOrder = kSortingOrder;
    root->AddComponent<ui::CanvasScaler>();
    // Someone has to turn touches into clicks on the close button.
    if (!ui::EventSystem::current()) root->AddComponent<ui::EventSystem>();
    const Color ink{0.95f, 0.93f, 0.98f, 1.0f};

    // The banner first, so a full-screen ad covers it as on a phone.
    bannerRect_ = MakeRect(root, "Banner", {0, 0}, {1, 0}, {0, 0}, {0, 50});
    // The pivot on the bottom edge makes the banner grow upwards from the edge of the screen when
    // its height changes.
    bannerRect_->setPivot({0.5f, 0.0f});
    bannerRect_->gameObject()->AddComponent<ui::Image>()->setColor({0.18f, 0.13f, 0.27f, 1.0f});
    bannerIcon_ = MakeRect(bannerRect_->gameObject(), "Icon", {0, 0}, {0, 1}, {0, 0}, {50, 0});
    bannerIcon_->setPivot({0.0f, 0.5f});
    auto* icon = bannerIcon_->gameObject()->AddComponent<ui::Image>();
    icon->setSprite(Art("ads/banner"));
    icon->setRaycastTarget(false);
    // Shifted by half the icon's width and narrowed by all of it, which centres the text in the
    // space right of the icon: 25 and -50 for an icon 50 wide. ShowBanner works both out again for
    // the real height.
    bannerText_ = Label(bannerRect_->gameObject(), "Text", {0, 0}, {1, 1}, {25, 0}, {-50, 0}, 28,
                        ui::TextAnchor::MiddleCenter, {1.0f, 0.81f, 0.42f, 1.0f});
    banner_ = bannerRect_->gameObject();
    banner_->SetActive(false);

    auto* full = MakeRect(root, "FullScreenAd", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* shade = full->gameObject()->AddComponent<ui::Image>();
    shade->setColor({0.07f, 0.05f, 0.12f, 0.97f});  // takes every touch while the ad is up
    auto* art = MakeRect(full->gameObject(), "Art", {0.1f, 0.3f}, {0.9f, 0.78f}, {0, 0}, {0, 0});
    auto* artImage = art->gameObject()->AddComponent<ui::Image>();
    artImage->setSprite(Art("ads/card"));
    artImage->setRaycastTarget(false);
    Label(full->gameObject(), "Headline", {0.05f, 0.17f}, {0.95f, 0.28f}, {0, 0}, {0, 0}, 58,
          ui::TextAnchor::MiddleCenter, ink)
        ->setText("Steady Hands Range\nOne breath, one shot");
    labelText_ = Label(full->gameObject(), "Label", {0.04f, 0.9f}, {0.7f, 0.97f}, {0, 0}, {0, 0}, 38,
                       ui::TextAnchor::MiddleLeft, {0.8f, 0.76f, 0.88f, 1.0f});
    countdownText_ = Label(full->gameObject(), "Countdown", {0.3f, 0.06f}, {0.7f, 0.14f}, {0, 0}, {0, 0}, 60,
                           ui::TextAnchor::MiddleCenter, ink);

    auto* close = MakeRect(full->gameObject(), "Close", {1, 1}, {1, 1}, {-100, -100}, {130, 130});
    auto* closeImage = close->gameObject()->AddComponent<ui::Image>();
    closeImage->setSprite(Art("ads/close"));
    close->gameObject()->AddComponent<ui::Button>()->onClick.AddListener([this] { Close(); });
    closeText_ = Label(close->gameObject(), "Text", {0, 0}, {1, 0}, {0, -40}, {200, 50}, 34,
                       ui::TextAnchor::MiddleCenter, ink);
    fullScreen_ = full->gameObject();
    closeButton_ = close->gameObject();
    fullScreen_->SetActive(false);
}

void AdPresenterView::Present(FullScreenAd ad) {
    if (presenting_) {
        // One full-screen ad at a time, as on a phone: the second is refused unwatched.
        if (ad.closed) ad.closed(false);
        return;
    }
    ad_ = std::move(ad);
    presenting_ = true;
    ++presented;
    // A negative countdown counts as zero, so such an ad is finished from the start.
    remaining_ = std::max(0.0, ad_.countdown);
    sinceDone_ = 0.0;
    if (labelText_)
        labelText_->setText(fmt::format("Test ad \u00b7 {} network \u00b7 {}", ad_.network,
                                        ad_.rewarded ? "rewarded" : "interstitial"));
    if (fullScreen_) fullScreen_->SetActive(true);
    // Without this the countdown and close button would keep the previous ad's state until the
    // next Update.
    refresh();
}

void AdPresenterView::refresh() {
    // Rounded up, so 4.2 seconds left reads as 5 and the count does not show 0 while time remains.
    // Whether the ad is done is decided from the unrounded value.
    const int seconds = static_cast<int>(std::ceil(remaining_));
    const bool done = remaining_ <= 0.0;
    if (countdownText_) {
        if (done)
            countdownText_->setText(ad_.rewarded ? "Reward earned" : "");
        else
            countdownText_->setText(fmt::format("{} in {}", ad_.rewarded ? "Reward" : "Close", seconds));
    }
    // An interstitial can be closed once its countdown is over; a rewarded ad can be skipped.
    if (closeButton_) closeButton_->SetActive(done || ad_.rewarded);
    // The label sits under the close button, so "Skip" shows only for a rewarded ad still counting
    // down; an interstitial's button is hidden until then.
    if (closeText_) closeText_->setText(done ? "" : "Skip");
}

void AdPresenterView::Close() {
    if (!presenting_) return;
    // Closing with time left reports false, which is how skipping a rewarded ad forfeits the
    // reward.
    const bool throughToEnd = remaining_ <= 0.0;
    watched += throughToEnd ? 1 : 0;
    presenting_ = false;
    if (fullScreen_) fullScreen_->SetActive(false);
    // The callback is moved out and the state cleared before it runs. It may therefore present the
    // next ad straight away: presenting_ is already false, and nothing here wipes the new ad
    // afterwards.
    auto closed = std::move(ad_.closed);
    ad_ = {};
    if (closed) closed(throughToEnd);
}

void AdPresenterView::Update() {
    if (!presenting_) return;
    // Unscaled time keeps the countdown running when the game has slowed or stopped its own clock.
    const double dt = Time::unscaledDeltaTimeD();
    if (remaining_ > 0.0) {
        remaining_ = std::max(0.0, remaining_ - dt);
    } else if (ad_.autoclose) {
        // The autoclose wait starts on the first Update after the countdown reached zero, so it
        // adds to the countdown instead of overlapping it.
        sinceDone_ += dt;
        if (sinceDone_ >= *ad_.autoclose) {
            Close();
            // ad_ has been cleared, or replaced by an ad the callback presented, and Present has
            // already refreshed that one.
            return;
        }
    }
    refresh();
}

void AdPresenterView::ShowBanner(const std::string& network, int heightPixels) {
    bannerNetwork_ = network;
    // The SDK measures in pixels; the canvas is scaled from its reference size.
    const float scale = canvas_ && canvas_->scaleFactor() > 0.0f ? canvas_->scaleFactor() : 1.0f;
    // For 100 pixels at a scale of 2, h is 50 units: the icon becomes 50 wide, the text moves by
    // 25 and loses 50 in width, and its font size is 15. The font does not go below 12, however
    // low the banner.
    const float h = static_cast<float>(heightPixels) / scale;
    if (bannerRect_) bannerRect_->setSizeDelta({0, h});
    if (bannerIcon_) bannerIcon_->setSizeDelta({h, 0});
    if (bannerText_) {
        if (auto* rt = bannerText_->gameObject()->GetComponent<ui::RectTransform>()) {
            rt->setAnchoredPosition({h * 0.5f, 0});
            rt->setSizeDelta({-h, 0});
        }
        bannerText_->fontSize = std::max(12, static_cast<int>(h * 0.3f));
        bannerText_->horizontalOverflow = ui::HorizontalWrapMode::Overflow;
    }
    if (bannerText_) bannerText_->setText(fmt::format("Test banner \u00b7 {} network", network));
    if (banner_) banner_->SetActive(true);
}

void AdPresenterView::HideBanner(const std::string& network) {
    // A network can't take down a banner that another network has shown since.
    if (network != bannerNetwork_) return;
    bannerNetwork_.clear();
    if (banner_) banner_->SetActive(false);
}

}  // namespace engine::sdk
