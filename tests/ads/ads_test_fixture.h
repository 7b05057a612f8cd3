// An engine made as the game makes it (every type registered, the ads layer installed)
// over the small scenes in tests/ads/fixtures: "Ads Host" holds only the ads component.
#pragma once

#include <algorithm>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "app/launcher.h"
#include "platform/engine/engine.h"
#include "platform/standins/ads/ads_sdk.h"

namespace ads_testing {

inline std::unique_ptr<platform::Engine> makeAdsEngine(bool adsOn = true) {
    app::Options options;
    options.headless = true;
    options.memoryPrefs = true;
    options.noAds = !adsOn;
    return app::makeEngine(options,
                           std::string(LUDO_CONTENT_ROOT_FOR_TESTS) + "/tests/ads/fixtures");
}

class AdsManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { startAds(true); }
    // A fresh engine whose ads component has started, with loads that fill or not.
    void startAds(bool fill) {
        engine = makeAdsEngine();
        sdk = &engine->facilities().get<platform::AdsSdk>();
        sdk->setFill(fill);
        ASSERT_TRUE(engine->scenes().loadNow("Ads Host").ok());
        frame();  // the component starts
        started = engine->clock().time;
    }
    void frame() { engine->step(1.0 / 30); }
    // Runs until `seconds` after the component's start.
    void runUntil(double seconds) {
        while (engine->clock().time < started + seconds - 1e-9) frame();
    }
    // The game times of a kind of event, relative to the start.
    std::vector<double> at(const std::string& what, const std::string& ad) const {
        auto times = sdk->record().times(what, ad);
        for (double& t : times) t -= started;
        return times;
    }
    // When the game asked `ad` to show: the shows, and the shows refused because another
    // full-screen ad was open (the game never asks one that is not loaded).
    std::vector<double> showsAsked(const std::string& ad) const {
        auto times = at("show", ad);
        const auto refused = at("refused", ad);
        times.insert(times.end(), refused.begin(), refused.end());
        std::sort(times.begin(), times.end());
        return times;
    }

    std::unique_ptr<platform::Engine> engine;
    platform::AdsSdk* sdk = nullptr;
    double started = 0;
};

// Each time is the expected one or at most one frame later (a call runs in the first
// frame at or after its due time).
inline void expectTimes(const std::vector<double>& got, const std::vector<double>& want,
                        const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what << ": " << ::testing::PrintToString(got);
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_GE(got[i], want[i] - 1e-6) << what << " #" << i;
        EXPECT_LE(got[i], want[i] + 1.0 / 30 + 1e-6) << what << " #" << i;
    }
}

}  // namespace ads_testing
