// How a match looks and sounds on the real scenes: the roll's sound and tumbling die,
// the lit panel of the colour to play, taps near a piece that may move, a captured
// piece seen flying home, the places on the match-over screen, the die locked once the
// match is decided, and a whole match that plays exactly the same without any of it.
#include <gtest/gtest.h>

#include "settings/settings.h"

#include <algorithm>
#include <sstream>

#include "app/autoplay.h"
#include "match_scenario.h"
#include "platform/backends/headless/headless_audio_device.h"
#include "platform/core/random.h"
#include "platform/draw/frame_recorder.h"
#include "platform/reflect/field_codec.h"
#include "presentation/bursts.h"
#include "presentation/die_tumble.h"
#include "presentation/match_presentation.h"
#include "presentation/sound_effects.h"

namespace match_scenario {
namespace {

using match::Colour;

// A two-colour match with a headless audio device that records every clip.
struct Presented : MatchScenario {
    explicit Presented(const std::string& mode = "2 Players", uint64_t seed = 1)
        : MatchScenario(seed) {
        platform::headless::installHeadlessAudio(engine());
        startMatch(mode);
    }
    std::vector<std::string> clips() {
        std::vector<std::string> out;
        const nlohmann::json record = engine().platformRecord();
        for (const auto& c : record["audio"]["clipsPlayed"]) out.push_back(c.get<std::string>());
        return out;
    }
    int played(const std::string& effect) {
        const auto all = clips();
        return static_cast<int>(
            std::count(all.begin(), all.end(), "Assets/Sounds/" + effect + ".ogg"));
    }
    void roll(int value) {
        engine().random().queueDie(value);
        click("Dice");
    }
    std::string litPanel() {
        std::string lit;
        for (const char* word : {"Red", "Green", "Blue", "Yellow"})
            if (object(std::string(word) + " Turn Light").shown()) lit += word;
        return lit;
    }
};

TEST(PresentationMatch, ARollSoundsAndTumblesThenLeavesTheRolledFace) {
    Presented s;
    s.roll(6);
    EXPECT_EQ(s.played("DiceRoll"), 1);
    EXPECT_TRUE(s.object("Dice Face 6").shown()) << "the rolled face shows from the roll on";
    s.frame();
    EXPECT_TRUE(s.object("Dice Tumble").shown());
    s.run(0.7);
    EXPECT_FALSE(s.object("Dice Tumble").shown());
    EXPECT_TRUE(s.object("Dice Face 6").shown());
    // The same value again is a new roll too.
    s.run(0.5);
    s.click("RED PLAYER 1");
    s.settle();
    EXPECT_EQ(s.played("BringOut"), 1);
    s.roll(6);
    EXPECT_EQ(s.played("DiceRoll"), 2);
}

TEST(PresentationMatch, ThePanelOfTheColourToPlayIsLitAndTheMoverKeepsItWhileMoving) {
    Presented s;
    EXPECT_EQ(s.litPanel(), "Red");
    s.roll(2);  // nothing may move: the turn passes after the wait
    s.run(1.1);
    EXPECT_EQ(s.field("playerTurn"), "GREEN");
    EXPECT_EQ(s.litPanel(), "Green");

    s.place(Colour::Green, 0, 3);
    s.roll(4);
    s.run(1.1);
    s.click("GREEN PLAYER 1");
    EXPECT_EQ(s.field("playerTurn"), "RED") << "the rules hand the turn on at the move's start";
    s.frame();
    EXPECT_EQ(s.litPanel(), "Green") << "but the mover's panel stays lit until it arrives";
    s.settle();
    s.frame();
    EXPECT_EQ(s.litPanel(), "Red");
    EXPECT_GE(s.played("PieceStep"), 3) << "a step is heard on the squares passed";
}

TEST(PresentationMatch, ATapWithinACellOfAPieceThatMayMoveMovesIt) {
    Presented s;
    s.roll(6);
    s.run(1.1);
    const auto at = s.object("RED PLAYER 2").position();
    struct Tap {
        float dx, dy;
        int steps;  // of red piece 2 afterwards
    };
    // Off the piece's own 48 x 54 rectangle: 60 units away nothing happens, 34 away
    // (inside the cell around it) the piece moves.
    for (const Tap& t : {Tap{60, 0, 0}, Tap{26, 22, 1}}) {
        s.engine().input().queueClick({at.x + t.dx, at.y + t.dy});
        s.frame();
        EXPECT_EQ(s.field("redPlayer2Steps"), t.steps) << t.dx << ", " << t.dy;
    }
    s.settle();
    EXPECT_EQ(s.violation(), "");
}

TEST(PresentationMatch, AMoveMarkShowsOverEachPieceThatMayMoveAndOverEveryOtherPiece) {
    Presented s;
    auto& presentation =
        *s.object("Match Presentation").getComponent<presentation::MatchPresentation>();
    ASSERT_EQ(presentation.moveMarks.size(), 16u);
    s.roll(6);
    s.run(1.1);
    s.frame();
    platform::FrameRecorder frame;
    frame.begin();
    s.engine().draw(frame);
    // Where each widget is drawn in the frame: later is on top.
    auto drawnAt = [&](const platform::GameObject& o) {
        const auto& calls = frame.calls();
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i].widget && &calls[i].widget->object() == &o) return static_cast<long>(i);
        return -1L;
    };
    long lastPiece = -1;
    for (const char* colour : {"RED", "GREEN", "BLUE", "YELLOW"})
        for (int n = 1; n <= 4; ++n)
            lastPiece = std::max(
                lastPiece, drawnAt(s.object(std::string(colour) + " PLAYER " + std::to_string(n))));
    for (int n = 0; n < 8; ++n) {  // red's four, then green's
        SCOPED_TRACE(n);
        platform::GameObject& mark = *presentation.moveMarks[static_cast<size_t>(n)].get();
        EXPECT_EQ(mark.shown(), n < 4) << "red may bring any piece out on a six, green none";
        if (n >= 4) continue;
        const auto piece = s.object("RED PLAYER " + std::to_string(n + 1)).position();
        EXPECT_FLOAT_EQ(mark.position().x, piece.x);
        EXPECT_NEAR(mark.position().y, piece.y - 42, 4.5) << "over the piece, bobbing";
        EXPECT_GT(drawnAt(mark), lastPiece) << "drawn after every piece";
    }
    s.click("RED PLAYER 1");
    s.frame();
    for (auto& mark : presentation.moveMarks) EXPECT_FALSE(mark.get()->shown());
}

TEST(PresentationMatch, ACapturedPieceIsSeenFlyingHomeWhileTheRulesPutItThereAtOnce) {
    Presented s;
    s.place(Colour::Red, 0, 2);     // on red's second square
    s.place(Colour::Green, 0, 31);  // three squares ahead of it
    s.roll(3);
    s.run(1.1);
    s.click("RED PLAYER 1");
    s.settle();
    // The rules: home at once, with step count 0.
    EXPECT_EQ(s.field("greenPlayer1Steps"), 0);
    auto& green = s.object("GREEN PLAYER 1");
    EXPECT_EQ(green.position(), s.game()->homePosition(Colour::Green, 0));
    EXPECT_EQ(s.played("Capture"), 1);
    s.frame();
    // The looks: a pawn on its way, the real one see-through until it lands.
    platform::GameObject* ghost = nullptr;
    s.engine().graph().walk([&](platform::GameObject& o) {
        if (!ghost && o.name() == "Captured Piece" && o.shown()) ghost = &o;
    });
    ASSERT_NE(ghost, nullptr);
    EXPECT_NE(ghost->position(), green.position());
    EXPECT_EQ(green.getComponent<platform::Image>()->color.a, 0);
    s.run(0.8);
    EXPECT_FALSE(ghost->shown());
    EXPECT_EQ(green.getComponent<platform::Image>()->color.a, 255);
    EXPECT_EQ(s.violation(), "");
}

TEST(PresentationMatch, AWinIsCelebratedAndTheDieIsGreyedOutButAnswersAsTheRulesSay) {
    Presented s;
    // Both colours home at once: both win, and the match-over screen follows a second later.
    s.setField("totalRedInHouse", 4);
    s.setField("totalGreenInHouse", 4);
    s.call("InitializeDice");
    s.frame();
    EXPECT_EQ(s.played("WinFanfare"), 1) << "one fanfare for a win, however many colours";
    EXPECT_TRUE(s.object("Dice Lock").shown());
    // Under its grey cover the die answers a tap as the rules say: a face, nothing else.
    s.engine().random().queueDie(4);
    s.click("Dice");
    EXPECT_TRUE(s.object("Dice Face 4").shown());
    s.run(1.1);
    EXPECT_EQ(s.field("playerTurn"), "none");
    ASSERT_TRUE(s.object("Match Over").shown());
    s.frame();
    EXPECT_EQ(s.object("Match Over Places").getComponent<platform::Label>()->text,
              "1st Red\n2nd Green");
    EXPECT_EQ(s.played("WinFanfare"), 1);
}

TEST(PresentationMatch, EveryButtonTapIsHeardAndAnEmoteSentHasItsOwnSound) {
    Presented s;
    EXPECT_EQ(s.played("ButtonTap"), 1) << "the menu's mode button";
    s.click("Leave Button");
    EXPECT_EQ(s.played("ButtonTap"), 2);
    s.click("Leave Dialog Stay");
    s.click("Emote Button");
    s.click("SimpleSmile");
    EXPECT_EQ(s.played("EmoteSent"), 1);
    EXPECT_EQ(s.played("ButtonTap"), 5);
}

TEST(PresentationMatch, TheSoundEffectsSettingSilencesThem) {
    Presented s;
    settings::Settings off = settings::Settings::read(s.engine().prefs());
    off.soundEffects = false;
    off.write(s.engine().services());
    const int before = s.played("DiceRoll");
    s.roll(6);
    EXPECT_EQ(s.played("DiceRoll"), before) << "effects switched off in the settings";
    s.run(1.2);
    settings::Settings on = off;
    on.soundEffects = true;
    on.write(s.engine().services());
    s.click("RED PLAYER 1");
    s.settle();
    EXPECT_EQ(s.played("BringOut"), 1) << "and heard again once switched back on";
}

// The presentation reads the match and never changes it: a whole match played by
// autoplay gives the same transcript and the same end state with it switched off.
TEST(PresentationMatch, AMatchPlaysTheSameWithoutAnyOfIt) {
    auto play = [](bool presented) {
        Presented s("4 Players", 3);
        if (!presented) {
            s.engine().graph().walk([](platform::GameObject& o) {
                for (auto& c : o.components())
                    if (c->type().name() == "MatchPresentation" ||
                        c->type().name() == "DieTumble" || c->type().name() == "Bursts" ||
                        c->type().name() == "SoundEffects")
                        c->setEnabled(false);
            });
        }
        std::ostringstream transcript;
        app::autoplay(s.engine(), 400, transcript);
        nlohmann::json fields;
        for (const auto& f : s.game()->type().fields()) fields[f.name] = f.get(*s.game());
        return transcript.str() + fields.dump();
    };
    const std::string with = play(true), without = play(false);
    EXPECT_GT(with.size(), 1000u);
    EXPECT_EQ(with, without);
}

}  // namespace
}  // namespace match_scenario
