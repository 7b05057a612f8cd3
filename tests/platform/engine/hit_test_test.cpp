#include <gtest/gtest.h>

#include "platform/ui/ui_widgets.h"
#include "support/engine_fixture.h"

using testing_support::EngineTest;
using testing_support::Probe;

class HitTest : public EngineTest {
  protected:
    // Two overlapping buttons at (100, 100), "under" first, "over" drawn on top; each
    // click binding calls Ping on its own probe.
    void SetUp() override {
        under = &makeButton("under");
        over = &makeButton("over");
    }
    platform::Button& makeButton(const std::string& name) {
        auto& o = engine.graph().createObject(name);
        o.setPosition({100, 100, 0});
        o.setSize({80, 80});
        auto& p = o.addComponent<Probe>();
        auto& b = o.addComponent<platform::Button>();
        b.onClick.push_back({o.handle(), "Ping", {}});
        probes[name] = &p;
        engine.adopt(o);
        engine.wakeShown();
        return b;
    }
    int pings(const std::string& name) {
        auto& e = probes[name]->events;
        return static_cast<int>(std::count(e.begin(), e.end(), "Ping"));
    }
    void clickAt(float x, float y) {
        engine.input().queueClick({x, y});
        frame();
    }
    platform::Button* under = nullptr;
    platform::Button* over = nullptr;
    std::map<std::string, Probe*> probes;
};

TEST_F(HitTest, TopMostAcceptingButtonTakesTheClickAlone) {
    clickAt(100, 100);
    EXPECT_EQ(pings("over"), 1);
    EXPECT_EQ(pings("under"), 0);
}

TEST_F(HitTest, ButtonsThatRefuseClicksLetThemThrough) {
    struct Case {
        const char* what;
        std::function<void(platform::Button&)> refuse;
    };
    const Case cases[] = {
        {"not interactable", [](platform::Button& b) { b.interactable = false; }},
        {"switched off", [](platform::Button& b) { b.setEnabled(false); }},
        {"hidden", [](platform::Button& b) { b.object().setActive(false); }},
    };
    for (const Case& c : cases) {
        TearDown();
        probes.clear();
        engine.graph().clearScene([](platform::Component&) {});
        SetUp();
        c.refuse(*over);
        clickAt(100, 100);
        EXPECT_EQ(pings("over"), 0) << c.what;
        EXPECT_EQ(pings("under"), 1) << c.what;
    }
}

TEST_F(HitTest, ABlockingBackdropStopsClicksAndMissesDoNothing) {
    over->interactable = false;
    auto& backdrop = engine.graph().createObject("backdrop");
    backdrop.setPosition({100, 100, 0});
    backdrop.setSize({720, 1280});
    backdrop.addComponent<platform::Image>().blocksClicks = true;
    engine.adopt(backdrop);
    clickAt(100, 100);
    EXPECT_EQ(pings("under"), 0);
    backdrop.setActive(false);
    clickAt(300, 300);  // nothing there
    EXPECT_EQ(pings("under") + pings("over"), 0);
}
