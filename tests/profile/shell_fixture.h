// An engine with every game type and the ads layer, over the small "Shell" scene in
// tests/profile/fixtures (a shell with its labels, an input, a splash panel and the ads
// component), and a preferences store that records the order of its writes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/register_types.h"
#include "platform/core/scene_graph.h"
#include "platform/engine/engine.h"
#include "platform/prefs/prefs_store.h"
#include "platform/standins/ads/ads_sdk.h"
#include "platform/ui/ui_widgets.h"
#include "profile/app_shell.h"

namespace profile_testing {

class RecordingPrefs : public platform::MemoryPrefsStore {
  public:
    void setInt(const std::string& key, int32_t value) override {
        writes.push_back(key + "=" + std::to_string(value));
        MemoryPrefsStore::setInt(key, value);
    }
    void setString(const std::string& key, const std::string& value) override {
        writes.push_back(key + "=\"" + value + "\"");
        MemoryPrefsStore::setString(key, value);
    }
    std::vector<std::string> writes;  // "key=value", strings quoted, in order
};

inline platform::TypeRegistry& allTypes() {
    static platform::TypeRegistry r = [] {
        platform::TypeRegistry t;
        app::registerAllTypes(t);
        return t;
    }();
    return r;
}

class ShellTest : public ::testing::Test {
  protected:
    // `seed` fills the store before the scene loads (a store from an earlier run).
    void startShell(const std::function<void(platform::PrefsStore&)>& seed = {}) {
        auto store = std::make_unique<RecordingPrefs>();
        if (seed) seed(*store);
        store->writes.clear();
        prefs = store.get();
        engine = std::make_unique<platform::Engine>(
            allTypes(), std::move(store),
            std::string(LUDO_CONTENT_ROOT_FOR_TESTS) + "/tests/profile/fixtures");
        platform::installAdsSdk(*engine, true);
        ASSERT_TRUE(engine->scenes().loadNow("Shell").ok());
        frame();  // the shell starts
        started = engine->clock().time;
    }
    void SetUp() override { startShell(); }

    void frame() { engine->step(1.0 / 30); }
    void runUntil(double secondsAfterStart) {
        while (engine->clock().time < started + secondsAfterStart - 1e-9) frame();
    }
    profile::VexaGameManager& shell() {
        return *profile::VexaGameManager::instance(engine->services());
    }
    std::string text(const std::string& label) {
        return engine->graph().findAny(label)->getComponent<platform::Label>()->text;
    }
    platform::AdsSdk& ads() { return engine->facilities().get<platform::AdsSdk>(); }
    // How often the ads component was asked for an interstitial: each decision either
    // requests a new one or shows the loaded one.
    int interstitialDecisions() {
        return ads().record().count("load", "interstitial") +
               ads().record().count("show", "interstitial");
    }
    bool logged(const std::string& part) {
        for (auto& l : engine->log().lines())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<platform::Engine> engine;
    RecordingPrefs* prefs = nullptr;
    double started = 0;
};

}  // namespace profile_testing
