// The ad timers: banner at once and 5 s / 10 s, interstitial decisions at 10 s / 40 s,
// rewarded-video decisions at 15 s / 60 s, with loads that fill and loads that fail.
#include "ads_test_fixture.h"
#include "platform/standins/ads/internal/ads_overlay.h"

using ads_testing::AdsManagerTest;
using ads_testing::expectTimes;

namespace {

// The views overlap by design, so the test counts strips on screen as well as SDK events.
TEST_F(AdsManagerTest, BannerIsRequestedAtStartThenFiveSecondsLaterThenEveryTen) {
    auto strips = [&] {
        // Counts the objects named "Banner Ad" that are shown in the scene graph, so a view that
        // exists but is hidden adds nothing.
        int n = 0;
        engine->graph().walk(
            [&](platform::GameObject& o) { n += o.name() == "Banner Ad" && o.shown(); });
        return n;
    };
    // Each refresh makes a new view; the one before stays on screen until the new one
    // has loaded (1 s), then it is released.
    runUntil(5.5);
    // The second request goes out at 5 s and loads at about 6 s, so at 5.5 s both views are still
    // there; by 6.2 s the older one is gone.
    EXPECT_EQ(strips(), 2);
    runUntil(6.2);
    EXPECT_EQ(strips(), 1);
    // The fifth request is made at 35 s and has loaded by 36.2 s. Five views have then been
    // created and four released, which leaves one strip.
    runUntil(36.2);
    expectTimes(at("load", "banner"), {0, 5, 15, 25, 35}, "banner loads");
    EXPECT_EQ(sdk->record().count("create", "banner"), 5);
    EXPECT_EQ(sdk->record().count("release", "banner"), 4);
    EXPECT_EQ(strips(), 1);
}

TEST_F(AdsManagerTest, TimelineWithLoadsThatFillFailOrStartFillingLater) {
    // One run of the timers: when loads begin to fill, and the times in seconds at which loads and
    // shows are expected for both full-screen ads.
    struct Case {
        const char* name;
        double fillFrom;  // seconds after the start from which loads fill
        std::vector<double> interstitialLoads, interstitialShows, videoLoads, videoShows;
    };
    // Lies far beyond the 136 s that a case runs, so loads never start to fill within it.
    const double never = 1000;
    // At each decision a loaded ad is shown, otherwise a new one is requested. Interstitials
    // decide at 10, 50, 90 and 130 s, videos at 15, 75 and 135 s. With fill from 12 s, the
    // interstitial requests of 0 and 10 s fail, the one of 50 s fills, 90 s shows it and 130 s
    // requests again.
    const Case cases[] = {
        {"every load fills", 0, {0, 50, 130}, {10, 90}, {0, 75}, {15, 135}},
        {"no load fills", never, {0, 10, 50, 90, 130}, {}, {0, 15, 75, 135}, {}},
        {"loads fill from 12 s on", 12, {0, 10, 50, 130}, {90}, {0, 15, 135}, {75}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the engine that SetUp made, so each case begins with an empty record, an empty
        // log and its own start time.
        startAds(c.fillFrom <= 0);
        if (c.fillFrom > 0 && c.fillFrom < never) {
            runUntil(c.fillFrom);
            sdk->setFill(true);
        }
        // One second past the video decision of 135 s, the last time in the tables.
        runUntil(136);
        expectTimes(at("load", "interstitial"), c.interstitialLoads, "interstitial loads");
        // Nobody closes the ads here, so a later show can be refused because one is still open.
        // Shows and refusals are counted together, as both mean that the game asked.
        expectTimes(showsAsked("interstitial"), c.interstitialShows, "interstitial shows");
        expectTimes(at("load", "rewarded video"), c.videoLoads, "video loads");
        expectTimes(showsAsked("rewarded video"), c.videoShows, "video shows");
        // One "AD LOADED XXX" line per interstitial request, written when it is made.
        const auto& lines = engine->log().lines();
        EXPECT_EQ(static_cast<size_t>(std::count(lines.begin(), lines.end(), "AD LOADED XXX")),
                  c.interstitialLoads.size());
    }
}

TEST_F(AdsManagerTest, RequestsAreBuiltWithoutOptionsAndUseTheComponentsUnitIdentifiers) {
    // One second is enough, because banner, interstitial and video each make their first request
    // at the start.
    runUntil(1);
    for (const auto& e : sdk->record().events()) {
        if (e.what != "load") continue;
        const std::string kind = platform::adKindOf(e.ad);
        const std::string want = kind == "banner"         ? platform::kDefaultBannerUnitId
                                 : kind == "interstitial" ? platform::kDefaultInterstitialUnitId
                                                          : platform::kDefaultRewardedVideoUnitId;
        EXPECT_EQ(e.unit, want) << e.ad;
        EXPECT_GT(e.request, 0);
    }
    EXPECT_EQ(sdk->record().count("initialize"), 1);
}

TEST_F(AdsManagerTest, HiddenBannerStaysHiddenOnlyUntilTheNextRefresh) {
    // By now the refresh of 5 s has made the current view, and the next refresh is not due until
    // 15 s.
    runUntil(6);
    auto* ads = ads::AdsManager::instance(engine->services()).get();
    ASSERT_NE(ads, nullptr);
    ads->hideBannerAd();
    frame();
    EXPECT_FALSE(ads->bannerView->isVisible());
    EXPECT_EQ(engine->graph().find("Banner Ad").get(), nullptr);
    // The refresh of 15 s needs about a second to load, so its new view is up by 16.5 s. The view
    // is read again through the component, because the refresh has replaced the hidden one.
    runUntil(16.5);
    EXPECT_TRUE(ads->bannerView->isVisible());
    EXPECT_NE(engine->graph().find("Banner Ad").get(), nullptr);
}

TEST_F(AdsManagerTest, RewardGrantedByTheVideoWritesExactlyOneLogLine) {
    // The player closes the interstitial of 10 s, so that the video of 15 s may show.
    runUntil(11);
    auto interstitial = engine->graph().find("Interstitial Ad");
    ASSERT_TRUE(interstitial);
    interstitial->getComponent<platform::AdOverlay>()->Close();
    // Leaves ten seconds after the video's show at 15 s for the reward to arrive.
    runUntil(25);
    const auto& lines = engine->log().lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "HandleRewardBasedVideoRewarded event received for 10 coins"),
              1);
    // The reward touches no profile value.
    EXPECT_TRUE(engine->prefs().all().empty());
}

TEST(AdsRewardTextTest, AmountIsTheShortestDecimalTextOfTheDouble) {
    struct Case {
        double amount;
        const char* type;
        const char* line;
    };
    // Whole amounts get no decimal point, 0.1 shows no rounding digits, and an empty type still
    // leaves the blank before it.
    const Case cases[] = {
        {10, "T", "HandleRewardBasedVideoRewarded event received for 10 T"},
        {2.5, "gems", "HandleRewardBasedVideoRewarded event received for 2.5 gems"},
        {0.1, "", "HandleRewardBasedVideoRewarded event received for 0.1 "},
        {1e20, "coins", "HandleRewardBasedVideoRewarded event received for 1e+20 coins"},
        {-3, "coins", "HandleRewardBasedVideoRewarded event received for -3 coins"},
    };
    auto engine = ads_testing::makeAdsEngine();
    ASSERT_TRUE(engine->scenes().loadNow("Ads Host").ok());
    auto* ads = ads::AdsManager::instance(engine->services()).get();
    ASSERT_NE(ads, nullptr);
    for (const Case& c : cases) {
        // Drops the lines logged so far, so that the next takeNew returns just what the handler
        // writes.
        engine->log().takeNew();
        // Calls the handler directly, with no frame stepped. The reward takes the type first and
        // the amount second, the reverse of Case.
        ads->HandleRewardBasedVideoRewarded(
            *engine->facilities().get<platform::AdsSdk>().rewardedVideo(), {c.type, c.amount});
        EXPECT_EQ(engine->log().takeNew(), std::vector<std::string>{c.line});
    }
}

}  // namespace
