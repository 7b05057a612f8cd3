// Settings of the ads layer: the ad network's identifiers and how the local stand-in
// behaves. No ad network is reachable from this machine, so the layer serves house ads
// (pictures of the game's own modes) after a simulated load delay on the game clock.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The ad network's published test identifiers: an application identifier
// ("ca-app-pub-<account>~<app>") and ad units ("ca-app-pub-<account>/<unit>"). They are
// settings, not secrets; a deployment replaces them with its own account's values.
inline constexpr const char* kDefaultAdsAppId = "ca-app-pub-3940256099942544~3347511713";
inline constexpr const char* kDefaultBannerUnitId = "ca-app-pub-3940256099942544/6300978111";
inline constexpr const char* kDefaultInterstitialUnitId = "ca-app-pub-3940256099942544/1033173712";
inline constexpr const char* kDefaultRewardedVideoUnitId = "ca-app-pub-3940256099942544/5224354917";

// One house ad: the pictures of one of the game's modes and its headline.
struct HouseAd {
    std::string name;        // "vs-computer", "two-players"...
    std::string banner;      // content path of the banner picture (wide strip)
    std::string fullScreen;  // content path of the full-screen picture (portrait)
    std::string headline;    // the text shown with it
};

struct AdsSettings {
    std::string appId = kDefaultAdsAppId;
    // Seconds of game time from a load request to the ad being ready (or failing).
    double loadDelay = 1.0;
    // Whether loads fill; a test or a developer can make every load fail.
    bool fill = true;
    // Seconds a rewarded video plays before it grants its reward and may be closed.
    double rewardCountdown = 5.0;
    std::string rewardType = "coins";
    double rewardAmount = 10;
    // Served in turn, one per load.
    std::vector<HouseAd> houseAds = defaultHouseAds();

    static std::vector<HouseAd> defaultHouseAds();
};

}  // namespace platform
