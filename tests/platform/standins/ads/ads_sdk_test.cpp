// The ads layer: simulated loads on the game clock, the banner strip, full-screen
// overlays with their close control, the rewarded video's countdown and event, and the
// record.
#include <gtest/gtest.h>

#include "platform/standins/ads/ads_sdk.h"
#include "platform/standins/ads/internal/ads_overlay.h"
#include "platform/ui/ui_widgets.h"
#include "support/engine_fixture.h"

using platform::AdPosition;
using platform::AdSize;
using platform::GameObject;

namespace {

// Each test gets its own engine with the ads layer already installed and enabled. The sdk pointer
// is borrowed from the engine's facilities, so it must not be deleted here.
class AdsSdkTest : public testing_support::EngineTest {
  protected:
    AdsSdkTest() {
        // The install has to come first, because the lookup below finds only what it has
        // registered.
        platform::installAdsSdk(engine, true);
        sdk = &engine.facilities().get<platform::AdsSdk>();
    }
    // Gives null when no object of that name is found, which is how the tests tell that an ad has
    // closed. The raw pointer does not keep the object alive, so look it up again after a frame
    // that may have destroyed it.
    GameObject* overlay(const std::string& name) { return engine.graph().find(name).get(); }
    // The position is read before the frame runs, since the click may destroy the object. The
    // click is only queued, and the frame is what delivers it.
    void clickAt(GameObject& o) {
        const auto p = o.position();
        engine.input().queueClick({p.x, p.y});
        frame();
    }

    platform::AdsSdk* sdk = nullptr;
};

TEST_F(AdsSdkTest, BannerStripStaysEmptyUntilItsLoadIsReadyThenShowsAHouseAd) {
    auto banner = sdk->createBanner("unit/banner", AdSize::SmartBanner, AdPosition::Bottom);
    banner->loadAd(sdk->buildRequest());
    GameObject* strip = banner->viewObject().get();
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(engine.graph().survives(*strip));
    // The strip's y is 1230, that is 50 short of the 1280 screen height, so y grows downwards and
    // Bottom is the large end.
    EXPECT_EQ(strip->position().y, 1280 - 50);
    EXPECT_EQ(strip->size().x, 720);
    // The two runs fall on either side of the one-second load: at 0.9 s the strip has no picture,
    // at 1.1 s it has.
    runFor(0.9);
    EXPECT_FALSE(banner->isVisible());
    EXPECT_EQ(strip->getComponent<platform::Image>()->picture, "");
    runFor(0.2);
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(strip->getComponent<platform::Image>()->picture,
              "Assets/Pictures/ads/banner_vs_computer.png");
    EXPECT_EQ(sdk->record().count("show", "banner"), 1);
    // A strip never takes clicks from the game below it.
    EXPECT_FALSE(strip->getComponent<platform::Image>()->blocksClicks);

    // Hiding keeps the strip object alive, so the same pointer can still be asked whether it is
    // shown. Destroying the banner is what empties viewObject, checked after a frame has passed.
    banner->hide();
    frame();
    EXPECT_FALSE(strip->shown());
    banner->destroy();
    frame();
    EXPECT_EQ(banner->viewObject().get(), nullptr);
    EXPECT_EQ(sdk->record().count("release", "banner"), 1);
}

TEST_F(AdsSdkTest, LoadsFillOrFailAsSetAndTheRecordKeepsGameTimeOrder) {
    struct Case {
        bool fills;
        const char* settled;
    };
    for (const Case c : {Case{true, "loaded"}, Case{false, "failed"}}) {
        // Sets how the coming load ends, so it has to be called before loadAd.
        sdk->queueLoadOutcome(c.fills);
        auto ad = sdk->createInterstitial("unit/inter");
        const double asked = engine.clock().time;
        ad->loadAd(sdk->buildRequest());
        // This early look must not settle the load, because the second has not passed yet.
        EXPECT_FALSE(ad->isLoaded());
        runFor(3);  // nothing asks in between: the load settles when it is next looked at
        EXPECT_EQ(ad->isLoaded(), c.fills);
        const auto times = sdk->record().times(c.settled, "interstitial");
        ASSERT_FALSE(times.empty());
        // The event carries the moment the load was due, not the moment it was noticed. A load
        // asked for at 0 and looked at after 3 s is recorded at 1.0. Only the last time is
        // compared, as the record keeps growing over the cases.
        EXPECT_NEAR(times.back(), asked + 1.0, 1e-9);
    }
    const auto& events = sdk->record().events();
    // Late settling could put an older time behind a newer one, so every neighbouring pair is
    // checked. Equal times are allowed, since several events can fall in one frame.
    for (size_t i = 1; i < events.size(); ++i) EXPECT_LE(events[i - 1].time, events[i].time);
}

TEST_F(AdsSdkTest, InterstitialShowsOnlyWhenLoadedCoversTheGameAndClosesOnItsControl) {
    auto& below = engine.graph().createObject("Game Button");
    below.setLocalPosition({360, 640, 0});
    below.setSize({300, 300});
    below.addComponent<platform::Button>();
    engine.adopt(below);

    auto ad = sdk->createInterstitial("unit/inter");
    ad->show();  // nothing loaded yet
    EXPECT_EQ(sdk->record().count("refused", "interstitial"), 1);
    EXPECT_TRUE(engine.log().contains(
        "warning: Ads: interstitial 1 was asked to show without a loaded ad"));
    EXPECT_EQ(overlay("Interstitial Ad"), nullptr);

    ad->loadAd(sdk->buildRequest());
    runFor(1.1);
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    EXPECT_FALSE(ad->isLoaded());  // a shown ad is spent
    frame();
    GameObject* shown = overlay("Interstitial Ad");
    ASSERT_NE(shown, nullptr);
    runFor(platform::kTapGuardSeconds);
    EXPECT_EQ(engine.hitTest({360, 640}), nullptr);  // the game's button is covered
    GameObject* close = overlay("Close Ad");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(engine.hitTest({close->position().x, close->position().y}),
              close->getComponent<platform::Button>());

    // Releasing the ad object leaves the overlay on screen until the player closes it.
    ad->destroy();
    frame();
    ASSERT_NE(overlay("Interstitial Ad"), nullptr);
    clickAt(*close);
    EXPECT_EQ(overlay("Interstitial Ad"), nullptr);
    EXPECT_EQ(sdk->record().count("closed", "interstitial"), 1);
    EXPECT_EQ(engine.hitTest({360, 640}), below.getComponent<platform::Button>());
}

TEST_F(AdsSdkTest, AnAdTakesNoTapInItsFirstHalfSecondTheTapGoesWhereItWasAimed) {
    auto& below = engine.graph().createObject("Game Button");
    below.setLocalPosition({262 + 360, 45, 0});  // under the ad's Close, say the Share button
    below.setSize({150, 60});
    below.addComponent<platform::Button>();
    engine.adopt(below);
    auto ad = sdk->createInterstitial("unit/inter");
    ad->loadAd(sdk->buildRequest());
    runFor(1.1);
    ad->show();
    frame();
    ASSERT_NE(overlay("Interstitial Ad"), nullptr);
    // Within the guard both a tap on the middle and one where the Close lies reach the
    // game; the ad stays.
    EXPECT_EQ(engine.hitTest({360, 640}), nullptr) << "nothing of the game there";
    EXPECT_EQ(engine.hitTest({below.position().x, below.position().y}),
              below.getComponent<platform::Button>());
    runFor(platform::kTapGuardSeconds);
    GameObject* close = overlay("Close Ad");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(engine.hitTest({close->position().x, close->position().y}),
              close->getComponent<platform::Button>());
}

TEST_F(AdsSdkTest, TheRewardedVideosCloseShowsTheFrameTheVideoMayBeClosed) {
    auto video = sdk->rewardedVideo();
    video->loadAd(sdk->buildRequest(), "unit/video");
    runFor(1.1);
    video->show();
    frame();
    GameObject* close = engine.graph().findAny("Close Ad").get();
    ASSERT_NE(close, nullptr);
    const double shownAt = engine.clock().time;
    while (!close->shown() && engine.clock().time < shownAt + 10) frame();
    ASSERT_TRUE(close->shown());
    // Shown within one frame of the countdown's end, and it takes the tap at once.
    EXPECT_LT(engine.clock().time - shownAt, 5 + 1.5 / 30);
    clickAt(*close);
    EXPECT_EQ(overlay("Rewarded Video Ad"), nullptr);
}

TEST_F(AdsSdkTest, TheBackKeyClosesAnOpenInterstitialBeforeTheGameSeesIt) {
    auto ad = sdk->createInterstitial("unit/inter");
    ad->loadAd(sdk->buildRequest());
    runFor(1.1);
    ad->show();
    frame();
    ASSERT_NE(overlay("Interstitial Ad"), nullptr);
    // The key is queued like a click and is handled in the next frame. In that frame the ad must
    // consume it, or the game would act on the same press.
    engine.input().queueBackKey();
    frame();
    EXPECT_FALSE(engine.input().backKeyDown());  // the ad took it
    // One more frame runs before the overlay is expected to be gone.
    frame();
    EXPECT_EQ(overlay("Interstitial Ad"), nullptr);
    engine.input().queueBackKey();  // with no ad open the game gets the key again
    frame();
    EXPECT_TRUE(engine.input().backKeyDown());
}

TEST_F(AdsSdkTest, RewardedVideoCountsDownThenGrantsItsRewardOnceAndOffersClose) {
    auto video = sdk->rewardedVideo();
    EXPECT_EQ(video, sdk->rewardedVideo());  // one shared object
    std::vector<std::pair<std::string, double>> got;
    // Two handlers are subscribed and the second is removed before any load. That other stays 0
    // while got fills shows that an id removes just its own handler.
    const int id =
        video->subscribeRewarded([&](platform::RewardedVideo& sender, const platform::Reward& r) {
            EXPECT_EQ(&sender, video.get());
            got.emplace_back(r.type, r.amount);
        });
    int other = 0;
    const int gone = video->subscribeRewarded(
        [&](platform::RewardedVideo&, const platform::Reward&) { ++other; });
    video->unsubscribeRewarded(gone);

    video->loadAd(sdk->buildRequest(), "unit/video");
    runFor(1.1);
    video->show();
    frame();
    GameObject* shown = overlay("Rewarded Video Ad");
    ASSERT_NE(shown, nullptr);
    // The close control exists from the start but is not shown, so it is looked up with findAny
    // rather than through the overlay helper.
    GameObject* close = engine.graph().findAny("Close Ad").get();
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->shown());
    EXPECT_EQ(engine.graph().find("Ad Countdown")->getComponent<platform::Label>()->text,
              "Reward in 5 s");
    // With the 0.6 s run further down this makes 5.1 s, so the checks fall on either side of the
    // five-second countdown.
    runFor(4.5);
    EXPECT_TRUE(got.empty());
    // The hidden control cannot be clicked, so the operation is called directly to show that the
    // overlay itself refuses to close early.
    callOperation(*shown, "Close", platform::Arg{});  // no closing while it plays
    frame();
    ASSERT_NE(overlay("Rewarded Video Ad"), nullptr);
    runFor(0.6);
    ASSERT_EQ(got.size(), 1u);
    // The reward changes no saved value, so the screen promises none.
    EXPECT_EQ(engine.graph().find("Ad Countdown")->getComponent<platform::Label>()->text,
              "Thanks for watching");
    EXPECT_EQ(got[0], std::make_pair(std::string("coins"), 10.0));
    EXPECT_EQ(other, 0);
    EXPECT_TRUE(close->shown());
    // Two more seconds with the finished video still open would reveal a reward that is granted
    // again on later frames.
    runFor(2);
    EXPECT_EQ(got.size(), 1u);
    clickAt(*close);
    EXPECT_EQ(overlay("Rewarded Video Ad"), nullptr);
    EXPECT_EQ(sdk->record().count("reward", "rewarded video"), 1);
    // The handler refers to locals of this test, while the video object is shared through the sdk,
    // so it is removed before those locals go away.
    video->unsubscribeRewarded(id);
}

TEST_F(AdsSdkTest, OverlaysStayAboveLaterSurvivorsAndFullScreenAboveBanners) {
    auto ad = sdk->createInterstitial("unit/inter");
    // With no delay a load is ready at once, so show can follow loadAd without running the clock.
    sdk->setLoadDelay(0);
    ad->loadAd(sdk->buildRequest());
    ad->show();
    auto banner = sdk->createBanner("unit/banner", AdSize::SmartBanner, AdPosition::Bottom);
    // This object is marked to survive after both ads were made, so plain creation order would put
    // it last. The ads have to move behind it in the list to stay on top.
    auto& later = engine.graph().createObject("Carried Later");
    engine.graph().markSurvive(later);
    frame();
    frame();
    const auto& roots = engine.graph().survivingRoots();
    ASSERT_GE(roots.size(), 3u);
    // The last root is the topmost one. The interstitial was created before the banner and must
    // still end above it, so the level decides and not the age.
    EXPECT_EQ(roots.back()->name(), "Interstitial Ad");
    EXPECT_EQ(roots[roots.size() - 2]->name(), "Banner Ad");
}

// Like a phone's full-screen ads, one is open at a time: a show while one is open does
// nothing but say so in the record; the ad asked for is spent as a shown one would be,
// so what the game decides next is what it would have decided.
TEST_F(AdsSdkTest, AShowWhileAFullScreenAdIsOpenIsRefusedAndSpent) {
    sdk->setLoadDelay(0);
    auto first = sdk->createInterstitial("unit/inter");
    auto second = sdk->createInterstitial("unit/inter");
    auto video = sdk->rewardedVideo();
    first->loadAd(sdk->buildRequest());
    second->loadAd(sdk->buildRequest());
    video->loadAd(sdk->buildRequest(), "unit/video");
    first->show();
    frame();
    second->show();
    video->show();
    frame();
    // Counts open ads by their overlay component instead of by name, so both kinds are covered.
    // Banner-level overlays and roots already marked as destroyed are left out.
    auto openAds = [&] {
        int n = 0;
        for (auto& r : engine.graph().survivingRoots())
            if (auto* o = r->getComponent<platform::AdOverlay>();
                o && !r->isDestroyed() && o->level == platform::AdOverlay::Level::FullScreen)
                ++n;
        return n;
    };
    EXPECT_EQ(openAds(), 1);
    EXPECT_EQ(sdk->record().count("show", "interstitial"), 1);
    EXPECT_EQ(sdk->record().count("show", "rewarded video"), 0);
    EXPECT_EQ(sdk->record().count("refused", "interstitial"), 1);
    EXPECT_EQ(sdk->record().count("refused", "rewarded video"), 1);
    // The video was the last to be refused, so the last event is its refusal and carries the
    // reason.
    EXPECT_EQ(sdk->record().events().back().detail, "another full-screen ad is open");
    EXPECT_FALSE(second->isLoaded());
    EXPECT_FALSE(video->isLoaded());

    // Once it is closed, the next show opens as before.
    callOperation(*overlay("Interstitial Ad"), "Close", platform::Arg{});
    frame();
    EXPECT_EQ(openAds(), 0);
    // The refused show used up the earlier load, so the video has to be loaded again before it can
    // open.
    video->loadAd(sdk->buildRequest(), "unit/video");
    video->show();
    frame();
    EXPECT_EQ(openAds(), 1);
    EXPECT_NE(overlay("Rewarded Video Ad"), nullptr);
    EXPECT_EQ(sdk->record().count("show", "rewarded video"), 1);
}

TEST(AdsInstallTest, TurnedOffInstallsNothingAndSaysSoInTheRecord) {
    for (bool enabled : {false, true}) {
        // Each pass builds its own engine, as the fixture's engine always has the ads layer
        // enabled.
        platform::Engine engine(testing_support::fixtureTypes(), nullptr, ".");
        platform::installAdsSdk(engine, enabled);
        // When the layer is turned off, find must give null, yet the platform record still gets an
        // "ads" entry that says it is disabled.
        EXPECT_EQ(engine.facilities().find<platform::AdsSdk>() != nullptr, enabled);
        const auto record = engine.platformRecord()["ads"];
        EXPECT_EQ(record["enabled"], enabled);
        if (enabled) {
            EXPECT_EQ(record["appId"], "ca-app-pub-3940256099942544~3347511713");
            EXPECT_TRUE(record.contains("requested"));
            EXPECT_TRUE(record.contains("shown"));
        }
    }
}

}  // namespace
