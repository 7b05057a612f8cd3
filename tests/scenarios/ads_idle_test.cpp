// Two hours idle in the first scene, headless: the ad timers keep deciding, but at most
// one full-screen ad is ever open, and what the ad overlays go through each frame (the
// surviving roots they keep themselves above) is no more at the end than at the start.
#include <gtest/gtest.h>

#include "emotes_scene_fixture.h"
#include "platform/standins/ads/internal/ads_overlay.h"
#include "platform/standins/ads/ads_sdk.h"

namespace {

class IdleScene : public emote_scenario::SceneTest {
  protected:
    IdleScene() : SceneTest("MainMenu") {}
    int fullScreenAdsOpen() {
        int n = 0;
        for (auto& r : engine->graph().survivingRoots()) {
            const auto* o = r->getComponent<platform::AdOverlay>();
            n += o && !r->isDestroyed() && o->level == platform::AdOverlay::Level::FullScreen;
        }
        return n;
    }
    size_t survivingRoots() { return engine->graph().survivingRoots().size(); }
};

TEST_F(IdleScene, TwoHoursKeepAtMostOneFullScreenAdOpenAndTheOverlayWorkFlat) {
    wait(20);  // the first interstitial and video decisions are behind
    const size_t rootsAtStart = survivingRoots();
    int most = 0;
    for (int minute = 0; minute < 120; ++minute) {
        for (int s = 0; s < 60; ++s) {
            wait(1);
            most = std::max(most, fullScreenAdsOpen());
        }
    }
    EXPECT_EQ(most, 1);
    EXPECT_LE(survivingRoots(), rootsAtStart);
    const auto& record = engine->facilities().get<platform::AdsSdk>().record();
    // The decisions went on all the while: each one after the first was refused.
    EXPECT_EQ(record.count("show", "interstitial") + record.count("show", "rewarded video"), 1);
    EXPECT_GT(record.count("refused", "interstitial") + record.count("refused", "rewarded video"),
              100);
}

}  // namespace
