// The match and the rules are one: whole seeded matches of every mode and seat mix,
// played by the real match scene headless (persons by autoplay, the computer seats by
// themselves), are replayed through rules::doMove roll by roll. At every roll they must
// agree: who rolls, the pieces offered (where a person plays), the kind of the move and
// where it ends, what it captures, whether the mover rolls again, and at the end the
// decision and the finishing order.
//
// Each case plays one seed; LUDO_DIFFERENTIAL_SEEDS=N plays N seeds a case (the larger
// run: scripts/dev/rules_differential.sh).
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "app/autoplay.h"
#include "app/headless_runner.h"
#include "match/game_manager.h"
#include "match_scenario.h"
#include "rules/rules.h"
#include "settings/settings.h"

namespace match_scenario {
namespace {

using match::Colour;

struct DifferentialCase {
    std::string name;
    std::string start;  // a mode button, or a runner `match` line
    int seed;
};

int seedsPerCase() {
    const char* n = std::getenv("LUDO_DIFFERENTIAL_SEEDS");
    return n ? std::max(1, std::atoi(n)) : 1;
}

std::string describe(const rules::Outcome& o) {
    std::ostringstream s;
    s << "kind " << static_cast<int>(o.kind) << " piece "
      << (o.piece ? rules::pieceName(*o.piece) : std::string("none")) << " " << o.from << "->"
      << o.to << " captured " << o.captured.bits << " again " << o.rollAgain;
    return s.str();
}

// Replays the match's plays through the rules as they come.
class Replay {
  public:
    Replay(const rules::Board& board, int mode)
        : board_(board), pos_(*rules::startMatch(rules::coloursOfMode(mode)).position) {}

    // The pieces the match offered a person for roll `rollIndex` of `roll`.
    void offered(int rollIndex, int roll, rules::PieceSet shown) {
        if (rollIndex <= replayedRoll_) return;  // already played
        EXPECT_EQ(shown, rules::legalPieces(board_, pos_, roll))
            << "roll " << rollIndex << " (" << roll << ")";
        ++checkedOffers;
    }

    void play(const match::GameManager::Play& p) {
        const auto& seen = p.outcome;
        if (p.capture) {
            EXPECT_EQ(seen.captured, expectedCaptures_) << "roll " << p.rollIndex;
            capturesSeen_ = true;
            return;
        }
        finishMove();
        if (p.rollIndex != replayedRoll_) {
            EXPECT_EQ(p.roller, pos_.toRoll) << "roll " << p.rollIndex << ": who rolls";
            replayedRoll_ = p.rollIndex;
        }
        const std::optional<rules::Piece> piece =
            seen.kind == rules::MoveKind::Pass ? std::nullopt : seen.piece;
        const rules::Outcome out = rules::doMove(board_, pos_, p.roll, piece);
        EXPECT_EQ(describe(out).substr(0, describe(out).find(" captured")),
                  describe(seen).substr(0, describe(seen).find(" captured")))
            << "roll " << p.rollIndex << " (" << p.roll << ")";
        EXPECT_EQ(out.reachedHouse, seen.reachedHouse) << "roll " << p.rollIndex;
        expectedCaptures_ = out.captured;
        expectedAgain_ = out.rollAgain;
        seenAgain_ = seen.rollAgain;
        capturesSeen_ = false;
        ++plays;
    }

    // The move before has ended: its captures were made, and together with the move's
    // own rule they gave the mover another roll exactly when the rules do.
    void finishMove() {
        if (!expectedCaptures_.empty()) {
            EXPECT_TRUE(capturesSeen_) << "the match made no capture after roll " << replayedRoll_;
        }
        EXPECT_EQ(seenAgain_ || capturesSeen_, expectedAgain_) << "roll " << replayedRoll_;
        expectedCaptures_ = {};
        expectedAgain_ = seenAgain_ = capturesSeen_ = false;
    }

    const rules::Position& position() const { return pos_; }
    int plays = 0, checkedOffers = 0;

  private:
    const rules::Board& board_;
    rules::Position pos_;
    int replayedRoll_ = 0;
    rules::PieceSet expectedCaptures_;
    bool expectedAgain_ = false, seenAgain_ = false, capturesSeen_ = false;
};

class RulesDifferential : public ::testing::TestWithParam<DifferentialCase> {};

TEST_P(RulesDifferential, TheMatchPlaysByTheRules) {
    const DifferentialCase& c = GetParam();
    for (int n = 0; n < seedsPerCase(); ++n) {
        const int seed = c.seed + 1000 * n;
        SCOPED_TRACE("seed " + std::to_string(seed));
        MatchScenario s(static_cast<uint64_t>(seed));
        // Fast animations: the same rules in half the game time.
        s.engine().prefs().setInt(settings::kFastAnimationsKey, 1);
        if (c.start.starts_with("match ")) {
            std::istringstream in(c.start + "\n");
            std::ostringstream out, err;
            ASSERT_EQ(app::runScript(s.engine(), in, out, err), 0) << err.str();
        } else {
            s.startMatch(c.start);
        }
        match::GameManager* gm = s.game();
        ASSERT_NE(gm, nullptr);
        const int mode = match::GameManager::matchMode(s.engine().services());
        Replay replay(gm->rulesBoard(), mode);
        std::vector<Colour> finishedSeen;
        size_t played = 0;
        std::ostringstream turns;
        while (!s.object("Match Over").shown() && s.engine().clock().time < 3000) {
            // What a person is offered, before autoplay takes the first of it.
            if (const auto turn = gm->turn(); turn && !gm->computerSeat(*turn)) {
                rules::PieceSet shown;
                for (int p = 0; p < match::kPiecesPerColour; ++p)
                    if (gm->pieceButton(*turn, p)->interactable)
                        shown.add(rules::pieceOf(*turn, p));
                if (!shown.empty()) replay.offered(gm->rollsMade(), gm->dieValue(), shown);
            }
            app::autoplay(s.engine(), 1.0 / 30, turns);
            for (; played < gm->plays().size(); ++played) replay.play(gm->plays()[played]);
            for (Colour col : match::turnOrder(mode))
                if (gm->inHouseCount(col) == match::kPiecesPerColour &&
                    std::find(finishedSeen.begin(), finishedSeen.end(), col) == finishedSeen.end())
                    finishedSeen.push_back(col);
            if (HasFailure()) return;
        }
        replay.finishMove();
        ASSERT_TRUE(s.object("Match Over").shown()) << "no decision";
        EXPECT_FALSE(gm->turn());
        EXPECT_TRUE(replay.position().decided());
        const auto order = replay.position().finishingOrder();
        EXPECT_EQ(std::vector<Colour>(order.begin(), order.end()), finishedSeen);
        EXPECT_GT(replay.plays, 50);
    }
}

std::string differentialName(const ::testing::TestParamInfo<DifferentialCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(
    Matches, RulesDifferential,
    ::testing::Values(DifferentialCase{"TwoPlayers", "2 Players", 11},
                      DifferentialCase{"VsComputer", "Play vs Computer", 12},
                      DifferentialCase{"ThreePlayers", "3 Players", 13},
                      DifferentialCase{"FourPlayers", "4 Players", 14},
                      DifferentialCase{"TwoLevels", "match 2 red=hard green=easy", 15},
                      DifferentialCase{"ThreeMixed", "match 3 red=normal blue=easy", 16},
                      DifferentialCase{"FourLevels",
                                       "match 4 red=easy blue=hard green=normal yellow=easy", 17}),
    differentialName);

}  // namespace
}  // namespace match_scenario
