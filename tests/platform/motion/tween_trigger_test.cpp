/*
 * Checks how a tweened move and trigger areas work together: a piece is sent along a route of
 * squares, and a Probe on it records the contacts and the completion message in the order they
 * arrive. SetUp builds the scene and runs one frame before each test. The tests then move the
 * piece by tween, in one large step or in ordinary frames, or set its position directly, which
 * must not count as passing through. A separate test pins down the easing curve.
 */
#include <gtest/gtest.h>

#include "platform/motion/trigger_area.h"
#include "platform/motion/tween.h"
#include "support/engine_fixture.h"

using testing_support::EngineTest;
using testing_support::Probe;

namespace {

struct Track {
    std::vector<platform::Vec3> squares;
};

}  // namespace

class TweenTriggerTest : public EngineTest {
  protected:
    // Five 40-unit squares in an L: three along x, then two down y (a corner).
    void SetUp() override {
        // Centres lie 44 apart and the squares are 40 wide, which leaves gaps of 4 between
        // neighbours.
        const std::vector<platform::Vec3> at{
            {100, 100, 0}, {144, 100, 0}, {188, 100, 0}, {188, 144, 0}, {188, 188, 0}};
        for (size_t i = 0; i < at.size(); ++i) {
            auto& sq = engine.graph().createObject("sq" + std::to_string(i));
            sq.setPosition(at[i]);
            sq.setTag("Blocks");
            auto& area = sq.addComponent<platform::TriggerArea>();
            area.shape = "box";
            area.width = area.height = 40;
            route.push_back(at[i]);
        }
        auto& piece = engine.graph().createObject("piece");
        // 44 units before sq0; with a radius of 6 the piece touches nothing at the start.
        piece.setPosition({56, 100, 0});
        auto& area = piece.addComponent<platform::TriggerArea>();
        area.radius = 6;
        probe = &piece.addComponent<Probe>();
        engine.adopt(piece);
        engine.wakeShown();
        frame();
    }

    // The piece is both what moves and what is told "Ping" at the end, so contacts and completion
    // land in the same probe.
    void moveAlong(std::vector<platform::Vec3> r) {
        auto piece = probe->objectHandle();
        engine.tweens().moveAlong(
            {piece, std::move(r), 125, platform::Easing::ExpoOut, piece, "Ping"});
    }

    std::vector<platform::Vec3> route;
    Probe* probe = nullptr;
};

TEST_F(TweenTriggerTest, OneLongFrameReportsEverySquareInOrderBeforeTheCompletion) {
    moveAlong(route);
    // The route is five legs of 44, 220 units, or 1.76 s at 125 units/s, so 30 s covers it with
    // room to spare. Looking only at the end position would find sq4 alone.
    engine.step(30.0);  // the whole route in one frame
    std::vector<std::string> expected{"enter sq0", "enter sq1", "enter sq2",
                                      "enter sq3", "enter sq4", "Ping"};
    std::vector<std::string> got(probe->events.end() - 6, probe->events.end());
    EXPECT_EQ(got, expected);
    EXPECT_EQ(probe->object().position(), route.back());
}

TEST_F(TweenTriggerTest, NormalFramesReportTheSameOrderAndTheSquareGetsTheContactToo) {
    auto& sq4 = *engine.graph().find("sq4");
    auto& squareProbe = sq4.addComponent<Probe>();
    engine.adopt(sq4);
    moveAlong(route);
    runFor(5.0);
    EXPECT_EQ(probe->contacts, (std::vector<std::string>{"sq0", "sq1", "sq2", "sq3", "sq4"}));
    EXPECT_EQ(probe->events.back(), "Ping");
    EXPECT_EQ(squareProbe.contacts, (std::vector<std::string>{"piece"}));
}

TEST_F(TweenTriggerTest, DurationIsRouteLengthOverSpeed) {
    // A single position 250 units away at 125 units/s takes 2 s.
    auto piece = probe->objectHandle();
    engine.tweens().moveAlong(
        {piece, {{306, 100, 0}}, 125, platform::Easing::ExpoOut, piece, "Ping"});
    const double requestedAt = engine.clock().time;
    while (std::count(probe->events.begin(), probe->events.end(), "Ping") == 0) frame();
    EXPECT_NEAR(engine.clock().time - requestedAt, 2.0, 1e-6);
}

TEST_F(TweenTriggerTest, APositionSetByCodeJumpsWithoutTouchingWhatLiesBetween) {
    probe->object().setPosition(route[4]);  // straight over sq0..sq3
    frame();
    // Unlike a tween, a direct set reports only the place where the piece lands.
    EXPECT_EQ(probe->contacts, (std::vector<std::string>{"sq4"}));
    probe->object().setPosition({56, 100, 0});  // back home: nothing there
    frame();
    probe->object().setPosition(route[4]);  // the contact ended with the jump away
    frame();
    EXPECT_EQ(probe->contacts, (std::vector<std::string>{"sq4", "sq4"}));
}

TEST(EaseTest, ExponentialEaseOut) {
    EXPECT_FLOAT_EQ(platform::ease(platform::Easing::ExpoOut, 0), 0);
    // The curve is 1 - 2^(-10t): at 0.5 that is 1 - 2^-5 = 1 - 1/32. At 1 it would give 1 -
    // 1/1024, so the exact 1 expected below has to be a case of its own.
    EXPECT_NEAR(platform::ease(platform::Easing::ExpoOut, 0.5f), 1 - 1.f / 32, 1e-6);
    EXPECT_FLOAT_EQ(platform::ease(platform::Easing::ExpoOut, 1), 1);
}
