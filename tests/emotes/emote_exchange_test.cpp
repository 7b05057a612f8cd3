// The emote exchange: the first player's sends, the second slot's timed and delayed
// answers, and the per-frame animation of the picker and both slots.
#include <gtest/gtest.h>

#include <set>

#include "emote_fixture.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace {

constexpr double kFrame = 1.0 / 30;

class EmoteExchange : public emote_test::SceneControllerTest {
  protected:
    // Queues answers that differ from one to the next, so every answer shows as a change.
    void queueAnswers(int count) {
        for (int k = 0; k < count; ++k) engine.random().queue(k % 7);
    }
    // Runs frames until `until` seconds of game time and returns when the answers came.
    std::vector<double> answerTimes(double until, const std::vector<double>& sendAt = {}) {
        std::vector<double> times;
        size_t nextSend = 0;
        int last = controller->ChosenGifImgPlyr2;
        while (engine.clock().time < until) {
            frame(kFrame);
            if (nextSend < sendAt.size() && engine.clock().time >= sendAt[nextSend]) {
                controller->displayGifImageP1(3);
                ++nextSend;
            }
            if (controller->ChosenGifImgPlyr2 != last) times.push_back(engine.clock().time);
            last = controller->ChosenGifImgPlyr2;
        }
        return times;
    }
    static void expectTimes(const std::vector<double>& got, const std::vector<double>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (size_t k = 0; k < want.size(); ++k) {
            EXPECT_GE(got[k], want[k] - 1e-6) << "answer " << k;
            EXPECT_LT(got[k], want[k] + kFrame + 1e-6) << "answer " << k;
        }
    }
};

TEST_F(EmoteExchange, WithoutSendsTheSecondSlotAnswersAtFiveThenEveryTenPointThree) {
    queueAnswers(10);
    const double start = kFrame;  // the first frame starts the controller
    expectTimes(answerTimes(30), {start + 5, start + 15.3, start + 25.6});
}

TEST_F(EmoteExchange, EverySendGetsItsOwnAnswerTwoAndAHalfSecondsLater) {
    queueAnswers(10);
    const double start = kFrame;
    // Three quick sends, then the same emote again later: each one is answered.
    const std::vector<double> sends{1.0, 1.5, 2.0, 9.0};
    const auto times = answerTimes(16, sends);
    std::vector<double> want;
    for (double s : sends) want.push_back(std::ceil(s / kFrame - 1e-9) * kFrame + 2.5);
    want.insert(want.begin() + 3, start + 5);
    want.push_back(start + 15.3);
    expectTimes(times, want);
    EXPECT_EQ(controller->ChosenGifImgPlyr1, 3);
}

TEST_F(EmoteExchange, TheLastEmoteIsNeverAnAnswer) {
    frame();
    std::set<int> drawn;
    for (int k = 0; k < 400; ++k) {
        controller->displayGifImageP2();
        drawn.insert(controller->ChosenGifImgPlyr2);
    }
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
    // The draw's range ends before 7: a queued 7 is refused by the generator.
    engine.random().queue(7);
    EXPECT_THROW(controller->displayGifImageP2(), std::invalid_argument);
    // The first player may still send it.
    controller->displayGifImageP1(7);
    EXPECT_EQ(controller->ChosenGifImgPlyr1, 7);
}

TEST_F(EmoteExchange, ASendShowsWhatThePickerShowsNow) {
    frame();
    giveFrames(4, 3, 0.1f);
    pickers[4]->texture = (*controller->frames[4])[2];
    controller->displayGifImageP1(4);
    EXPECT_EQ(slot1->texture, (*controller->frames[4])[2]);
    // An emote without frames leaves the still picture of its picker in the slot.
    pickers[5]->picture = "Assets/still.png";
    controller->displayGifImageP1(5);
    EXPECT_EQ(slot1->texture, nullptr);
    EXPECT_EQ(slot1->picture, "Assets/still.png");
}

TEST_F(EmoteExchange, AnInvalidSendChangesNothing) {
    frame();
    controller->displayGifImageP1(2);
    EXPECT_THROW(controller->displayGifImageP1(8), platform::IndexOutOfRange);
    EXPECT_THROW(controller->displayGifImageP1(-1), platform::IndexOutOfRange);
    EXPECT_EQ(controller->ChosenGifImgPlyr1, 2);
}

TEST_F(EmoteExchange, AHiddenPickerStandsStillWhileBothSlotsAnimate) {
    frame();
    for (int k = 0; k < emotes::kEmoteCount; ++k) giveFrames(k, 5, 0.01f);
    controller->displayGifImageP1(1);
    engine.random().queue(2);
    controller->displayGifImageP2();
    pickers[0]->object().setActive(false);
    for (int f = 0; f < 6; ++f) frame(0.02);
    for (int k : {0, 3, 4, 5, 6, 7}) EXPECT_EQ(controller->index[k], 0) << "emote " << k;
    EXPECT_NE(controller->index[1], 0);
    EXPECT_NE(controller->index[2], 0);
    EXPECT_EQ(slot1->texture, (*controller->frames[1])[controller->index[1]]);
    // Shown again, the whole picker plays.
    pickers[0]->object().setActive(true);
    frame(0.02);
    EXPECT_NE(pickers[7]->texture, nullptr);
}

TEST_F(EmoteExchange, TheFirstPlayersEmoteIsLoggedEveryFrame) {
    frame();
    engine.log().takeNew();
    frame();
    EXPECT_TRUE(engine.log().takeNew().empty());
    controller->displayGifImageP1(6);
    for (int f = 0; f < 3; ++f) {
        frame();
        EXPECT_EQ(engine.log().takeNew(), std::vector<std::string>{"ChosenGifImgPlyr1:6"});
    }
}

}  // namespace
