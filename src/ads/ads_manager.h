// AdsManager: the one ads component of the app. It starts the ads layer, keeps a banner,
// an interstitial and the rewarded video loaded, and shows them on three repeating
// timers (banner 5 s / 10 s, interstitial 10 s / 40 s, rewarded video 15 s / 60 s) for
// as long as it lives, across scene loads. Other components find it on the object
// tagged "AdsManager" and ask it for an interstitial or a new banner.
#pragma once

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/services.h"
#include "platform/reflect/type_info.h"
#include "platform/standins/ads/ads_sdk.h"

namespace ads {

inline const std::string kAdsManagerTag = "AdsManager";

class AdsManager : public platform::Component {
  public:
    static const platform::TypeInfo& typeInfo();
    const platform::TypeInfo& type() const override { return typeInfo(); }

    // The engine's live ads component (a class-level field, one per engine); empty before
    // its first one is created.
    static platform::Handle<AdsManager>& instance(platform::Services& services);
    static inline const std::string kInstanceField = "AdsManager.instance";

    // Becomes the only live ads component: an older one goes, with its object, so the
    // tag look-up finds this one. Carries its object across scene loads.
    void wake() override;
    // Starts the ads layer, requests the rewarded video and an interstitial, starts the
    // three timers and shows a banner at once. With the player's ads setting off it
    // does what a game without the ads layer does.
    void start() override;
    // Releases the replaced banner view once the new one has loaded (or failed), so
    // the banner does not blink out while the next one loads. Takes the player's ads
    // setting at each new screen: off drops the banner, on starts the ads if they never
    // started.
    void update() override;
    // Releases its banner views and interstitial and leaves the rewarded event.
    void onDestroy() override;

    // A new banner view at the bottom, loaded with a new request (the old one goes).
    void showBannerAd();
    void hideBannerAd();
    // Shows the interstitial if one is loaded, else requests a new one.
    void showInterstitialAd();
    // Shows the rewarded video if one is loaded, else requests a new one.
    void ShowAd();
    void RequestRewardedVideo();
    void RequestInterstitialAds();
    // The rewarded event of the shared rewarded-video object: one log line.
    void HandleRewardBasedVideoRewarded(platform::RewardedVideo& sender,
                                        const platform::Reward& args);

    std::shared_ptr<platform::BannerView> bannerView;
    std::shared_ptr<platform::InterstitialAd> interstitial;
    std::shared_ptr<platform::RewardedVideo> rewardBasedVideo;
    // Deployment settings: the ad network's identifiers.
    std::string RewardedVideoadUnitId = platform::kDefaultRewardedVideoUnitId;
    std::string BanneradUnitId = platform::kDefaultBannerUnitId;
    std::string InterstitialAdID = platform::kDefaultInterstitialUnitId;
    // The ad network's application identifier; the ads layer receives its own copy when
    // it is installed.
    std::string appId = platform::kDefaultAdsAppId;

  private:
    // The ads layer, or nullptr when it is turned off (then nothing is shown).
    platform::AdsSdk* sdk() const;
    void startAds(platform::AdsSdk& ads);
    // Re-reads the ads setting when a new screen was asked for since the last reading.
    void followAdsSetting();
    void releaseReplacedBanner();
    template <class Ad>
    void showOrRequest(const std::shared_ptr<Ad>& ad, void (AdsManager::*request)());
    std::shared_ptr<platform::BannerView> replacedBanner_;
    int rewardSubscription_ = 0;
    bool adsStarted_ = false;
    bool settingOn_ = true;     // the player's ads setting as of the current screen
    size_t settingReadAt_ = 0;  // the count of scene loads asked for at that reading
};

// The live ads component on the object tagged "AdsManager". Throws MissingReference
// when there is none.
AdsManager& findAdsManager(platform::Services& services);

// The text of a double as this platform writes it by default: the shortest form that
// reads back the same value ("10", "2.5", "1e+20").
std::string defaultDecimalText(double value);

}  // namespace ads
