/*
 * Drives an engine through its frame cycle and reads back what Probe components recorded. A test
 * puts objects in the scene graph, lets the engine adopt their components, advances time with
 * frame() or runFor(), then looks at the probe's event list and update count. Much takes effect
 * only with a frame: a start, the wake of an object shown later and a destruction are checked
 * after one has passed. The log, the scheduler and handles are read in the same way, to show that
 * errors and destroyed objects leave the engine running.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/reflect/type_info.h"
#include "support/engine_fixture.h"

using testing_support::EngineTest;
using testing_support::Probe;

// The wake needs no frame: it is in the list as soon as probeOn() returns. The start comes with
// the first frame, and that same frame also makes the first update, so the count is already 1
// there.
TEST_F(EngineTest, CallbacksRunInOrderAndStartPrecedesFirstUpdate) {
    Probe& p = probeOn("a");
    EXPECT_EQ(p.events, (std::vector<std::string>{"wake"}));
    frame();
    EXPECT_EQ(p.events, (std::vector<std::string>{"wake", "start"}));
    EXPECT_EQ(p.updates, 1);
    frame();
    EXPECT_EQ(p.updates, 2);
}

// The object is hidden before the probe is added, so there is no moment at which the probe is in
// view before the check that nothing was recorded.
TEST_F(EngineTest, HiddenObjectsAreNotWokenUntilShown) {
    auto& obj = engine.graph().createObject("hidden");
    obj.setActive(false);
    auto& p = obj.addComponent<Probe>();
    engine.adopt(obj);
    frame();
    EXPECT_TRUE(p.events.empty());
    obj.setActive(true);
    frame();
    EXPECT_EQ(p.events, (std::vector<std::string>{"wake", "start"}));
}

// Only what comes into view is looked at for components to wake and start: each way a
// component can come into view wakes and starts it, with other objects shown and hidden
// meanwhile, and with more objects coming into view in one frame than are kept apart.
TEST_F(EngineTest, EveryWayIntoViewWakesAndStarts) {
    using platform::GameObject;
    // The parent is given at creation, so whether the object is in view is settled before adopt()
    // sees its probe.
    auto probeUnder = [this](GameObject& parent) -> GameObject& {
        GameObject& o = engine.graph().createObject("probe", &parent);
        o.addComponent<Probe>();
        engine.adopt(o);
        return o;
    };
    struct Case {
        const char* what;
        // Sets the probe up out of view (after a frame with it so); returns how to bring
        // it into view.
        std::function<std::function<void()>(GameObject& shown, GameObject& hidden)> setUp;
    };
    const Case cases[] = {
        {"its object made active",
         [&](GameObject&, GameObject& hidden) {
             // Here the parent is shown and only the object's own flag keeps it out of view; in
             // the next case the object is active and its ancestor is not.
             GameObject& o = engine.graph().createObject("probe", &hidden);
             hidden.setActive(true);
             o.setActive(false);
             o.addComponent<Probe>();
             engine.adopt(o);
             // This runs after setUp has returned. It refers to the object in the graph, so that
             // object must still exist when the function is called.
             return std::function<void()>([&o] { o.setActive(true); });
         }},
        {"an ancestor made active",
         [&](GameObject&, GameObject& hidden) {
             probeUnder(hidden);
             return std::function<void()>([&hidden] { hidden.setActive(true); });
         }},
        {"moved under a shown parent",
         [&](GameObject& shown, GameObject& hidden) {
             GameObject& o = probeUnder(hidden);
             // The move alone brings the probe into view: no active flag changes.
             return std::function<void()>([&o, &shown] { o.setParent(&shown); });
         }},
        {"made in view",
         [&](GameObject& shown, GameObject&) {
             return std::function<void()>([&probeUnder, &shown] { probeUnder(shown); });
         }},
        {"switched on after its wake",
         [&](GameObject& shown, GameObject&) {
             GameObject& o = engine.graph().createObject("probe", &shown);
             auto& p = o.addComponent<Probe>();
             // Disabled before adopt(), so the object is in view from the beginning and only the
             // component's own switch holds the probe back.
             p.setEnabled(false);
             engine.adopt(o);
             return std::function<void()>([&p] { p.setEnabled(true); });
         }},
        {"among more than are kept apart",
         [&](GameObject& shown, GameObject& hidden) {
             probeUnder(hidden);
             return std::function<void()>([this, &hidden, &shown] {
                 // The <= makes one filler more than kMostAppeared: a limit of 4 would give 5.
                 // They appear before hidden is shown, so the limit is already passed when the
                 // probe comes into view.
                 for (size_t i = 0; i <= platform::SceneGraph::kMostAppeared; ++i)
                     engine.graph().createObject("filler", &shown);
                 hidden.setActive(true);
             });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& shown = engine.graph().createObject("shown");
        GameObject& hidden = engine.graph().createObject("hidden");
        hidden.setActive(false);
        Probe& other = probeOn("other", &shown);  // toggled meanwhile
        const auto bringIn = c.setUp(shown, hidden);
        // The other object is hidden, shown and hidden again over the three frames, so objects
        // come and go while the probe waits out of view.
        for (int i = 0; i < 3; ++i) {
            other.object().setActive(i % 2 == 1);
            frame();
        }
        bringIn();
        frame();
        frame();
        // The lookup is by name, so it finds this case's probe only because those of earlier cases
        // are gone.
        const auto found = engine.graph().findAny("probe");
        ASSERT_TRUE(found);
        const auto* p = found->getComponent<Probe>();
        ASSERT_TRUE(p);
        // Comparing the whole list also rules out a second wake or start, for example from being
        // noticed both on creation and on adoption.
        EXPECT_EQ(p->events, (std::vector<std::string>{"wake", "start"}));
        EXPECT_GE(p->updates, 1);
        // The probe sits under one of these two in every case. Destruction waits for the end of a
        // frame, so without the frame() below the next case could find this case's probe.
        engine.graph().destroy(shown);
        engine.graph().destroy(hidden);
        frame();
    }
}

TEST_F(EngineTest, AFailureEndsOnlyItsCallbackAndIsLogged) {
    Probe& p = probeOn("a");
    Probe& q = probeOn("b");
    // The failing call is due first, so the Ping at 0.02 shows that later calls survive it.
    // Running for 0.1 passes both times.
    p.invoke("Fail", 0.01);
    q.invoke("Ping", 0.02);
    runFor(0.1);
    EXPECT_EQ(p.events.back(), "Fail-before");  // work before the throw stays
    EXPECT_EQ(q.events.back(), "Ping");         // the next callback still ran
    bool logged = false;
    for (auto& l : engine.log().lines())
        logged |= l.find("Probe.Fail: deliberate failure") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(EngineTest, HandleToDestroyedObjectThrowsMissingReference) {
    Probe& p = probeOn("a");
    auto h = p.objectHandle();
    EXPECT_EQ(h->name(), "a");
    engine.graph().destroy(p.object());
    EXPECT_TRUE(h);  // destruction waits for the end of the frame
    frame();
    EXPECT_FALSE(h);
    EXPECT_THROW((void)h->name(), platform::MissingReference);
    // A handle that never pointed at anything throws the same error as one whose object is gone.
    platform::Handle<platform::GameObject> empty;
    EXPECT_THROW((void)empty->name(), platform::MissingReference);
}

TEST_F(EngineTest, DestroyedComponentGetsOnDestroyAndItsCallsEnd) {
    Probe& p = probeOn("a");
    auto events = &p.events;  // read before the component goes
    (void)events;
    auto h = p.handleAs<Probe>();
    // Due at 0.5, well after the two frames in which the component is destroyed, so the call is
    // still waiting when its target goes.
    p.invoke("Ping", 0.5);
    frame();
    engine.graph().destroy(p);
    frame();
    EXPECT_FALSE(h);
    runFor(1.0);  // the pending Ping must not run on a destroyed component
    EXPECT_EQ(engine.scheduler().pending(), 0u);
}

TEST_F(EngineTest, UnknownOperationIsLoggedNotFatal) {
    Probe& p = probeOn("a");
    EXPECT_FALSE(platform::callOperation(p, "NoSuchThing", {}));
    EXPECT_TRUE(engine.log().contains(
        "warning: Trying to Invoke method: Probe.NoSuchThing couldn't be called."));
    // Called on the object and not on the component: the one Probe there takes the call, which
    // gives 1. The unknown name above gives a false result instead of throwing.
    EXPECT_EQ(platform::callOperation(p.object(), "Say", platform::Arg{std::string("hi")}), 1);
    EXPECT_EQ(p.events.back(), "Say hi");
}

TEST_F(EngineTest, LookupsSkipHiddenObjectsAndWalkInHierarchyOrder) {
    auto& root = engine.graph().createObject("root");
    auto& a = engine.graph().createObject("a", &root);
    auto& a1 = engine.graph().createObject("a1", &a);
    auto& b = engine.graph().createObject("b", &root);
    b.setTag("T");
    auto& hiddenParent = engine.graph().createObject("hp");
    auto& child = engine.graph().createObject("twin", &hiddenParent);
    child.setTag("T");
    // The twin's own flag stays on; it is hidden only through its parent. Lookups must therefore
    // judge by the ancestors too.
    hiddenParent.setActive(false);
    auto& visibleTwin = engine.graph().createObject("twin");

    EXPECT_EQ(engine.graph().find("twin").get(), &visibleTwin);
    EXPECT_EQ(engine.graph().findWithTag("T").get(), &b);
    hiddenParent.setActive(true);
    // Both twins are visible now. The one under hp wins because hp was created before the second
    // twin, although it lies deeper.
    EXPECT_EQ(engine.graph().find("twin").get(), &child);
    b.setActive(false);
    EXPECT_EQ(engine.graph().findWithTag("T").get(), &child);

    std::vector<std::string> order;
    root.walk([&](platform::GameObject& o) { order.push_back(o.name()); });
    // Depth first, parents before their children. Unlike the lookups, walk() also visits hidden
    // objects: b was made inactive above and is still listed.
    EXPECT_EQ(order, (std::vector<std::string>{"root", "a", "a1", "b"}));
    (void)a1;
}

TEST_F(EngineTest, ChildrenFollowTheirParentsWorldPosition) {
    auto& parent = engine.graph().createObject("p");
    auto& child = engine.graph().createObject("c", &parent);
    parent.setPosition({100, 200, 0});
    child.setLocalPosition({5, 5, 0});
    // World position is the parent's plus the local one: 100 + 5 and 200 + 5. Setting the world
    // position works backwards, so 0 - 100 and 0 - 200 become the local values below.
    EXPECT_EQ(child.position(), (platform::Vec3{105, 205, 0}));
    child.setPosition({0, 0, 0});
    EXPECT_EQ(child.localPosition(), (platform::Vec3{-100, -200, 0}));
}
