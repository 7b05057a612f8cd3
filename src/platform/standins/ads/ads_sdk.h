// The ads SDK layer: initialisation, ad requests, banner views, interstitials and the
// one shared rewarded-video object with its rewarded event. It serves house ads (the
// game's own modes) after a simulated load delay on the game clock: a banner shows as a
// strip at the screen's edge; an interstitial and a rewarded video show as full-screen
// overlays with a close control (the video counts down first, then grants its reward);
// one full-screen ad is open at a time.
// Overlays are scene objects that survive scene loads. Every call is recorded (the
// runner's dump shows it under "ads").
//
// Installed into the engine's facilities by installAdsSdk; game code finds it with
// services().facilities.find<AdsSdk>() (nullptr when the ads layer is turned off).
// Ad objects are valid while the engine runs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/standins/ads/internal/ads_core.h"

namespace platform {

class Engine;

// Sizes and places of banner views. The smart banner is as wide as the screen.
enum class AdSize { SmartBanner };
enum class AdPosition { Top, Bottom };

struct Reward {
    std::string type;
    double amount = 0;
};

struct AdsInitStatus {
    bool ready = false;
    std::string adapter;  // who serves the ads
};

class BannerView {
  public:
    // Made by AdsSdk::createBanner: its strip exists at once and stays empty until a
    // load is ready.
    BannerView(std::shared_ptr<AdsCore> core, int number, std::string adUnitId, AdSize size,
               AdPosition position);
    ~BannerView();  // releases the view
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void loadAd(const AdRequest& request);
    void hide();
    void show();
    // Removes the strip; later calls change nothing.
    void destroy();

    bool isLoaded();
    // Whether a load was asked for and has neither filled nor failed yet.
    bool isLoading();
    bool isVisible() const;
    bool isDestroyed() const { return destroyed_; }
    const std::string& name() const { return name_; }
    const std::string& adUnitId() const { return unit_; }
    Handle<GameObject> viewObject() const { return view_; }
    // Shows the house ad once its load is ready (its strip calls this every frame).
    void refresh();

  private:
    std::shared_ptr<AdsCore> core_;
    std::string name_, unit_;
    AdLoad load_;
    Handle<GameObject> view_;
    bool hidden_ = false;
    bool shown_ = false;
    bool destroyed_ = false;
};

class InterstitialAd {
  public:
    InterstitialAd(std::shared_ptr<AdsCore> core, int number, std::string adUnitId);
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    void loadAd(const AdRequest& request);
    bool isLoaded();
    // Shows the loaded ad as a full-screen overlay (then it is spent); refused and
    // logged when none is loaded. While another full-screen ad is open the show is
    // refused (recorded, not shown) and the ad is spent all the same.
    void show();
    // Releases the ad object; an overlay already on screen stays until it is closed.
    void destroy();

    const std::string& name() const { return name_; }
    const std::string& adUnitId() const { return unit_; }

  private:
    std::shared_ptr<AdsCore> core_;
    std::string name_, unit_;
    AdLoad load_;
    bool destroyed_ = false;
};

class RewardedVideo : public std::enable_shared_from_this<RewardedVideo> {
  public:
    using RewardHandler = std::function<void(RewardedVideo& sender, const Reward& reward)>;

    explicit RewardedVideo(std::shared_ptr<AdsCore> core);

    // Handlers run in the order they subscribed, when a shown video grants its reward.
    int subscribeRewarded(RewardHandler handler);
    void unsubscribeRewarded(int id);

    void loadAd(const AdRequest& request, const std::string& adUnitId);
    bool isLoaded();
    // Shows the loaded video: a countdown, then the reward event and a close control.
    // Refused and logged when none is loaded; refused and spent, as an interstitial,
    // while another full-screen ad is open.
    void show();

    const std::string& name() const { return name_; }
    size_t subscribers() const { return handlers_.size(); }

  private:
    void grantReward();

    std::shared_ptr<AdsCore> core_;
    std::string name_ = "rewarded video";
    AdLoad load_;
    std::vector<std::pair<int, RewardHandler>> handlers_;
    int nextHandler_ = 1;
};

class AdsSdk {
  public:
    AdsSdk(Engine& engine, AdsSettings settings);
    ~AdsSdk();
    AdsSdk(const AdsSdk&) = delete;
    AdsSdk& operator=(const AdsSdk&) = delete;

    // Initialises the layer and calls `onComplete` with its status (at once: nothing
    // has to be fetched).
    void initialize(const std::function<void(const AdsInitStatus&)>& onComplete);
    // A request with no options (no keywords, test devices or targeting).
    AdRequest buildRequest();
    std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size,
                                             AdPosition position);
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId);
    // The one rewarded-video object of the app.
    std::shared_ptr<RewardedVideo> rewardedVideo() { return rewarded_; }

    // Development and tests: later loads fill or fail; queued results go first.
    void setFill(bool fill) { core_->settings.fill = fill; }
    void queueLoadOutcome(bool fills) { core_->outcomes.push_back(fills); }
    void setLoadDelay(double seconds) { core_->settings.loadDelay = seconds; }

    const AdsSettings& settings() const { return core_->settings; }
    const AdsRecord& record() const { return core_->record; }
    nlohmann::json recordJson() const;

  private:
    std::shared_ptr<AdsCore> core_;
    std::shared_ptr<RewardedVideo> rewarded_;
    std::vector<std::weak_ptr<InterstitialAd>> interstitials_;  // to settle for the record
};

// Installs the ads layer into the engine and registers its record ("ads") for the
// dump. With `enabled` false nothing is installed (game code then shows no ads) and the
// record says so.
void installAdsSdk(Engine& engine, bool enabled, AdsSettings settings = {});

}  // namespace platform
