/*
 * Stands in for an ad SDK by showing built-in house ads as banners, interstitials and rewarded
 * videos. All of them share one AdsCore, which holds the settings, the event record, the rotation
 * of house ads and the full-screen ad now open. A load is only a due time and an outcome fixed in
 * advance; nothing happens until somebody polls it. Showing a full-screen ad spends the load and
 * builds an overlay, which reports its closing, and for a video its reward, through weak pointers.
 */
#include "platform/standins/ads/ads_sdk.h"

#include "platform/engine/engine.h"
#include "platform/reflect/json.h"
#include "platform/standins/ads/internal/ads_overlay.h"

namespace platform {

// ---- shared state --------------------------------------------------------------------

double AdsCore::now() const {
    // Ads held by callers share the core and can outlive the AdsSdk, so the clock is not read once
    // engineGone is set.
    return engineGone ? 0 : engine.clock().time;
}

void AdsCore::note(const std::string& what, const std::string& ad, std::string detail,
                   const std::string& unit, int request) {
    if (engineGone) return;
    record.add({now(), what, ad, unit, request, std::move(detail)});
}

bool AdsCore::fullScreenOpen() const {
    // An object already marked destroyed no longer blocks the next ad, even if its handle still
    // finds it.
    const GameObject* open = fullScreen.get();
    return open && !open->isDestroyed();
}

bool AdsCore::mayShowFullScreen(const std::string& ad) {
    if (!fullScreenOpen()) return true;
    // The refusal is recorded here, so callers only have to return.
    note("refused", ad, "another full-screen ad is open");
    return false;
}

HouseAd AdsCore::takeHouseAd() {
    if (settings.houseAds.empty()) return {};
    // The counter only grows and the remainder wraps it: with four ads the fifth call has index 4
    // % 4 = 0 and starts over.
    return settings.houseAds[nextHouseAd++ % settings.houseAds.size()];
}

bool AdsCore::takeOutcome() {
    // Queued outcomes are used up one per load, first in first out; after that every load follows
    // the fill setting.
    if (outcomes.empty()) return settings.fill;
    const bool fills = outcomes.front();
    outcomes.pop_front();
    return fills;
}

void AdLoad::start(AdsCore& core, const std::string& ad, const std::string& unit,
                   const AdRequest& request) {
    state_ = State::Loading;
    // A negative delay counts as 0, which makes the load ready at the next poll.
    readyAt_ = core.now() + std::max(0.0, core.settings.loadDelay);
    fills_ = core.takeOutcome();
    // A load that will fail takes no house ad, so it does not use up a turn in the rotation.
    houseAd_ = fills_ ? core.takeHouseAd() : HouseAd{};
    core.note("load", ad, "", unit, request.number);
}

AdLoad::State AdLoad::poll(AdsCore& core, const std::string& ad) {
    // Leaving the Loading state makes the result get recorded once, however often this is polled.
    if (state_ == State::Loading && core.now() >= readyAt_ - 1e-9) {
        state_ = fills_ ? State::Ready : State::Failed;
        // Added directly because note would stamp the current time. A load started at 10 with a
        // delay of 1.5 and first polled at 14 is recorded at 11.5.
        core.record.add({readyAt_, fills_ ? "loaded" : "failed", ad, "", 0,
                         fills_ ? houseAd_.name : "no fill"});
    }
    return state_;
}

// ---- banner view ---------------------------------------------------------------------

BannerView::BannerView(std::shared_ptr<AdsCore> core, int number, std::string adUnitId, AdSize,
                       AdPosition position)
    : core_(std::move(core)),
      name_("banner " + std::to_string(number)),
      unit_(std::move(adUnitId)) {
    GameObject& strip = makeBannerStrip(core_->engine, name_, position == AdPosition::Top);
    view_ = strip.handle();
    core_->note("create", name_,
                position == AdPosition::Top ? "smart banner, top" : "smart banner, bottom", unit_);
}

BannerView::~BannerView() {
    destroy();
}

void BannerView::loadAd(const AdRequest& request) {
    if (destroyed_) return;
    load_.start(*core_, name_, unit_, request);
    // Clearing this lets refresh put the new ad into the strip once it is ready; until then the
    // strip keeps what it shows. The refresh below shows an ad with no delay within this same
    // call.
    shown_ = false;
    refresh();
}

void BannerView::refresh() {
    // The load is polled last, so a banner that is destroyed or already showing its ad is not
    // polled here.
    if (destroyed_ || shown_ || load_.poll(*core_, name_) != AdLoad::State::Ready) return;
    shown_ = true;
    if (GameObject* strip = view_.get()) showHouseAdInStrip(*strip, load_.houseAd());
    core_->note("show", name_, load_.houseAd().name);
}

void BannerView::hide() {
    if (destroyed_) return;
    hidden_ = true;
    if (GameObject* strip = view_.get()) strip->setActive(false);
    core_->note("hide", name_);
}

void BannerView::show() {
    if (destroyed_) return;
    // Only undoes hide. The artwork is put in by refresh, so a banner without a finished load
    // stays blank.
    hidden_ = false;
    if (GameObject* strip = view_.get()) strip->setActive(true);
}

void BannerView::destroy() {
    // Runs from the destructor too, so a second call must do nothing. Once the flag is set,
    // loadAd, refresh, hide and show return early.
    if (destroyed_) return;
    destroyed_ = true;
    load_.cancel();
    if (GameObject* strip = view_.get()) strip->graph().destroy(*strip);
    core_->note("release", name_);
}

bool BannerView::isLoaded() {
    return !destroyed_ && load_.poll(*core_, name_) == AdLoad::State::Ready;
}

bool BannerView::isLoading() {
    return !destroyed_ && load_.poll(*core_, name_) == AdLoad::State::Loading;
}

bool BannerView::isVisible() const {
    // Does not poll, unlike isLoaded: a load that is due counts only after refresh has put it into
    // the strip.
    return !destroyed_ && !hidden_ && shown_;
}

// ---- interstitial ---------------------------------------------------------------------

InterstitialAd::InterstitialAd(std::shared_ptr<AdsCore> core, int number, std::string adUnitId)
    : core_(std::move(core)),
      name_("interstitial " + std::to_string(number)),
      unit_(std::move(adUnitId)) {
    core_->note("create", name_, "", unit_);
}

InterstitialAd::~InterstitialAd() {
    destroy();
}

void InterstitialAd::loadAd(const AdRequest& request) {
    if (destroyed_) return;
    load_.start(*core_, name_, unit_, request);
}

bool InterstitialAd::isLoaded() {
    return !destroyed_ && load_.poll(*core_, name_) == AdLoad::State::Ready;
}

void InterstitialAd::show() {
    // isLoaded polls, so a load that came due since the last frame can be shown right away.
    if (!isLoaded()) {
        core_->note("refused", name_, "show without a loaded ad");
        core_->engine.log().warning("Ads: " + name_ + " was asked to show without a loaded ad");
        return;
    }
    // Comes before the check for another open ad, so a show refused there spends the load as well.
    load_.use();
    if (!core_->mayShowFullScreen(name_)) return;
    core_->note("show", name_, load_.houseAd().name);
    // The overlay's callback holds the core weakly, so an ad left in the scene does not keep it
    // alive; if the core is gone, the closing is simply not noted.
    std::weak_ptr<AdsCore> core = core_;
    core_->fullScreen =
        makeFullScreenAd(core_->engine, name_, load_.houseAd(), 0, nullptr, [core, name = name_] {
            if (auto c = core.lock()) c->note("closed", name);
        }).handle();
}

void InterstitialAd::destroy() {
    if (destroyed_) return;
    // An overlay already on screen is not closed by this. Its callback has its own copy of the
    // name, so its closing can still be noted.
    destroyed_ = true;
    load_.cancel();
    core_->note("release", name_);
}

// ---- rewarded video --------------------------------------------------------------------

RewardedVideo::RewardedVideo(std::shared_ptr<AdsCore> core) : core_(std::move(core)) {}

int RewardedVideo::subscribeRewarded(RewardHandler handler) {
    // The stored id and the one returned are the same number, since the counter moves on only in
    // the return. Ids are not reused, so an old one cannot remove a newer handler.
    handlers_.emplace_back(nextHandler_, std::move(handler));
    return nextHandler_++;
}

void RewardedVideo::unsubscribeRewarded(int id) {
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

void RewardedVideo::loadAd(const AdRequest& request, const std::string& adUnitId) {
    load_.start(*core_, name_, adUnitId, request);
}

bool RewardedVideo::isLoaded() {
    return load_.poll(*core_, name_) == AdLoad::State::Ready;
}

void RewardedVideo::show() {
    if (!isLoaded()) {
        core_->note("refused", name_, "show without a loaded video");
        core_->engine.log().warning(
            "Ads: the rewarded video was asked to show without a loaded video");
        return;
    }
    load_.use();
    if (!core_->mayShowFullScreen(name_)) return;
    core_->note("show", name_, load_.houseAd().name);
    // Needs this object to be owned by a shared_ptr, as AdsSdk does; otherwise the pointer is
    // empty and no reward is granted.
    std::weak_ptr<RewardedVideo> self = weak_from_this();
    std::weak_ptr<AdsCore> core = core_;
    // The countdown is kept at 0.1 or more because makeFullScreenAd treats 0 as an interstitial
    // and would drop the reward callback.
    core_->fullScreen =
        makeFullScreenAd(
            core_->engine, name_, load_.houseAd(), std::max(0.1, core_->settings.rewardCountdown),
            [self] {
                if (auto v = self.lock()) v->grantReward();
            },
            [core, name = name_] {
                if (auto c = core.lock()) c->note("closed", name);
            })
            .handle();
}

void RewardedVideo::grantReward() {
    const Reward reward{core_->settings.rewardType, core_->settings.rewardAmount};
    // Noted before the handlers run, so the reward is on record even if one of them throws.
    core_->note("reward", name_, reward.type);
    // A copy: a handler may subscribe or unsubscribe.
    auto handlers = handlers_;
    // Handlers run in the order they subscribed. One that is unsubscribed by an earlier handler
    // still gets this reward.
    for (auto& [id, handler] : handlers) handler(*this, reward);
}

// ---- the SDK ----------------------------------------------------------------------------

AdsSdk::AdsSdk(Engine& engine, AdsSettings settings)
    : core_(std::make_shared<AdsCore>(engine, std::move(settings))),
      rewarded_(std::make_shared<RewardedVideo>(core_)) {}

void AdsSdk::initialize(const std::function<void(const AdsInitStatus&)>& onComplete) {
    core_->initialized = true;
    core_->note("initialize", "", core_->settings.appId);
    // The callback runs inside this call, not in a later frame, so the caller must be ready for it
    // before calling initialize.
    if (onComplete) onComplete({true, "house ads"});
}

AdRequest AdsSdk::buildRequest() {
    // The same number is noted again when the request is used for a load, which ties the two
    // events together in the record.
    AdRequest r{core_->nextRequest++};
    core_->note("request", "", "", "", r.number);
    return r;
}

AdsSdk::~AdsSdk() {
    // From here on the core's now returns 0 and its note does nothing, for ads that callers still
    // hold.
    core_->engineGone = true;
}

std::shared_ptr<BannerView> AdsSdk::createBanner(const std::string& adUnitId, AdSize size,
                                                 AdPosition position) {
    auto view = std::make_shared<BannerView>(core_, core_->nextBanner++, adUnitId, size, position);
    // The strip asks its view every frame whether the load is ready.
    if (GameObject* strip = view->viewObject().get())
        if (auto* overlay = strip->getComponent<AdOverlay>())
            overlay->onFrame = [weak = std::weak_ptr<BannerView>(view)] {
                // The strip holds its view weakly, so when the caller drops the last pointer the
                // view's destructor still runs and removes the strip.
                if (auto v = weak.lock()) v->refresh();
            };
    return view;
}

std::shared_ptr<InterstitialAd> AdsSdk::createInterstitial(const std::string& adUnitId) {
    auto ad = std::make_shared<InterstitialAd>(core_, core_->nextInterstitial++, adUnitId);
    // Entries of released ads are cleared on each creation, so the list does not grow without end.
    // It exists so that recordJson can poll the ads still in use.
    std::erase_if(interstitials_, [](const auto& w) { return w.expired(); });
    interstitials_.push_back(ad);
    return ad;
}

nlohmann::json AdsSdk::recordJson() const {
    // Settle the loads that are due, so the record is whole up to now.
    rewarded_->isLoaded();
    // Called for the polling it does; the result is ignored. Banners are not in this list, since
    // their strips poll them through onFrame.
    for (auto& w : interstitials_)
        if (auto ad = w.lock()) ad->isLoaded();
    auto j = core_->record.toJson();
    j["enabled"] = true;
    j["appId"] = core_->settings.appId;
    j["initialized"] = core_->initialized;
    return j;
}

void installAdsSdk(Engine& engine, bool enabled, AdsSettings settings) {
    if (!enabled) {
        // With ads off no AdsSdk is installed, but the recorder still answers, so its readers find
        // an "ads" entry in both cases.
        engine.addRecorder("ads", [] { return nlohmann::json{{"enabled", false}}; });
        return;
    }
    auto sdk = std::make_shared<AdsSdk>(engine, std::move(settings));
    engine.facilities().install<AdsSdk>(sdk);
    // The recorder must not keep the SDK alive; once it is gone the entry reads the same as with
    // ads off.
    std::weak_ptr<AdsSdk> weak = sdk;
    engine.addRecorder("ads", [weak] {
        auto s = weak.lock();
        return s ? s->recordJson() : nlohmann::json{{"enabled", false}};
    });
}

std::vector<HouseAd> AdsSettings::defaultHouseAds() {
    const std::string dir = "Assets/Pictures/ads/";
    auto ad = [&](const std::string& name, const std::string& headline) {
        // The name "two_players" gives banner_two_players.png and full_two_players.png in that
        // folder, so both pictures must exist under the ad's name.
        return HouseAd{name, dir + "banner_" + name + ".png", dir + "full_" + name + ".png",
                       headline};
    };
    return {ad("vs_computer", "Beat the computer at Ludo"),
            ad("two_players", "Two friends, one phone"),
            ad("three_players", "Three colours race home"),
            ad("four_players", "Four players, one board")};
}

}  // namespace platform
