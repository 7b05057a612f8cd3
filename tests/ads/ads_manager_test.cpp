// The single ads component: replacement on a second load of its scene, the tag look-up,
// and the ads layer turned off.
#include "ads_test_fixture.h"
#include "platform/core/scene_graph.h"

#include "platform/reflect/json.h"

using ads_testing::AdsManagerTest;
using ads_testing::expectTimes;

namespace {

int objectsNamed(platform::Engine& engine, const std::string& name) {
    int n = 0;
    engine.graph().walk([&](platform::GameObject& o) { n += o.name() == name; });
    return n;
}

TEST_F(AdsManagerTest, ItsObjectSurvivesSceneLoadsAndTheTimersGoOn) {
    engine->scenes().load("Elsewhere");
    runUntil(11);
    EXPECT_EQ(engine->scenes().activeSceneName(), "Elsewhere");
    ASSERT_NE(ads::AdsManager::instance(engine->services()).get(), nullptr);
    EXPECT_EQ(&ads::findAdsManager(engine->services()),
              ads::AdsManager::instance(engine->services()).get());
    expectTimes(at("show", "interstitial"), {10}, "interstitial shows");
}

TEST_F(AdsManagerTest, SecondLoadOfItsSceneReplacesTheOlderComponentAndObjectAndRestartsTimers) {
    runUntil(7);
    auto older = ads::AdsManager::instance(engine->services());
    auto olderObject = older->objectHandle();
    auto olderBanner = older->bannerView;
    engine->scenes().load("Ads Host");
    frame();
    // The newer component is recorded and the tag finds it at once; the older goes, with
    // its object and its banner view, at the end of that frame.
    auto* newer = ads::AdsManager::instance(engine->services()).get();
    ASSERT_NE(newer, nullptr);
    EXPECT_NE(newer, older.get());
    EXPECT_EQ(older.get(), nullptr);
    EXPECT_EQ(olderObject.get(), nullptr);
    EXPECT_TRUE(olderBanner->isDestroyed());
    EXPECT_EQ(&ads::findAdsManager(engine->services()), newer);
    EXPECT_EQ(objectsNamed(*engine, "Ads Manager"), 1);

    frame();  // the newer one starts
    const double restarted = engine->clock().time - started;
    engine->log().takeNew();
    runUntil(restarted + 16);
    std::vector<double> banners;
    for (double t : at("load", "banner"))
        if (t >= restarted - 1e-6) banners.push_back(t - restarted);
    expectTimes(banners, {0, 5, 15}, "banner loads after the restart");
    // The older timers ended with the older component (its decision due at 10 s never
    // came); the newer one decides 10 s after its own start.
    std::vector<double> shows;
    for (double t : at("show", "interstitial")) shows.push_back(t - restarted);
    expectTimes(shows, {10}, "interstitial shows after the restart");
    // Exactly one live subscriber hears the shared video's reward.
    EXPECT_EQ(sdk->rewardedVideo()->subscribers(), 1u);
}

TEST(AdsOffTest, WithTheAdsLayerTurnedOffNothingIsRequestedAndNothingFails) {
    auto engine = ads_testing::makeAdsEngine(false);
    ASSERT_TRUE(engine->scenes().loadNow("Ads Host").ok());
    for (int i = 0; i < 30 * 20; ++i) engine->step(1.0 / 30);
    auto& ads = ads::findAdsManager(engine->services());
    ads.showInterstitialAd();
    ads.showBannerAd();
    ads.ShowAd();
    ads.hideBannerAd();
    EXPECT_TRUE(engine->log().contains("Ads are turned off: no ads are requested or shown"));
    for (const auto& line : engine->log().lines())
        EXPECT_EQ(line.rfind("error", 0), std::string::npos) << line;
    EXPECT_EQ(engine->platformRecord()["ads"], nlohmann::json({{"enabled", false}}));
}

}  // namespace
