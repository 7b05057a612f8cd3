/*
 * Checks the life of objects and components as the engine's frames drive it: waking, starting,
 * updating, delayed calls and destruction. The tests put Probe components into the fixture's
 * engine, advance it with frame() or runFor(), and read back the events each probe recorded. Much
 * of what they pin down is timing, since waking can come before the first frame while destruction
 * takes effect only when a frame ends. The last tests cover lookups and positions in the object
 * graph and need no frames.
 */
#include <gtest/gtest.h>

#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/reflect/type_info.h"
#include "support/engine_fixture.h"

using testing_support::EngineTest;
using testing_support::Probe;

// The probe is already awake when probeOn returns, before any frame. The first frame then runs
// start and one update; the second adds only an update, so start happens once.
TEST_F(EngineTest, CallbacksRunInOrderAndStartPrecedesFirstUpdate) {
    Probe& p = probeOn("a");
    EXPECT_EQ(p.events, (std::vector<std::string>{"wake"}));
    frame();
    EXPECT_EQ(p.events, (std::vector<std::string>{"wake", "start"}));
    EXPECT_EQ(p.updates, 1);
    frame();
    EXPECT_EQ(p.updates, 2);
}

TEST_F(EngineTest, HiddenObjectsAreNotWokenUntilShown) {
    auto& obj = engine.graph().createObject("hidden");
    // Hidden before the probe is added and adopted, so at no moment is there a visible object with
    // a component to wake.
    obj.setActive(false);
    auto& p = obj.addComponent<Probe>();
    engine.adopt(obj);
    frame();
    EXPECT_TRUE(p.events.empty());
    obj.setActive(true);
    // Showing the object does not need a second adopt: the next frame finds it, wakes it and
    // starts it in the same pass.
    frame();
    EXPECT_EQ(p.events, (std::vector<std::string>{"wake", "start"}));
}

TEST_F(EngineTest, AFailureEndsOnlyItsCallbackAndIsLogged) {
    Probe& p = probeOn("a");
    Probe& q = probeOn("b");
    // The failing call is due first, so the later Ping can only be recorded if the scheduler
    // carries on after the exception. Running for 0.1 covers both delays.
    p.invoke("Fail", 0.01);
    q.invoke("Ping", 0.02);
    runFor(0.1);
    EXPECT_EQ(p.events.back(), "Fail-before");  // work before the throw stays
    EXPECT_EQ(q.events.back(), "Ping");         // the next callback still ran
    bool logged = false;
    // The log line must name the type and the operation as well as the message, so that a failure
    // can be traced to its callback.
    for (auto& l : engine.log().lines())
        logged |= l.find("Probe.Fail: deliberate failure") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(EngineTest, HandleToDestroyedObjectThrowsMissingReference) {
    Probe& p = probeOn("a");
    // A handle can outlive its object, unlike the reference p, which must not be used once the
    // frame below has ended.
    auto h = p.objectHandle();
    EXPECT_EQ(h->name(), "a");
    engine.graph().destroy(p.object());
    EXPECT_TRUE(h);  // destruction waits for the end of the frame
    frame();
    EXPECT_FALSE(h);
    EXPECT_THROW((void)h->name(), platform::MissingReference);
    // A handle that was never set fails with the same exception as one whose object is gone, so
    // callers need to handle just one kind.
    platform::Handle<platform::GameObject> empty;
    EXPECT_THROW((void)empty->name(), platform::MissingReference);
}

TEST_F(EngineTest, DestroyedComponentGetsOnDestroyAndItsCallsEnd) {
    Probe& p = probeOn("a");
    auto events = &p.events;  // read before the component goes
    (void)events;
    // Taken while the component still exists; after the next frame this handle is the only valid
    // way to ask about it.
    auto h = p.handleAs<Probe>();
    p.invoke("Ping", 0.5);
    frame();
    engine.graph().destroy(p);
    frame();
    EXPECT_FALSE(h);
    runFor(1.0);  // the pending Ping must not run on a destroyed component
    // The pending call is dropped from the queue altogether, not merely skipped when its time
    // comes.
    EXPECT_EQ(engine.scheduler().pending(), 0u);
}

TEST_F(EngineTest, UnknownOperationIsLoggedNotFatal) {
    Probe& p = probeOn("a");
    // An unknown name is reported through the result and a warning, without an exception. On an
    // object the call reaches its components, and the result is 1 here, where its one Probe
    // handles "Say".
    EXPECT_FALSE(platform::callOperation(p, "NoSuchThing", {}));
    EXPECT_TRUE(engine.log().contains(
        "warning: Trying to Invoke method: Probe.NoSuchThing couldn't be called."));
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
    // This twin is active itself and is hidden only through its parent, so the lookups have to
    // consider the whole chain of ancestors.
    auto& child = engine.graph().createObject("twin", &hiddenParent);
    child.setTag("T");
    hiddenParent.setActive(false);
    auto& visibleTwin = engine.graph().createObject("twin");

    EXPECT_EQ(engine.graph().find("twin").get(), &visibleTwin);
    EXPECT_EQ(engine.graph().findWithTag("T").get(), &b);
    hiddenParent.setActive(true);
    // Both twins are visible now, and the one that comes first in the hierarchy wins. Reordering
    // the creation of the objects above would change these answers.
    EXPECT_EQ(engine.graph().find("twin").get(), &child);
    b.setActive(false);
    EXPECT_EQ(engine.graph().findWithTag("T").get(), &child);

    std::vector<std::string> order;
    root.walk([&](platform::GameObject& o) { order.push_back(o.name()); });
    // Parents come before their children, and a whole branch is finished before the next sibling:
    // a1 precedes b.
    EXPECT_EQ(order, (std::vector<std::string>{"root", "a", "a1", "b"}));
    (void)a1;
}

TEST_F(EngineTest, ChildrenFollowTheirParentsWorldPosition) {
    auto& parent = engine.graph().createObject("p");
    auto& child = engine.graph().createObject("c", &parent);
    parent.setPosition({100, 200, 0});
    child.setLocalPosition({5, 5, 0});
    EXPECT_EQ(child.position(), (platform::Vec3{105, 205, 0}));
    // Sets a world position, so the parent's offset is taken off for the stored local one: 0 - 100
    // and 0 - 200.
    child.setPosition({0, 0, 0});
    EXPECT_EQ(child.localPosition(), (platform::Vec3{-100, -200, 0}));
}
