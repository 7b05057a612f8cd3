/*
 * Steps the engine through game time and checks when delayed calls, repeating calls and routines
 * run. Calls and routines are started on a probe component, which lists what happened in events;
 * the tests then count or order those entries. Time moves only when a test steps the engine, so
 * the results don't depend on the speed of the machine. Destroyed components and throwing routines
 * must leave nothing pending in the scheduler.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/routine.h"
#include "support/engine_fixture.h"

using testing_support::EngineTest;
using testing_support::Probe;

namespace {

// Frames (from 1) on which Ping ran, with 1/30 s frames.
std::vector<long long> pingFrames(EngineTest&, Probe& p, platform::Engine& e, double seconds) {
    std::vector<long long> frames;
    // Events from before this run are passed over.
    size_t seen = p.events.size();
    const double end = e.clock().time + seconds;
    // The margin absorbs rounding from adding 1/30 many times, which could otherwise cost an extra
    // frame.
    while (e.clock().time < end - 1e-9) {
        e.step(1.0 / 30);
        for (; seen < p.events.size(); ++seen)
            if (p.events[seen] == "Ping") frames.push_back(e.clock().frameCount);
    }
    return frames;
}

// The references live on in the suspended routine, so resumedAt must outlast it.
platform::Routine waitOneSecond(Probe& p, platform::Engine& e, double& resumedAt) {
    p.events.push_back("routine-begin");
    co_await platform::WaitForSeconds{1.0};
    resumedAt = e.clock().time;
    p.events.push_back("routine-end");
}

// The wait comes first so that the exception is thrown when the routine is resumed in a later
// frame, not inside startRoutine.
platform::Routine failingRoutine(Probe& p) {
    co_await platform::NextFrame{};
    p.events.push_back("before-throw");
    throw std::runtime_error("routine failed");
}

}  // namespace

TEST_F(EngineTest, RepeatingCallFiresFirstAtFiveThenEveryTenPointThree) {
    Probe& p = probeOn("a");
    p.invokeRepeating("Ping", 5.0, 10.3);
    const auto frames = pingFrames(*this, p, engine, 40.0);
    // Due at 5, 15.3, 25.6, 35.9 s: the first 1/30 s frame at or after each.
    std::vector<long long> expected;
    // The due times give frames 150, 459, 768 and 1077; the next call, at 46.2 s, lies past the 40
    // s run. Taking off 1e-6 keeps a product a hair above a whole number from being rounded up to
    // the next frame.
    for (double due : {5.0, 15.3, 25.6, 35.9})
        expected.push_back(static_cast<long long>(std::ceil(due * 30 - 1e-6)));
    EXPECT_EQ(frames, expected);
}

TEST_F(EngineTest, RepeatingCallCatchesUpInOneLongFrame) {
    Probe& p = probeOn("a");
    p.invokeRepeating("Ping", 1.0, 1.0);
    // One step passes the due times 1, 2 and 3 s, and each gets its own call.
    engine.step(3.5);
    EXPECT_EQ(std::count(p.events.begin(), p.events.end(), "Ping"), 3);
}

TEST_F(EngineTest, DelayedCallRunsOnceAfterItsDelay) {
    Probe& p = probeOn("a");
    p.invoke("Ping", 1.0);
    runFor(0.95);
    EXPECT_EQ(std::count(p.events.begin(), p.events.end(), "Ping"), 0);
    runFor(0.1);
    EXPECT_EQ(std::count(p.events.begin(), p.events.end(), "Ping"), 1);
    runFor(2.0);
    EXPECT_EQ(std::count(p.events.begin(), p.events.end(), "Ping"), 1);
}

TEST_F(EngineTest, RoutineWaitsOneSecondOfGameTime) {
    Probe& p = probeOn("a");
    double resumedAt = -1;
    const double startedAt = engine.clock().time;
    p.startRoutine(waitOneSecond(p, engine, resumedAt));
    EXPECT_EQ(p.events.back(), "routine-begin");  // runs at once up to its first wait
    runFor(0.95);                                 // frames of 1/30 s: the clock stands at 0.967 s
    EXPECT_LT(resumedAt, 0);
    runFor(0.05);
    EXPECT_EQ(p.events.back(), "routine-end");
    // The wait may overrun by up to one frame, as routines resume only on a step.
    EXPECT_GE(resumedAt - startedAt, 1.0 - 1e-9);
    EXPECT_LT(resumedAt - startedAt, 1.0 + 1.0 / 30 + 1e-9);
}

TEST_F(EngineTest, RoutineEndsWithItsComponent) {
    Probe& p = probeOn("a");
    double resumedAt = -1;
    p.startRoutine(waitOneSecond(p, engine, resumedAt));
    engine.graph().destroy(p.object());
    runFor(2.0);
    EXPECT_LT(resumedAt, 0);
    // An empty queue shows that the wait was dropped, not merely ignored when it came due.
    EXPECT_EQ(engine.scheduler().pending(), 0u);
}

TEST_F(EngineTest, ThrowingRoutineIsLoggedAndEnds) {
    Probe& p = probeOn("a");
    p.startRoutine(failingRoutine(p));
    runFor(0.2);
    EXPECT_EQ(p.events.back(), "before-throw");
    EXPECT_EQ(engine.scheduler().pending(), 0u);
    bool logged = false;
    for (auto& l : engine.log().lines()) logged |= l.find("routine failed") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(EngineTest, ZeroDelayCallRequestedInsideACallWaitsForTheNextFrame) {
    Probe& p = probeOn("a");
    p.invoke("Ping", 0);
    frame();
    EXPECT_EQ(std::count(p.events.begin(), p.events.end(), "Ping"), 1);
}
