/*
 * Runs the app's ads from one component that outlives scene loads. wake() claims the engine's
 * single instance slot, then start() reads the player's setting and, if ads are on, startAds()
 * takes the rewarded video, makes the first requests and sets three repeating calls. Each show and
 * request method first asks sdk() for the layer, so once the setting is off the timers keep
 * ticking but do nothing. update() follows later changes of the setting and completes the
 * hand-over from one banner view to the next.
 */
#include "ads/ads_manager.h"
#include "platform/reflect/field_codec.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/facilities.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene_graph.h"
#include "platform/core/services.h"
#include "platform/engine/scene_manager.h"
#include "platform/reflect/static_fields.h"
#include "settings/settings.h"

namespace ads {

// Returns the slot itself and not a copy: wake() assigns through this reference.
platform::Handle<AdsManager>& AdsManager::instance(platform::Services& services) {
    return services.statics.value<platform::Handle<AdsManager>>(kInstanceField);
}

namespace {

// An ad object shown in the dump by its name, or null.
template <class Ad>
nlohmann::json adName(const std::shared_ptr<Ad>& ad) {
    if (!ad) return nullptr;
    return ad->name();
}

// The setter of the three ad properties: it throws whatever the value, null included, so they can
// be read by name but not written.
[[noreturn]] void readOnly(platform::Component&, const nlohmann::json&,
                           const platform::RefResolver&) {
    throw platform::InvalidArgument("an ad object is made by the ads layer, not set by name");
}

}  // namespace

const platform::TypeInfo& AdsManager::typeInfo() {
    // startAds() passes three of these op names to invokeRepeating as text, so a renamed op must
    // be renamed there too.
    static const platform::TypeInfo info =
        platform::TypeInfo::of<AdsManager>("AdsManager")
            .property(
                "bannerView",
                [](const platform::Component& c) {
                    return adName(static_cast<const AdsManager&>(c).bannerView);
                },
                readOnly)
            .property(
                "interstitial",
                [](const platform::Component& c) {
                    return adName(static_cast<const AdsManager&>(c).interstitial);
                },
                readOnly)
            .property(
                "rewardBasedVideo",
                [](const platform::Component& c) {
                    return adName(static_cast<const AdsManager&>(c).rewardBasedVideo);
                },
                readOnly)
            .field("RewardedVideoadUnitId", &AdsManager::RewardedVideoadUnitId)
            .field("BanneradUnitId", &AdsManager::BanneradUnitId)
            .field("InterstitialAdID", &AdsManager::InterstitialAdID)
            .field("appId", &AdsManager::appId)
            .op("showBannerAd", &AdsManager::showBannerAd)
            .op("hideBannerAd", &AdsManager::hideBannerAd)
            .op("showInterstitialAd", &AdsManager::showInterstitialAd)
            .op("ShowAd", &AdsManager::ShowAd)
            .op("RequestRewardedVideo", &AdsManager::RequestRewardedVideo)
            .op("RequestInterstitialAds", &AdsManager::RequestInterstitialAds);
    return info;
}

// An ad requested here is not shown when it arrives but at a later call. If the interstitial is
// not loaded at the 10 s tick, that tick requests one and the 50 s tick shows it, provided it has
// loaded by then.
template <class Ad>
void AdsManager::showOrRequest(const std::shared_ptr<Ad>& ad, void (AdsManager::*request)()) {
    // Never shows an ad the layer does not report as loaded; a missing or unloaded one
    // is asked for again.
    if (!sdk()) return;
    if (ad && ad->isLoaded())
        ad->show();
    else
        (this->*request)();
}

// Null stands for two cases, the setting being off and no ads layer being installed, and callers
// treat both alike.
platform::AdsSdk* AdsManager::sdk() const {
    return settingOn_ ? services().facilities.find<platform::AdsSdk>() : nullptr;
}

// Runs every frame but reads the preferences only when the count of requested scene loads has
// moved: with settingReadAt_ at 3 it returns at once until the count is 4. A setting changed in
// mid-screen therefore counts from the next load.
void AdsManager::followAdsSetting() {
    const size_t loads = services().scenes.requested().size();
    if (loads == settingReadAt_) return;
    settingReadAt_ = loads;
    const bool on = settings::Settings::read(services().prefs).ads;
    if (on == settingOn_) return;
    // Must be assigned before sdk() is called below, which would still answer null from the old
    // value.
    settingOn_ = on;
    if (!on) {
        releaseReplacedBanner();
        if (bannerView) bannerView->destroy();
        bannerView.reset();
        // adsStarted_ keeps a second switch-on from adding another subscription and another set of
        // timers. The timers of the first start are still running then, and the next tick brings
        // the banner back.
        services().log.info("Ads are turned off: no ads are requested or shown");
    } else if (platform::AdsSdk* ads = sdk(); ads && !adsStarted_) {
        startAds(*ads);
    }
}

void AdsManager::wake() {
    if (AdsManager* older = instance(services()).get(); older && older != this) {
        // The older component goes with its object; its tag is dropped at once, so a
        // look-up in this frame already finds the newer component.
        platform::GameObject& olderObject = older->object();
        // When both components sit on one object, only the older component may go: destroying the
        // object would take this one with it.
        if (&olderObject == &object()) {
            services().graph.destroy(*older);
        } else {
            olderObject.setTag("Untagged");
            services().graph.destroy(olderObject);
        }
    }
    // Comes after the check above, which needs the slot to still hold the older component.
    instance(services()) = handleAs<AdsManager>();
    services().graph.markSurvive(object());
}

// When ads are off here, adsStarted_ stays false, and followAdsSetting() can run startAds() at a
// later screen.
void AdsManager::start() {
    settingReadAt_ = services().scenes.requested().size();
    settingOn_ = settings::Settings::read(services().prefs).ads;
    platform::AdsSdk* ads = sdk();
    if (!ads) {
        services().log.info("Ads are turned off: no ads are requested or shown");
        return;
    }
    startAds(*ads);
}

void AdsManager::startAds(platform::AdsSdk& ads) {
    adsStarted_ = true;
    ads.initialize([](const platform::AdsInitStatus&) {});
    // Must be taken before RequestRewardedVideo() below, which throws without it.
    rewardBasedVideo = ads.rewardedVideo();
    // The callback holds a handle and not `this`, so an event that arrives after this component is
    // gone finds null and is dropped.
    rewardSubscription_ = rewardBasedVideo->subscribeRewarded(
        [self = handleAs<AdsManager>()](platform::RewardedVideo& sender,
                                        const platform::Reward& reward) {
            if (AdsManager* m = self.get()) m->HandleRewardBasedVideoRewarded(sender, reward);
        });
    RequestRewardedVideo();
    RequestInterstitialAds();
    // Counted from here, banners come at 5, 15, 25 s, interstitials at 10, 50, 90 s and rewarded
    // videos at 15, 75, 135 s, besides the banner shown at once below.
    invokeRepeating("showBannerAd", 5, 10);
    invokeRepeating("showInterstitialAd", 10, 40);
    invokeRepeating("ShowAd", 15, 60);
    showBannerAd();
}

void AdsManager::update() {
    followAdsSetting();
    // The load is polled each frame. With no current banner there is nothing to wait for, so the
    // replaced one goes too.
    if (replacedBanner_ && !(bannerView && bannerView->isLoading())) releaseReplacedBanner();
}

void AdsManager::releaseReplacedBanner() {
    if (replacedBanner_) replacedBanner_->destroy();
    replacedBanner_.reset();
}

void AdsManager::onDestroy() {
    // Both are empty when the ads never started. The rewarded video is only unsubscribed from, not
    // destroyed, because it is the layer's shared object.
    if (rewardBasedVideo && rewardSubscription_)
        rewardBasedVideo->unsubscribeRewarded(rewardSubscription_);
    rewardSubscription_ = 0;
    releaseReplacedBanner();
    if (bannerView) bannerView->destroy();
    if (interstitial) interstitial->destroy();
}

void AdsManager::showBannerAd() {
    platform::AdsSdk* ads = sdk();
    if (!ads) return;
    // The request and the new view are made before the old one is touched, so a throw here leaves
    // the present banner as it was.
    const platform::AdRequest request = ads->buildRequest();
    auto view = ads->createBanner(BanneradUnitId, platform::AdSize::SmartBanner,
                                  platform::AdPosition::Bottom);
    // The replaced view is released (old strips do not pile up), as soon as the new one
    // has loaded; one that was itself still loading goes at once.
    releaseReplacedBanner();
    // At most two views are kept. With A visible, a call makes B and keeps A as the replaced one;
    // if another call comes before B has loaded, A is released, B is not visible and goes as well,
    // and C loads alone.
    replacedBanner_ = std::move(bannerView);
    if (replacedBanner_ && !replacedBanner_->isVisible()) releaseReplacedBanner();
    bannerView = std::move(view);
    bannerView->loadAd(request);
}

void AdsManager::hideBannerAd() {
    if (!sdk()) return;
    if (!bannerView) throw platform::MissingReference("there is no banner view to hide yet");
    // The replaced view may still be on screen while its successor loads, so hiding only the
    // current one could leave a strip showing. The next showBannerAd() makes a new view and so
    // ends the hiding.
    releaseReplacedBanner();
    bannerView->hide();
}

void AdsManager::showInterstitialAd() {
    showOrRequest(interstitial, &AdsManager::RequestInterstitialAds);
}

void AdsManager::ShowAd() {
    showOrRequest(rewardBasedVideo, &AdsManager::RequestRewardedVideo);
}

void AdsManager::RequestRewardedVideo() {
    platform::AdsSdk* ads = sdk();
    if (!ads) return;
    if (!rewardBasedVideo)
        throw platform::MissingReference("the rewarded video is taken when the ads start");
    rewardBasedVideo->loadAd(ads->buildRequest(), RewardedVideoadUnitId);
}

void AdsManager::RequestInterstitialAds() {
    platform::AdsSdk* ads = sdk();
    if (!ads) return;
    auto ad = ads->createInterstitial(InterstitialAdID);
    // The replaced interstitial is released (an overlay it shows stays until closed).
    if (interstitial) interstitial->destroy();
    interstitial = std::move(ad);
    interstitial->loadAd(ads->buildRequest());
    services().log.info("AD LOADED XXX");
}

void AdsManager::HandleRewardBasedVideoRewarded(platform::RewardedVideo&,
                                                const platform::Reward& args) {
    services().log.info("HandleRewardBasedVideoRewarded event received for " +
                        defaultDecimalText(args.amount) + " " + args.type);
}

AdsManager& findAdsManager(platform::Services& services) {
    // Goes by the tag and not through instance(), so a component on an untagged object is not
    // found.
    auto tagged = services.graph.findWithTag(kAdsManagerTag);
    if (!tagged) throw platform::MissingReference("no object tagged \"" + kAdsManagerTag + "\"");
    auto* ads = tagged->getComponent<AdsManager>();
    if (!ads)
        throw platform::MissingReference("the object \"" + tagged->name() + "\" tagged \"" +
                                         kAdsManagerTag + "\" has no AdsManager");
    return *ads;
}

std::string defaultDecimalText(double value) {
    char buf[64];
#if defined(__cpp_lib_to_chars)
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) return std::to_string(value);
    // to_chars writes no terminating zero, so the end pointer bounds the text.
    return std::string(buf, end);
#else
    // A C++ library without floating-point to_chars: its shortest text made by hand. The
    // fewest significant digits that read back as the same value, written plain or with
    // an exponent, whichever is shorter (plain on a tie), as to_chars writes it.
    if (!std::isfinite(value)) {
        std::snprintf(buf, sizeof buf, "%g", value);
        return buf;
    }
    int digits = 1;
    // For 2.5, one digit gives "2e+00", which reads back as 2, and two give "2.5e+00", which
    // matches. Seventeen digits identify any double, so that count needs no test.
    for (; digits < 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, value);
        if (std::strtod(buf, nullptr) == value) break;
    }
    // Needed when the loop ran out: the buffer then still holds the 16-digit text.
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, value);
    const std::string scientific = buf;
    const int exponent = std::atoi(scientific.c_str() + scientific.find('e') + 1);
    // 2.5 has 2 digits and exponent 0, so 1 decimal; 1e20 has 1 digit and exponent 20, so the
    // negative result is raised to 0.
    const int decimals = std::max(0, digits - 1 - exponent);
    const int plainLength = std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    // snprintf returns the full length even when it cuts the text: 1e300 gives 301, far longer
    // than "1e+300", so the cut buffer is not used. 0.001 ties with "1e-03" at 5 characters and
    // stays plain.
    if (plainLength >= 0 && static_cast<size_t>(plainLength) <= scientific.size()) return buf;
    return scientific;
#endif
}

}  // namespace ads
