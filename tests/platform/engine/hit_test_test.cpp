/*
 * Checks which button, if any, receives a click. Each test queues a click at a point, runs a frame
 * to deliver it, and counts the "Ping" events on the probe beside each button, so a click is
 * followed through hit testing and the button's binding to its effect. The cases cover overlap,
 * buttons that refuse, images that block, taps near a button within its reach, and listeners.
 * Stacking follows the order of creation, so objects made later in a test lie on top.
 */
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
        // The order matters: the second button is the one drawn on top and so the first to be
        // offered a click.
        under = &makeButton("under");
        over = &makeButton("over");
    }
    platform::Button& makeButton(const std::string& name) {
        auto& o = engine.graph().createObject(name);
        // The position is the centre of the rectangle: with a size of 80 the button spans 60 to
        // 140 on both axes.
        o.setPosition({100, 100, 0});
        o.setSize({80, 80});
        auto& p = o.addComponent<Probe>();
        auto& b = o.addComponent<platform::Button>();
        // The binding names the object and an operation, not the probe itself; the call finds the
        // Probe on that object by the name "Ping".
        b.onClick.push_back({o.handle(), "Ping", {}});
        probes[name] = &p;
        engine.adopt(o);
        engine.wakeShown();
        return b;
    }
    // The name must be one given to makeButton: looking up any other would add a null pointer to
    // the map and then follow it.
    int pings(const std::string& name) {
        auto& e = probes[name]->events;
        return static_cast<int>(std::count(e.begin(), e.end(), "Ping"));
    }
    // Queueing alone does nothing visible; the frame is what hands the click to a button.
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
        // Each case changes "over" for good, so the scene is rebuilt in between. The probe
        // pointers are dropped before the objects they point to, and SetUp then points "under" and
        // "over" at new buttons, so it must run before refuse.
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
    // With "over" refusing, the click would fall through to "under", as the test above shows. A
    // count of zero is therefore due to the backdrop alone.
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

// Small targets with a reach: a tap off every button goes to the nearest one in reach.
TEST_F(HitTest, ATapOffEveryButtonReachesTheNearestButtonInReach) {
    over->object().setPosition({300, 100, 0});  // "under" at (100, 100), "over" at (300, 100)
    under->reach = 90;
    over->reach = 90;
    struct Case {
        float x, y;
        const char* expected;  // "" for nobody
    };
    const Case cases[] = {
        {170, 100, "under"},  // off its rectangle, 70 from its centre
        {230, 100, "over"},   // nearer "over"
        {200, 100, ""},       // 100 from both: out of reach
        {100, 200, ""},       // 100 away: out of reach
        {100, 100, "under"},  // on its rectangle, as before
    };
    // The scene is kept between cases, so the recorded events are cleared to count each tap by
    // itself.
    for (const Case& c : cases) {
        probes["under"]->events.clear();
        probes["over"]->events.clear();
        clickAt(c.x, c.y);
        const std::string got = pings("under") ? "under" : pings("over") ? "over" : "";
        EXPECT_EQ(got, c.expected) << c.x << ", " << c.y;
        // Needed because the line that fills "got" looks at "under" first and would hide a click
        // that reached both buttons.
        EXPECT_LE(pings("under") + pings("over"), 1);
    }
}

TEST_F(HitTest, ReachSkipsButtonsThatRefuseClicksAndStopsAtABlocker) {
    over->object().setPosition({300, 100, 0});
    under->reach = 90;
    over->reach = 200;
    under->interactable = false;
    // The tap is 70 from "under" and 130 from "over", both within their reach, so the refusal
    // alone decides.
    clickAt(170, 100);  // "under" is nearer but refuses: "over" is in reach
    EXPECT_EQ(pings("under"), 0);
    EXPECT_EQ(pings("over"), 1);

    auto& cover = engine.graph().createObject("cover");
    cover.setPosition({170, 100, 0});
    // The cover spans 160 to 180 and lies over neither button, so it stops the search by reach
    // rather than a direct hit.
    cover.setSize({20, 20});
    cover.addComponent<platform::Image>().blocksClicks = true;
    engine.adopt(cover);
    clickAt(170, 100);  // a blocking image under the pointer: nobody
    // Still 1, from the first tap: the second one added nothing.
    EXPECT_EQ(pings("over"), 1);
}

TEST_F(HitTest, ClickListenersHearClicksThatReachAButtonUntilTheirOwnerGoes) {
    auto& ownerObject = engine.graph().createObject("listener");
    auto& owner = ownerObject.addComponent<Probe>();
    engine.adopt(ownerObject);
    std::vector<std::string> heard;
    // The listener is tied to the owner passed with it and has no call to remove it. It refers to
    // the local "heard", so the list must exist for as long as clicks can arrive.
    engine.input().addClickListener(
        owner.shared_from_this(), [&](platform::Button& b) { heard.push_back(b.object().name()); });
    clickAt(100, 100);
    clickAt(500, 500);  // no button: nothing to hear
    EXPECT_EQ(heard, std::vector<std::string>{"over"});
    engine.graph().destroy(ownerObject);
    // Destruction waits for the end of a frame, so the owner is gone only after this one. The next
    // click still lands on "over", yet the list does not grow.
    frame();
    clickAt(100, 100);
    EXPECT_EQ(heard.size(), 1u);
}
